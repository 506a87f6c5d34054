#include "ui/ZRBusy.h"

#include <QApplication>
#include <QLabel>

ZRBusy::ZRBusy(const QList<QWidget *> &aWidgets, QLabel *aLabel, const QString &aText)
    : FLabel(aLabel)
{
    for (QWidget *vWidget : aWidgets) {
        if (vWidget->isEnabled()) {
            FWidgets.append(vWidget);
            vWidget->setEnabled(false);
        }
    }
    if (FLabel)
        FLabel->setText(aText);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Paint the state before the wait begins.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

ZRBusy::~ZRBusy()
{
    QApplication::restoreOverrideCursor();
    if (FLabel)
        FLabel->clear();
    for (const QPointer<QWidget> &vWidget : std::as_const(FWidgets)) {
        if (vWidget)
            vWidget->setEnabled(true);
    }
}
