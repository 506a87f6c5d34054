#pragma once

#include <QString>

// A line of the general log "LOG" that is also printed on the console with its time, so a
// station without windows shows what it does.
void zrStationLog(const QString &aText);
