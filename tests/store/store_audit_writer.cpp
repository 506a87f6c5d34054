// Writes audited rows until it is killed: server port database password station-folder.
#include "ZRProbeArgs.h"

#include "common/ZRStationFolder.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication vApp(argc, argv);
    const QStringList vArgs = QCoreApplication::arguments();
    if (vArgs.size() != 6) {
        std::fputs("usage: store_audit_writer SERVER PORT DATABASE PASSWORD FOLDER\n", stderr);
        return 2;
    }
    try {
        ZRStationFolder::zrSetPath(vArgs.at(5));
        ZRConnection vConnection;
        vConnection.zrAttach(zrProbeParams(vArgs));
        for (qint64 i = 1;; ++i) {
            ZRTransaction vTransaction(vConnection);
            auto vQuery = vConnection.NewQuery();
            vQuery->setSQL(QStringLiteral("INSERT INTO T_MAP (MAP_ZRID, MAP_NAME) VALUES (:ID, :NAME)"));
            vQuery->setParam(QStringLiteral("ID"), vConnection.NextId(QStringLiteral("GEN_COMMON8")));
            vQuery->setParam(QStringLiteral("NAME"), QStringLiteral("Ward %1").arg(i));
            vQuery->zrExecSQL();
            vTransaction.zrCommit(QStringLiteral("T_MAP_AIUD"));
        }
    } catch (const std::exception &vError) {
        std::fprintf(stderr, "%s\n", vError.what());
        return 1;
    }
}
