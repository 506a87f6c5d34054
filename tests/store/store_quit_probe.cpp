// Attaches like the station does, then waits in its event loop until a signal ends it:
// server port database password. Prints "ready" once attached; exit code 0 after a clean end.
#include "store/ZRConnection.h"
#include "store/ZRQuitSignals.h"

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
    ZRConnectionParams vParams;
    vParams.Server = vArgs.at(1);
    vParams.Port = vArgs.at(2).toInt();
    vParams.Database = vArgs.at(3);
    vParams.Password = vArgs.at(4);
    ZRConnection vConnection;
    try {
        vConnection.zrConnected(vParams);
    } catch (const std::exception &vError) {
        std::fprintf(stderr, "%s\n", vError.what());
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    const int vResult = QCoreApplication::exec();
    vConnection.zrDisconnect();
    std::puts("ended");
    return vResult;
}
