#include "ui/ZRWindowNotifier.h"

#include "common/ZRClock.h"
#include "common/ZRTextLog.h"
#include "ui/Tf_Confirm.h"
#include "ui/Tf_Notification.h"
#include "ui/ZRFormats.h"
#include "ui/ZRNotificationModel.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace {
// What a person was shown stays in the log "LOG" too, as without windows.
void zrLog(const QString &aKind, const QString &aTitle, const QString &aText)
{
    const QString vHead = aTitle.isEmpty() ? aKind : QStringLiteral("%1 [%2]").arg(aKind, aTitle);
    zrLogAndPrint(vHead + QStringLiteral(": ") + aText, stderr);
}
} // namespace

ZRWindowNotifier::ZRWindowNotifier(QObject *aParent)
    : QObject(aParent)
{
}

ZRWindowNotifier::~ZRWindowNotifier()
{
    if (&ZRNotifier::zrInstance() == this)
        ZRNotifier::zrSetInstance(nullptr);
    for (const QPointer<QMessageBox> &vBox : std::as_const(FBoxes)) {
        if (vBox)
            vBox->deleteLater();
    }
}

void ZRWindowNotifier::zrInstall()
{
    ZRNotifier::zrSetInstance(this);
}

bool ZRWindowNotifier::zrOnGuiThread() const
{
    return QThread::currentThread() == thread();
}

Tf_Notification &ZRWindowNotifier::zrNotificationWindow()
{
    if (!FWindow)
        FWindow = std::make_unique<Tf_Notification>();
    return *FWindow;
}

QStringList ZRWindowNotifier::zrShowingMessages() const
{
    QStringList vTexts;
    for (const QPointer<QMessageBox> &vBox : FBoxes) {
        if (vBox && vBox->isVisible())
            vTexts << vBox->property("zrText").toString();
    }
    return vTexts;
}

void ZRWindowNotifier::zrShowMessage(const QString &aTitle, const QString &aText)
{
    if (zrOnGuiThread()) {
        zrShowMessageHere(aTitle, aText);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, aTitle, aText] { zrShowMessageHere(aTitle, aText); }, Qt::QueuedConnection);
}

QMessageBox *ZRWindowNotifier::zrNewBox(const QString &aTitle, const QString &aText)
{
    auto *vBox = new QMessageBox(QMessageBox::Information, aTitle.isEmpty() ? QApplication::applicationName() : aTitle,
                                 ZRFormats::zrShownText(aText), QMessageBox::Ok);
    vBox->setObjectName(QStringLiteral("ZRMessageBox"));
    vBox->setProperty("zrText", aText);
    vBox->setTextFormat(Qt::PlainText);
    vBox->setAttribute(Qt::WA_DeleteOnClose);
    return vBox;
}

void ZRWindowNotifier::zrShowMessageHere(const QString &aTitle, const QString &aText)
{
    FBoxes.removeAll(QPointer<QMessageBox>());
    // A message that is up already (the port watchdog repeats its every tick) is not stacked.
    const QStringList vShowing = zrShowingMessages();
    if (vShowing.contains(aText))
        return;
    zrLog(QStringLiteral("Message"), aTitle, aText);
    if (vShowing.size() >= cMaxBoxes) {
        // A flood of errors must not bury the call blocks under boxes.
        zrAddToWindow({{aTitle, ZRClock::zrNow(), aText}});
        return;
    }
    QMessageBox *vBox = zrNewBox(aTitle, aText);
    vBox->setWindowModality(Qt::NonModal);
    FBoxes.append(vBox);
    vBox->show();
    vBox->raise();
}

