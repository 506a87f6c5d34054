#include "common/ZRNotifier.h"

#include "common/ZRClock.h"
#include "common/ZRTextLog.h"
#include "common/ZRTimeText.h"

#include <atomic>
#include <cstdio>

namespace {
ZRHeadlessNotifier gHeadless;
std::atomic<ZRNotifier *> gNotifier{&gHeadless};
constexpr int cKeptNotifications = 200;
}

ZRNotifier &ZRNotifier::zrInstance()
{
    return *gNotifier.load();
}

void ZRNotifier::zrSetInstance(ZRNotifier *aNotifier)
{
    gNotifier.store(aNotifier ? aNotifier : &gHeadless);
}

void ZRHeadlessNotifier::zrReport(const QString &aLine)
{
    AppendTextLog(QStringLiteral("LOG"), aLine);
    const QByteArray vLine = (ZRTimeText::zrNowText() + QLatin1Char(' ') + aLine + QLatin1Char('\n')).toUtf8();
    std::fputs(vLine.constData(), stderr);
}

void ZRHeadlessNotifier::zrShowMessage(const QString &aTitle, const QString &aText)
{
    {
        QMutexLocker vLock(&FLock);
        FShowing.append(aText);
    }
    zrReport(QStringLiteral("Message [%1]: %2").arg(aTitle, aText));
}

ZRConfirmAnswer ZRHeadlessNotifier::zrConfirm(const QString &aTitle, const QString &aText,
                                              const std::optional<QString> &aMemo)
{
    ZRConfirmAnswer vAnswer;
    vAnswer.Memo = aMemo.value_or(QString());
    {
        QMutexLocker vLock(&FLock);
        if (!FAnswers.isEmpty())
            vAnswer = FAnswers.takeFirst();
    }
    zrReport(QStringLiteral("Confirm [%1]: %2 -> %3")
                 .arg(aTitle, aText, vAnswer.Yes ? QStringLiteral("yes") : QStringLiteral("no")));
    return vAnswer;
}

void ZRHeadlessNotifier::zrNotify(const QString &aTitle, const QString &aContent)
{
    {
        QMutexLocker vLock(&FLock);
        FNotifications.append({aTitle, ZRClock::zrNow(), aContent});
        if (FNotifications.size() > cKeptNotifications)
            FNotifications.removeFirst();
    }
    zrReport(QStringLiteral("Notification [%1]: %2").arg(aTitle, aContent));
}

void ZRHeadlessNotifier::zrWithdrawMessage(const QString &aText)
{
    {
        QMutexLocker vLock(&FLock);
        if (FShowing.removeAll(aText) == 0)
            return;
    }
    zrReport(QStringLiteral("Message withdrawn: %1").arg(aText));
}

void ZRHeadlessNotifier::zrQueueAnswer(const ZRConfirmAnswer &aAnswer)
{
    QMutexLocker vLock(&FLock);
    FAnswers.append(aAnswer);
}

QStringList ZRHeadlessNotifier::zrShowingMessages() const
{
    QMutexLocker vLock(&FLock);
    return FShowing;
}

QList<ZRNotification> ZRHeadlessNotifier::zrNotifications() const
{
    QMutexLocker vLock(&FLock);
    return FNotifications;
}
