#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <chrono>

// What of a request may reach the log: anyone can send anything, so a body or a field shows as
// a short prefix with control characters and non-ASCII bytes escaped ("\x0d").
namespace ZRHttpLog {

constexpr qsizetype cShownBytes = 200;

// At most aMax bytes of aText, escaped, with " ... (N bytes)" when it was cut.
QString zrPrefix(const QByteArray &aText, qsizetype aMax = cShownBytes);
QString zrPrefix(const QString &aText, qsizetype aMax = cShownBytes);

} // namespace ZRHttpLog

// Lets one line per key (an address and what it did) through per period; the rest is counted
// and the count is named on the next line let through. Holds a bounded number of keys, so a
// flood of addresses cannot grow it. Safe from any thread.
class ZRLogThrottle
{
public:
    using ZRClock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds cPeriod{60};
    static constexpr qsizetype cKeys = 1024;

    // aText goes to the log aLogName when aKey was not logged within the period.
    void zrAppend(const QString &aLogName, const QString &aKey, const QString &aText);

private:
    struct ZREntry
    {
        ZRClock::time_point Logged;
        qint64 Suppressed = 0;
    };

    QMutex FLock;
    QHash<QString, ZREntry> FEntries;
};
