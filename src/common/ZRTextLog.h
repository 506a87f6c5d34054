#pragma once

#include <QString>

// Appends "yy-mm-dd hh:mm:ss" + blank + aText as one line to data/<aLogName>.txt under the
// station folder, creating folder and file when missing. Safe from any thread.
// A log that cannot be written is skipped: logging never stops the station.
void AppendTextLog(const QString &aLogName, const QString &aText);

// The file AppendTextLog writes for aLogName.
QString zrTextLogPath(const QString &aLogName);
