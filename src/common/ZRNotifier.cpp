#include "common/ZRNotifier.h"

#include "common/ZRClock.h"
#include "common/ZRTextLog.h"

#include <atomic>
#include <cstdio>

namespace {
ZRHeadlessNotifier gHeadless;
std::atomic<ZRNotifier *> gNotifier{&gHeadless};
constexpr int cKeptNotifications = 200;
} // namespace

ZRNotifier &ZRNotifier::zrInstance()
{
    return *gNotifier.load();
}

void ZRNotifier::zrSetInstance(ZRNotifier *aNotifier)
{
    gNotifier.store(aNotifier ? aNotifier : &gHeadless);
}

void ZRHeadlessNotifier::zrReport(const QString &aKind, const QString &aTitle, const QString &aText)
{
    const QString vHead = aTitle.isEmpty() ? aKind : QStringLiteral("%1 [%2]").arg(aKind, aTitle);
    zrLogAndPrint(vHead + QStringLiteral(": ") + aText, stderr);
}

void ZRHeadlessNotifier::zrShowMessage(const QString &aTitle, const QString &aText)
{
    {
        QMutexLocker vLock(&FLock);
        FShowing.append(aText);
    }
    zrReport(QStringLiteral("Message"), aTitle, aText);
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
    zrReport(QStringLiteral("Confirm"), aTitle,
             aText + (vAnswer.Yes ? QStringLiteral(" -> yes") : QStringLiteral(" -> no")));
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
    zrReport(QStringLiteral("Notification"), aTitle, aContent);
}

void ZRHeadlessNotifier::zrWithdrawMessage(const QString &aText)
{
    {
        QMutexLocker vLock(&FLock);
        if (FShowing.removeAll(aText) == 0)
            return;
    }
    zrReport(QStringLiteral("Message withdrawn"), QString(), aText);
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
