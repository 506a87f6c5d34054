#pragma once

#include <QString>

#include <memory>

class QCoreApplication;

// The application object of the desktop station, with the application-wide error report.
std::unique_ptr<QCoreApplication> zrNewDesktopApplication(int &argc, char **argv);
// Whether a display is there to open windows on.
bool zrHasDisplay();
// A message box before the station runs (a second start, a folder that cannot be written),
// also written to the log and the console.
void zrShowDesktopMessage(const QString &aText);

// The desktop station: sign-in, the main form with the station core, then the monitoring view;
// runs until "&Exit", SIGTERM or Ctrl+C, or a lost database. Needs the QApplication. Returns the
// exit code: 0 after a stop, 1 when the station could not start or lost its database.
int zrRunDesktopStation();
