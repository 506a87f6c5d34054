#include "platform/ZRQuitSignals.h"

#include "common/ZRException.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int gPipe[2] = {-1, -1};

// Only async-signal-safe work here: the byte wakes the main thread.
void zrOnSignal(int aSignal)
{
    const char vByte = char(aSignal);
    [[maybe_unused]] const ssize_t vWritten = ::write(gPipe[1], &vByte, 1);
}

} // namespace

void zrQuitOnSignals()
{
    if (gPipe[0] >= 0)
        return;
    if (::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw ZRError(QStringLiteral("zrQuitOnSignals: no pipe"));
    auto *vNotifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(vNotifier, &QSocketNotifier::activated, vNotifier, [] {
        char vBuffer[16];
        while (::read(gPipe[0], vBuffer, sizeof vBuffer) > 0) {
        }
        // exit, not quit: a window that refuses to close must not cancel a stop request.
        QCoreApplication::exit(0);
    });
    struct sigaction vAction = {};
    vAction.sa_handler = zrOnSignal;
    sigemptyset(&vAction.sa_mask);
    vAction.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &vAction, nullptr);
    ::sigaction(SIGINT, &vAction, nullptr);
}

ZRQuitHandlers::ZRQuitHandlers()
{
    ::sigaction(SIGTERM, nullptr, &FTerm);
    ::sigaction(SIGINT, nullptr, &FInt);
}

void ZRQuitHandlers::zrReinstall() const
{
    ::sigaction(SIGTERM, &FTerm, nullptr);
    ::sigaction(SIGINT, &FInt, nullptr);
}
