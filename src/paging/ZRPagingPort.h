#pragma once

#include "paging/ZRPagingLink.h"
#include "paging/ZRPagingSettings.h"

#include <QObject>
#include <QSerialPort>
#include <QTimer>

// The paging line on a serial port: carries the link's bytes and time-outs, and opens the port
// again with a growing pause (1 s doubling to 60 s) when it cannot be opened or vanishes.
class ZRPagingPort : public QObject
{
    Q_OBJECT

public:
    ZRPagingPort(const ZRPagingSettings &aSettings, ZRPagingTimes aTimes = {}, QObject *aParent = nullptr);

    ZRPagingLink &zrLink() { return FLink; }
    const ZRPagingLink &zrLink() const { return FLink; }
    void zrOpen();
    bool zrIsOpen() const { return FPort.isOpen(); }

    static constexpr int FirstReopenMSecs = 1000;
    static constexpr int LastReopenMSecs = 60000;

signals:
    void zrPortProblem(const QString &aMessage);

private:
    void zrClose(const QString &aWhy);

    const ZRPagingSettings FSettings;
    QSerialPort FPort;
    ZRPagingLink FLink;
    QTimer FLinkTimer;
    QTimer FReopenTimer;
    int FReopenMSecs = FirstReopenMSecs;
    int FArms = 0; // requests of the link's timer so far
};
