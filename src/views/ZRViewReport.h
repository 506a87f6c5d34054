#pragma once

#include <QString>
#include <functional>

// Where an error that leaves a handler of the monitoring and device views goes. Qt's event
// loop does not carry exceptions, so handlers catch them and report here: the application's
// exception report once the main window installs it, the notification facility's message box
// until then.
namespace ZRViewReport {

using ZRReporter = std::function<void(const QString &aClassName, const QString &aName, const QString &aMessage)>;

void zrSetReporter(ZRReporter aReporter);
void zrReport(const QString &aClassName, const QString &aName, const QString &aMessage);

} // namespace ZRViewReport
