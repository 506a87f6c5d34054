#pragma once

#include <QString>

#include <cstdio>

// Appends "yy-mm-dd hh:mm:ss" + blank + aText as one line to data/<aLogName>.txt under the
// station folder, creating folder and file when missing. Safe from any thread.
// A log that cannot be written is skipped: logging never stops the station. The failure is told
// on the standard error, once until that log can be written again. A log that would grow past
// the rotation size is first moved aside (below).
void AppendTextLog(const QString &aLogName, const QString &aText);

// Rotation by size: a line that would take data/<name>.txt past aMaxBytes first moves it to
// <name>.1.txt (the older ones to <name>.2.txt ... <name>.<aKept>.txt, the oldest dropped), so
// the current log keeps its name and the logs stay bounded. 0 bytes: never rotated.
// Default: 10 MiB and 5 older files.
void zrSetTextLogRotation(qint64 aMaxBytes, int aKept);

// The file AppendTextLog writes for aLogName.
QString zrTextLogPath(const QString &aLogName);

// AppendTextLog to "LOG" and the same line, with its time, on aConsole, so a station without
// windows shows what it does. Line breaks of aText (messages join their lines with carriage
// returns) keep the log to one line per entry and are indented on the console.
void zrLogAndPrint(const QString &aText, std::FILE *aConsole);

// aText on aConsole as zrLogAndPrint shows it, after aTimeText ("yy-mm-dd hh:mm:ss"); to the
// journal with its priority instead, which keeps its own time.
void zrPrintLine(const QString &aTimeText, const QString &aText, std::FILE *aConsole);
