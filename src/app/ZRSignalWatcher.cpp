#include "app/ZRSignalWatcher.h"

#include "common/ZRException.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
int gSignalPipe[2] = {-1, -1};

void zrOnSignal(int aSignal)
{
    const unsigned char vByte = static_cast<unsigned char>(aSignal);
    [[maybe_unused]] const ssize_t vWritten = ::write(gSignalPipe[1], &vByte, 1);
}
}

ZRSignalWatcher::ZRSignalWatcher(QObject *aParent)
    : QObject(aParent)
{
    if (gSignalPipe[0] < 0 && ::pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw ZRError(QStringLiteral("Cannot watch SIGTERM and SIGINT: no pipe"));
    FNotifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &ZRSignalWatcher::zrRead);
    struct sigaction vAction = {};
    vAction.sa_handler = zrOnSignal;
    sigemptyset(&vAction.sa_mask);
    vAction.sa_flags = SA_RESTART;
    for (const int vSignal : {SIGTERM, SIGINT})
        ::sigaction(vSignal, &vAction, nullptr);
}

ZRSignalWatcher::~ZRSignalWatcher()
{
    // A signal from now on ends the process at once: nothing is left to stop in order.
    for (const int vSignal : {SIGTERM, SIGINT})
        std::signal(vSignal, SIG_DFL);
}

void ZRSignalWatcher::zrRead()
{
    unsigned char vByte = 0;
    while (::read(gSignalPipe[0], &vByte, 1) == 1)
        emit zrStopRequested(vByte);
}
