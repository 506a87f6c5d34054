#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

// While a window waits on a request it cannot leave (a login, a sign-up), its buttons are off,
// a label says what is going on and the cursor waits; all comes back when the scope ends,
// also by an exception.
//
//   ZRBusy vBusy({btn_Login, btn_Exit}, lbl_Busy, "Signing in...");
class ZRBusy
{
public:
    ZRBusy(const QList<QWidget *> &aWidgets, QLabel *aLabel, const QString &aText);
    ~ZRBusy();
    ZRBusy(const ZRBusy &) = delete;
    ZRBusy &operator=(const ZRBusy &) = delete;

private:
    QList<QPointer<QWidget>> FWidgets;
    QPointer<QLabel> FLabel;
};
