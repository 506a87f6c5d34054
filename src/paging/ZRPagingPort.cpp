#include "paging/ZRPagingPort.h"

ZRPagingPort::ZRPagingPort(const ZRPagingSettings &aSettings, ZRPagingTimes aTimes, QObject *aParent)
    : QObject(aParent)
    , FSettings(aSettings)
    , FLink(aSettings.FControlStation, aSettings.FStationAddress, aSettings.FSystemAddress, aTimes)
{
    FLinkTimer.setSingleShot(true);
    FReopenTimer.setSingleShot(true);
    connect(&FLinkTimer, &QTimer::timeout, this, [this] {
        // An answer that arrived while the station was busy is read before the time-out counts:
        // it was in time, and acting on the time-out would send the block twice.
        const int vArms = FArms;
        if (FPort.isOpen())
            FPort.waitForReadyRead(0);
        if (vArms == FArms)
            FLink.zrTimeout();
    });
    connect(&FReopenTimer, &QTimer::timeout, this, &ZRPagingPort::zrOpen);
    connect(&FLink, &ZRPagingLink::zrArm, this, [this](int aMSecs) {
        ++FArms;
        if (aMSecs > 0)
            FLinkTimer.start(aMSecs);
        else
            FLinkTimer.stop();
    });
    connect(&FLink, &ZRPagingLink::zrWrite, this, [this](const QByteArray &aBytes) {
        if (FPort.isOpen())
            FPort.write(aBytes);
    });
    connect(&FPort, &QSerialPort::readyRead, this, [this] { FLink.zrReceive(FPort.readAll()); });
    connect(&FPort, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError aError) {
        if (aError == QSerialPort::ResourceError || aError == QSerialPort::PermissionError)
            zrClose(FPort.errorString());
    });
}

void ZRPagingPort::zrOpen()
{
    if (FPort.isOpen())
        return;
    FPort.setPortName(FSettings.FPortName);
    FPort.setBaudRate(FSettings.FBaudRate);
    FPort.setDataBits(FSettings.FSevenBit ? QSerialPort::Data7 : QSerialPort::Data8);
    FPort.setParity(FSettings.FSevenBit ? QSerialPort::EvenParity : QSerialPort::NoParity);
    FPort.setStopBits(QSerialPort::OneStop);
    FPort.setFlowControl(QSerialPort::NoFlowControl);
    if (!FPort.open(QIODevice::ReadWrite)) {
        emit zrPortProblem(QStringLiteral("Paging port %1 cannot be opened: %2; trying again in %3 s")
                               .arg(FSettings.FPortName, FPort.errorString())
                               .arg(FReopenMSecs / 1000));
        FReopenTimer.start(FReopenMSecs);
        FReopenMSecs = qMin(FReopenMSecs * 2, LastReopenMSecs);
        return;
    }
    FReopenMSecs = FirstReopenMSecs;
    FLink.zrStart();
}

void ZRPagingPort::zrClose(const QString &aWhy)
{
    if (!FPort.isOpen())
        return;
    FLink.zrStop();
    FLinkTimer.stop();
    FPort.close();
    emit zrPortProblem(QStringLiteral("Paging port %1 lost: %2").arg(FSettings.FPortName, aWhy));
    // Closing from inside the port's own signal is safe only once it has returned.
    QTimer::singleShot(0, this, [this] { FReopenTimer.start(FReopenMSecs); });
}
