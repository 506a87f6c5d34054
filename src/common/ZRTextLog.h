#pragma once

#include <QString>

#include <cstdio>

// Appends "yy-mm-dd hh:mm:ss" + blank + aText as one line to data/<aLogName>.txt under the
// station folder, creating folder and file when missing. Safe from any thread.
// A log that cannot be written is skipped: logging never stops the station. The failure is told
// on the standard error, once until that log can be written again.
void AppendTextLog(const QString &aLogName, const QString &aText);

// The file AppendTextLog writes for aLogName.
QString zrTextLogPath(const QString &aLogName);

// AppendTextLog to "LOG" and the same line, with its time, on aConsole, so a station without
// windows shows what it does. Line breaks of aText (messages join their lines with carriage
// returns) keep the log to one line per entry and are indented on the console.
void zrLogAndPrint(const QString &aText, std::FILE *aConsole);
