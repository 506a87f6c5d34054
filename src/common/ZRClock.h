#pragma once

#include <QDateTime>

// The one source of "now" for production code; tests install a clock they can set and advance.
class ZRClock
{
public:
    virtual ~ZRClock() = default;

    static QDateTime zrNow();

    // Installs aClock (not owned); nullptr restores the system clock.
    static void zrSetInstance(ZRClock *aClock);

protected:
    virtual QDateTime now() const;
};
