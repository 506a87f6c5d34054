#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSerialPort;
class QSocketNotifier;

// The simulator's end of the serial line.
class ZRSimLine : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Opens the line; raises ZRError with the reason when it cannot.
    virtual void zrPlug() = 0;
    // Hangs the line up, as a receiver pulled off its cable.
    virtual void zrUnplug() = 0;
    virtual bool zrIsPlugged() const = 0;
    virtual void zrWrite(const QByteArray &aData) = 0;
    // What the station opens.
    virtual QString zrPath() const = 0;

signals:
    void zrReceived(const QByteArray &aData);
};

// A pseudo-terminal: the station opens its slave side (or aLinkPath, a symlink to it, when
// given); the slave stays open here too, so a station closing the port does not hang the line up.
class ZRSimPty : public ZRSimLine
{
    Q_OBJECT

public:
    explicit ZRSimPty(const QString &aLinkPath = QString(), QObject *aParent = nullptr);
    ~ZRSimPty() override;

    void zrPlug() override;
    void zrUnplug() override;
    bool zrIsPlugged() const override { return FMaster >= 0; }
    void zrWrite(const QByteArray &aData) override;
    QString zrPath() const override;
    QString zrSlavePath() const { return FSlavePath; }

private:
    void zrRead();

    QString FLinkPath;
    QString FSlavePath;
    int FMaster = -1;
    int FSlave = -1;
    QSocketNotifier *FNotifier = nullptr;
};

// A real serial port, for commissioning with a station on another machine.
class ZRSimSerial : public ZRSimLine
{
    Q_OBJECT

public:
    explicit ZRSimSerial(const QString &aDevice, QObject *aParent = nullptr);

    void zrPlug() override;
    void zrUnplug() override;
    bool zrIsPlugged() const override;
    void zrWrite(const QByteArray &aData) override;
    QString zrPath() const override { return FDevice; }

private:
    QString FDevice;
    QSerialPort *FPort;
};