void ZRWindowNotifier::zrShowFinalMessage(const QString &aTitle, const QString &aText)
{
    if (!zrOnGuiThread()) {
        QMetaObject::invokeMethod(
            this, [&] { zrShowFinalMessage(aTitle, aText); }, Qt::BlockingQueuedConnection);
        return;
    }
    zrLog(QStringLiteral("Message"), aTitle, aText);
    QMessageBox *vBox = zrNewBox(aTitle, aText);
    vBox->setWindowModality(Qt::ApplicationModal);
    FBoxes.append(vBox);
    // A window that waits with a busy cursor still gets an answerable box.
    const bool vBusy = QApplication::overrideCursor() != nullptr;
    if (vBusy)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    vBox->exec();
    if (vBusy)
        QApplication::restoreOverrideCursor();
}

ZRConfirmAnswer ZRWindowNotifier::zrConfirm(const QString &aTitle, const QString &aText,
                                            const std::optional<QString> &aMemo)
{
    std::optional<ZRConfirmAnswer> vQueued;
    {
        QMutexLocker vLock(&FLock);
        if (!FAnswers.isEmpty())
            vQueued = FAnswers.takeFirst();
    }
    ZRConfirmAnswer vAnswer;
    if (vQueued)
        vAnswer = *vQueued;
    else if (zrOnGuiThread())
        vAnswer = zrConfirmHere(aTitle, aText, aMemo);
    else
        QMetaObject::invokeMethod(
            this, [&] { vAnswer = zrConfirmHere(aTitle, aText, aMemo); }, Qt::BlockingQueuedConnection);
    zrLog(QStringLiteral("Confirm"), aTitle,
          aText + (vAnswer.Yes ? QStringLiteral(" -> yes") : QStringLiteral(" -> no")));
    return vAnswer;
}

ZRConfirmAnswer ZRWindowNotifier::zrConfirmHere(const QString &aTitle, const QString &aText,
                                                const std::optional<QString> &aMemo)
{
    Tf_Confirm vForm(aTitle, aText, aMemo);
    return vForm.zrExecute();
}

void ZRWindowNotifier::zrQueueAnswer(const ZRConfirmAnswer &aAnswer)
{
    QMutexLocker vLock(&FLock);
    FAnswers.append(aAnswer);
}

void ZRWindowNotifier::zrNotify(const QString &aTitle, const QString &aContent)
{
    zrLog(QStringLiteral("Notification"), aTitle, aContent);
    QMutexLocker vLock(&FLock);
    FPending.append({aTitle, ZRClock::zrNow(), aContent});
    // Only the newest fit into the window; older ones of a flood need not wait in memory.
    if (FPending.size() > ZRNotificationModel::cDefaultCap)
        FPending.remove(0, FPending.size() - ZRNotificationModel::cDefaultCap);
    if (!FFlushQueued) {
        FFlushQueued = true;
        QMetaObject::invokeMethod(this, &ZRWindowNotifier::zrFlush, Qt::QueuedConnection);
    }
}

void ZRWindowNotifier::zrFlush()
{
    QList<ZRNotification> vEntries;
    {
        QMutexLocker vLock(&FLock);
        vEntries.swap(FPending);
        FFlushQueued = false;
    }
    zrAddToWindow(vEntries);
}

void ZRWindowNotifier::zrAddToWindow(const QList<ZRNotification> &aEntries)
{
    if (!aEntries.isEmpty())
        zrNotificationWindow().zrAdd(aEntries);
}

void ZRWindowNotifier::zrWithdrawMessage(const QString &aText)
{
    if (zrOnGuiThread()) {
        zrWithdrawHere(aText);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, aText] { zrWithdrawHere(aText); }, Qt::QueuedConnection);
}

void ZRWindowNotifier::zrWithdrawHere(const QString &aText)
{
    for (const QPointer<QMessageBox> &vBox : std::as_const(FBoxes)) {
        if (vBox && vBox->property("zrText").toString() == aText)
            vBox->done(QMessageBox::Ok);
    }
    {
        QMutexLocker vLock(&FLock);
        FPending.removeIf([&aText](const ZRNotification &aEntry) { return aEntry.Content == aText; });
    }
    if (FWindow)
        FWindow->zrRemove(aText);
}
