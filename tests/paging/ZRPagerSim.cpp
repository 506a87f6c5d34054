#include "ZRPagerSim.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace ZRPagingFrame;

ZRPagerSim::ZRPagerSim(bool aPolls, char aAddress, char aStationAddress)
    : FPolls(aPolls)
    , FAddress(aAddress)
    , FStation(aStationAddress)
{
    char vName[256] = {};
    if (::openpty(&FMaster, &FSlave, vName, nullptr, nullptr) != 0)
        return;
    termios vTerm{};
    ::tcgetattr(FSlave, &vTerm);
    ::cfmakeraw(&vTerm);
    ::tcsetattr(FSlave, TCSANOW, &vTerm);
    ::fcntl(FMaster, F_SETFL, ::fcntl(FMaster, F_GETFL) | O_NONBLOCK);
    FPath = QString::fromLocal8Bit(vName);
    FNotifier = new QSocketNotifier(FMaster, QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &ZRPagerSim::zrRead);
    if (FPolls) {
        connect(&FPollTimer, &QTimer::timeout, this, [this] {
            if (!FSilent)
                zrSend(zrPoll(FStation));
        });
        FPollTimer.start(FPollMSecs);
    }
}

ZRPagerSim::~ZRPagerSim()
{
    ::close(FMaster);
    ::close(FSlave);
}

void ZRPagerSim::zrSend(const QByteArray &aBytes)
{
    if (::write(FMaster, aBytes.constData(), aBytes.size()) != aBytes.size())
        qWarning("pager simulator: short write");
}

void ZRPagerSim::zrOnBlock(const ZRPagingEvent &aEvent)
{
    ++FBlocksSeen;
    ZRBlock vBlock;
    if (FNakNext > 0 || aEvent.FKind != ZRPagingEvent::Block || !zrParseBlock(aEvent.FBytes, &vBlock)) {
        FNakNext = qMax(0, FNakNext - 1);
        zrSend(QByteArray(1, NAK));
        return;
    }
    FAccepted.append(vBlock);
    zrSend(QByteArray(1, ACK));
}

void ZRPagerSim::zrRead()
{
    char vBuffer[512];
    const ssize_t vRead = ::read(FMaster, vBuffer, sizeof vBuffer);
    if (vRead <= 0 || FSilent)
        return;
    for (const ZRPagingEvent &vEvent : FReader.zrFeed(QByteArray(vBuffer, vRead))) {
        switch (vEvent.FKind) {
        case ZRPagingEvent::Select:
            if (!FPolls && vEvent.FAddress == FAddress)
                zrSend(QByteArray(1, ACK));
            break;
        case ZRPagingEvent::Poll:
            if (!FPolls && vEvent.FAddress == FAddress)
                zrSend(QByteArray(1, EOT));
            break;
        case ZRPagingEvent::Block:
        case ZRPagingEvent::BadBlock:
            zrOnBlock(vEvent);
            break;
        default:
            break;
        }
    }
}
