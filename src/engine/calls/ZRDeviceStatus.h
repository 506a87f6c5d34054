#pragma once

#include <QString>

class ZRConnection;

// The power and battery state a chip reports with every press. It lives in one T_BELL row of
// the chip and is cleared on all of them by the next press without a flag; every change raises
// "DEVICE_STATUS_AIUD".
class ZRDeviceStatus
{
public:
    explicit ZRDeviceStatus(ZRConnection &aConnection);

    // aStatusKey16: the row that takes the flags when no row of the chip carries one yet.
    void zrUpdate(const QString &aBellChip, const QString &aNoPower, const QString &aLowBattery,
                  const QString &aStatusKey16);

private:
    ZRConnection &FConnection;
};
