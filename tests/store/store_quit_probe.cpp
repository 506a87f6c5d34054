// Attaches like the station does, then waits in its event loop until a signal ends it:
// server port database password. Prints "ready" once attached; exit code 0 after a clean end.
#include "ZRProbeArgs.h"

#include "platform/ZRQuitSignals.h"
#include "store/ZRConnection.h"
#include "store/ZRSchema.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication vApp(argc, argv);
    zrQuitOnSignals();
    const QStringList vArgs = QCoreApplication::arguments();
    if (vArgs.size() != 5)
        return 2;
    ZRConnection vConnection;
    try {
        ZRSchema::zrConnected(vConnection, zrProbeParams(vArgs));
    } catch (const std::exception &vError) {
        std::fprintf(stderr, "%s\n", vError.what());
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    const int vResult = QCoreApplication::exec();
    vConnection.zrDisconnect();
    zrShutdownDatabaseClient();
    std::puts("ended");
    return vResult;
}
