#pragma once

#include <QString>
#include <QStringList>

// Where a port number and the port search lead on this system. "COM" + n becomes the n-th
// serial device (1 = /dev/ttyS0); a configured device path (ComPortName) wins over the number.
class ZRComPortDirectory
{
public:
    virtual ~ZRComPortDirectory() = default;

    // Every serial device the system lists, in zrSortComPorts order.
    virtual QStringList zrSystemPorts() const;

    // The device of port number aNumber; empty for 0 or less.
    virtual QString zrPortForNumber(int aNumber) const;
};

// /dev/ttyS* by number first, then the others (ttyUSB, ttyACM, ...) by name and number.
QStringList zrSortComPorts(QStringList aPorts);

// The port to open without a search: aName when set, else the device of aNumber; empty means
// search.
QString zrFixedComPort(const ZRComPortDirectory &aDirectory, int aNumber, const QString &aName);

// What the search tries, in order and without repeats: aName when set, then every system port.
QStringList zrComPortSearchList(const ZRComPortDirectory &aDirectory, const QString &aName);
