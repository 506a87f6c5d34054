#pragma once

#include <QString>

class QObject;

// What kind of component an error left: a windowed control (a widget), another component, or
// none at all.
enum class ZRSenderKind { skWindowedControl, skComponent, skOther };

// The text of the application-wide error report: "Sender.ClassName: ", "Sender.Name: " (not for
// skOther) and "E.Message: ", one line each, separated by a single carriage return.
QString zrExceptionReportText(ZRSenderKind aKind, const QString &aClassName, const QString &aName,
                              const QString &aMessage);

// Shows the report for an error that left the component aName of class aClassName through the
// notification facility. A "PurgeComm function failed" of the receiver watchdog is also kept, so
// that zrWithdrawWatchdogError can take it back once the receiver answers again.
void zrReportException(const QString &aClassName, const QString &aName, const QString &aMessage);
// The same for an error that reached the event loop at aSender (null: no sender).
void zrReportException(const QObject *aSender, const QString &aMessage);
// Takes back the kept watchdog report, when it is still showing.
void zrWithdrawWatchdogError();
