#pragma once

#include <QString>

// The text of the application-wide error report for an error that left a component:
// "Sender.ClassName: ", "Sender.Name: " (when the sender has a name) and "E.Message: ", one
// line each, separated by a single carriage return.
QString zrExceptionReportText(const QString &aClassName, const QString &aName, const QString &aMessage);

// Shows the report through the notification facility.
void zrReportException(const QString &aClassName, const QString &aName, const QString &aMessage);
