#pragma once

#include <QString>

// A line of the general log "LOG" that is also printed on the console with its time, so a
// station without windows shows what it does.
void zrStationLog(const QString &aText);

// A console line only (time, blank, text), for what the log keeps elsewhere.
void zrConsoleLine(const QString &aText);
