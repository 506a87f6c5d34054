// Commits one change event from a process of its own: server port database password name.
#include "ZRProbeArgs.h"

#include "store/ZRConnection.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication vApp(argc, argv);
    const QStringList vArgs = QCoreApplication::arguments();
    if (vArgs.size() != 6) {
        std::fputs("usage: store_event_poster SERVER PORT DATABASE PASSWORD EVENT\n", stderr);
        return 2;
    }
    try {
        ZRConnection vConnection;
        vConnection.zrAttach(zrProbeParams(vArgs));
        vConnection.zrStartTransaction();
        vConnection.zrCommit(vArgs.at(5));
    } catch (const std::exception &vError) {
        std::fprintf(stderr, "%s\n", vError.what());
        return 1;
    }
    return 0;
}
