// Commits one change event from a process of its own: server port database password name.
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
        ZRConnectionParams vParams;
        vParams.Server = vArgs.at(1);
        vParams.Port = vArgs.at(2).toInt();
        vParams.Database = vArgs.at(3);
        vParams.Password = vArgs.at(4);
        ZRConnection vConnection;
        vConnection.zrAttach(vParams);
        vConnection.zrStartTransaction();
        vConnection.zrCommit(vArgs.at(5));
    } catch (const std::exception &vError) {
        std::fprintf(stderr, "%s\n", vError.what());
        return 1;
    }
    return 0;
}
