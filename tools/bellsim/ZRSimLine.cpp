#include "ZRSimLine.h"

#include "common/ZRException.h"

#include <QFile>
#include <QSerialPort>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

QString zrSystemError(const QString &aWhat)
{
    return aWhat + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

ZRSimPty::ZRSimPty(const QString &aLinkPath, QObject *aParent)
    : ZRSimLine(aParent)
    , FLinkPath(aLinkPath)
{
}

ZRSimPty::~ZRSimPty()
{
    zrUnplug();
}

QString ZRSimPty::zrPath() const
{
    return FLinkPath.isEmpty() ? FSlavePath : FLinkPath;
}

void ZRSimPty::zrPlug()
{
    if (zrIsPlugged())
        return;
    char vName[256] = {};
    if (::openpty(&FMaster, &FSlave, vName, nullptr, nullptr) != 0)
        throw ZRError(zrSystemError(QStringLiteral("openpty")));
    FSlavePath = QString::fromLocal8Bit(vName);
    // Raw both ways until the station sets the line up itself: no echo, no line editing.
    termios vTerm{};
    if (::tcgetattr(FSlave, &vTerm) == 0) {
        ::cfmakeraw(&vTerm);
        ::tcsetattr(FSlave, TCSANOW, &vTerm);
    }
    ::fcntl(FMaster, F_SETFL, ::fcntl(FMaster, F_GETFL) | O_NONBLOCK);
    ::fcntl(FMaster, F_SETFD, FD_CLOEXEC);
    ::fcntl(FSlave, F_SETFD, FD_CLOEXEC);
    if (!FLinkPath.isEmpty()) {
        QFile::remove(FLinkPath);
        if (!QFile::link(FSlavePath, FLinkPath)) {
            zrUnplug();
            throw ZRError(QStringLiteral("cannot create the link ") + FLinkPath);
        }
    }
    FNotifier = new QSocketNotifier(FMaster, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &ZRSimPty::zrRead);
}

void ZRSimPty::zrUnplug()
{
    delete FNotifier;
    FNotifier = nullptr;
    if (!FLinkPath.isEmpty() && FMaster >= 0)
        QFile::remove(FLinkPath);
    for (int *vFd : {&FMaster, &FSlave}) {
        if (*vFd >= 0)
            ::close(*vFd);
        *vFd = -1;
    }
}

void ZRSimPty::zrRead()
{
    char vBuffer[4096];
    while (FMaster >= 0) {
        const ssize_t vRead = ::read(FMaster, vBuffer, sizeof vBuffer);
        if (vRead <= 0)
            break;
        emit zrReceived(QByteArray(vBuffer, static_cast<qsizetype>(vRead)));
    }
}

void ZRSimPty::zrWrite(const QByteArray &aData)
{
    qsizetype vDone = 0;
    while (FMaster >= 0 && vDone < aData.size()) {
        const ssize_t vWritten = ::write(FMaster, aData.constData() + vDone, static_cast<size_t>(aData.size() - vDone));
        if (vWritten > 0) {
            vDone += vWritten;
            continue;
        }
        // A full line waits for the station to read, as a real one would; a station that reads
        // nothing for a second loses the rest.
        pollfd vPoll{FMaster, POLLOUT, 0};
        if (vWritten < 0 && errno == EAGAIN && ::poll(&vPoll, 1, 1000) > 0)
            continue;
        break;
    }
}

ZRSimSerial::ZRSimSerial(const QString &aDevice, QObject *aParent)
    : ZRSimLine(aParent)
    , FDevice(aDevice)
    , FPort(new QSerialPort(this))
{
    connect(FPort, &QSerialPort::readyRead, this, [this] { emit zrReceived(FPort->readAll()); });
}

void ZRSimSerial::zrPlug()
{
    if (FPort->isOpen())
        return;
    FPort->setPortName(FDevice);
    FPort->setBaudRate(QSerialPort::Baud9600);
    if (!FPort->open(QIODevice::ReadWrite))
        throw ZRError(FDevice + QStringLiteral(": ") + FPort->errorString());
}

void ZRSimSerial::zrUnplug()
{
    FPort->close();
}

bool ZRSimSerial::zrIsPlugged() const
{
    return FPort->isOpen();
}

void ZRSimSerial::zrWrite(const QByteArray &aData)
{
    if (FPort->isOpen())
        FPort->write(aData);
}
