#include "devices/ZRMapSave.h"

#include "common/ZRException.h"
#include "store/ZRConnection.h"
#include "store/ZRDataSet.h"
#include "store/ZRQuery.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <optional>

namespace ZRMapSave {

namespace {

const QString cMapZrid = QStringLiteral("MAP_ZRID");
const QString cMapName = QStringLiteral("MAP_NAME");

void zrTakeBellsOff(ZRConnection &aConnection, const ZRDataSet &aMaps)
{
    const int vId = aMaps.zrFieldIndex(cMapZrid);
    for (const ZRRecord &vMap : aMaps.zrGetDeletedRecords()) {
        auto vUpdate = aConnection.NewQuery();
        vUpdate->setSQL(QStringLiteral("UPDATE T_BELL SET MAP_ZRID = 0, BEL_LEFT = 0, BEL_TOP = 0 "
                                       "WHERE MAP_ZRID = :MAP_ZRID"));
        vUpdate->setParam(cMapZrid, vMap.at(vId));
        vUpdate->zrExecSQL();
    }
}

// The name of a changed map that another map holds, in the list or in the table; none when no
// such map is found (the conflict was elsewhere).
std::optional<QString> zrTakenName(ZRConnection &aConnection, const ZRDataSet &aMaps)
{
    QSet<QString> vSeen;
    for (int vRow = 0; vRow < aMaps.rowCount(); ++vRow) {
        // The table compares names without their trailing blanks.
        const QString vName = aMaps.zrValue(vRow, cMapName).toString();
        const QString vKey = QString(vName).remove(QRegularExpression(QStringLiteral(" +$")));
        if (vSeen.contains(vKey))
            return vName;
        vSeen.insert(vKey);
    }
    for (int vRow = 0; vRow < aMaps.rowCount(); ++vRow) {
        if (aMaps.zrStatus(vRow) == ZRUpdateStatus::usUnmodified)
            continue;
        const ZRResultSet vOther = aConnection.zrRun(
            QStringLiteral("SELECT MAP_ZRID FROM T_MAP WHERE MAP_NAME = :MAP_NAME AND MAP_ZRID <> :MAP_ZRID"),
            {{cMapName, aMaps.zrValue(vRow, cMapName)}, {cMapZrid, aMaps.zrValue(vRow, cMapZrid)}});
        if (!vOther.Rows.isEmpty())
            return aMaps.zrValue(vRow, cMapName).toString();
    }
    return std::nullopt;
}

} // namespace

void zrSave(ZRConnection &aConnection, ZRDataSet &aMaps, ZRDataSet &aBells)
{
    try {
        ZRTransaction vTransaction(aConnection);
        zrTakeBellsOff(aConnection, aMaps);
        aMaps.zrApplyUpdates();
        aBells.zrApplyUpdates();
        vTransaction.zrCommit(QStringLiteral("T_MAP_AIUD"));
    } catch (const ZRError &vError) {
        if (vError.message().contains(QLatin1String("BEL_FK_MAPID")))
            throw ZRError(QStringLiteral("A map these bells are placed on is gone (another station deleted it); "
                                         "press Cancel and place them again.\n") +
                          vError.message());
        if (!vError.message().contains(QLatin1String("MAP_UK_NAME")))
            throw;
        std::optional<QString> vName;
        try {
            vName = zrTakenName(aConnection, aMaps);
        } catch (const ZRError &) {
            // Without the name the database's own text still tells what failed.
        }
        if (!vName)
            throw;
        throw ZRError(QStringLiteral("The map name \"%1\" is used by another map already; give this map another "
                                     "name.\n%2")
                          .arg(*vName, vError.message()));
    }
    aMaps.zrCommitUpdates();
    aBells.zrCommitUpdates();
}

QStringList zrChangedElsewhere(ZRConnection &aConnection, const ZRDataSet &aBells)
{
    const auto vSame = [](const QVariant &aLeft, const QVariant &aRight) {
        return std::abs(aLeft.toDouble() - aRight.toDouble()) < 1e-9;
    };
    QStringList vChanged;
    const QString vRead = QStringLiteral("SELECT MAP_ZRID, BEL_LEFT, BEL_TOP FROM T_BELL WHERE BEL_ZRID = :BEL_ZRID");
    for (int vRow = 0; vRow < aBells.rowCount(); ++vRow) {
        if (aBells.zrStatus(vRow) != ZRUpdateStatus::usModified)
            continue;
        const ZRResultSet vNow =
            aConnection.zrRun(vRead, {{QStringLiteral("BEL_ZRID"), aBells.zrValue(vRow, QStringLiteral("BEL_ZRID"))}});
        // A bell deleted meanwhile is no place to keep.
        bool vDiffers = vNow.Rows.isEmpty();
        int vColumn = 0;
        for (const char *vField : {"MAP_ZRID", "BEL_LEFT", "BEL_TOP"}) {
            if (!vDiffers && !vSame(vNow.Rows.at(0).at(vColumn), aBells.zrOriginalValue(vRow, QLatin1String(vField))))
                vDiffers = true;
            ++vColumn;
        }
        if (vDiffers)
            vChanged << aBells.zrValue(vRow, QStringLiteral("MAPBEL_DISPLAY")).toString().trimmed();
    }
    return vChanged;
}

} // namespace ZRMapSave
