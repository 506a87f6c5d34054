#include "devices/ZRBellRows.h"

#include "engine/receiver/ZRBellLearning.h"
#include "store/ZRDataSet.h"

namespace ZRBellRows {

int zrFind(const ZRDataSet &aBells, const QString &aBEL_CHIP, const QString &aBEL_KEY16)
{
    const int vChip = aBells.zrFieldIndex(QStringLiteral("BEL_CHIP"));
    const int vKey16 = aBells.zrFieldIndex(QStringLiteral("BEL_KEY16"));
    for (int vRow = 0; vRow < aBells.rowCount(); ++vRow) {
        if (aBells.index(vRow, vChip).data(Qt::EditRole).toString().trimmed() == aBEL_CHIP &&
            aBells.index(vRow, vKey16).data(Qt::EditRole).toString().trimmed() == aBEL_KEY16)
            return vRow;
    }
    return -1;
}

int zrAppend(ZRDataSet &aBells, qint64 aBEL_ZRID)
{
    const int vRow = aBells.zrAppend();
    for (int vColumn = 0; vColumn < aBells.fields().size(); ++vColumn) {
        const ZRField &vField = aBells.fields().at(vColumn);
        // The device status columns are the only ones T_BELL leaves nullable.
        if (vField.Name.startsWith(QLatin1String("DEVICE_")))
            continue;
        if (vField.Kind == ZRFieldKind::fkText)
            aBells.setData(aBells.index(vRow, vColumn), QString(QLatin1String("")));
        else if (vField.Kind == ZRFieldKind::fkInteger)
            aBells.setData(aBells.index(vRow, vColumn), qint64(0));
        else if (vField.Kind == ZRFieldKind::fkFloat)
            aBells.setData(aBells.index(vRow, vColumn), 0.0);
    }
    aBells.zrSetValue(vRow, QStringLiteral("BEL_ZRID"), aBEL_ZRID);
    return vRow;
}

int zrAppendLearned(ZRDataSet &aBells, const ZRLearnedBell &aBell)
{
    const int vRow = zrAppend(aBells, aBell.BEL_ZRID);
    const auto vText = [](const std::optional<QString> &aValue) { return aValue.value_or(QString(QLatin1String(""))); };
    aBells.zrSetValue(vRow, QStringLiteral("BEL_CHIP"), aBell.BEL_CHIP);
    aBells.zrSetValue(vRow, QStringLiteral("BEL_RECEIVE"), aBell.BEL_RECEIVE);
    aBells.zrSetValue(vRow, QStringLiteral("BEL_KEY16"), aBell.BEL_KEY16);
    aBells.zrSetValue(vRow, QStringLiteral("BEL_KEY"), aBell.BEL_KEY);
    aBells.zrSetValue(vRow, QStringLiteral("BEL_SEND"), aBell.BEL_SEND);
    aBells.zrSetValue(vRow, QStringLiteral("BEL_GROUP"), aBell.BEL_GROUP);
    aBells.zrSetValue(vRow, QStringLiteral("BEL_TYPE"), aBell.BEL_TYPE);
    aBells.zrSetValue(vRow, QStringLiteral("BEL_TYPESTR"), aBell.BEL_TYPESTR);
    aBells.zrSetValue(vRow, QStringLiteral("BEL_PAIRCODE"), vText(aBell.BEL_PAIRCODE));
    aBells.zrSetValue(vRow, QStringLiteral("BEL_SOUND"), vText(aBell.BEL_SOUND));
    aBells.zrSetValue(vRow, QStringLiteral("BEL_SECTION"), vText(aBell.BEL_SECTION));
    aBells.zrSetValue(vRow, QStringLiteral("BEL_MAIN_DISPLAY"), aBell.BEL_MAIN_DISPLAY);
    aBells.zrSetValue(vRow, QStringLiteral("BEL_PC_DISPLAY1"), aBell.BEL_PC_DISPLAY1);
    aBells.zrSetValue(vRow, QStringLiteral("BEL_PC_DISPLAY2"), vText(aBell.BEL_PC_DISPLAY2));
    aBells.zrSetValue(vRow, QStringLiteral("BEL_COLOR"), aBell.BEL_COLOR);
    aBells.zrSetValue(vRow, QStringLiteral("MAP_ZRID"), aBell.MAP_ZRID);
    aBells.zrSetValue(vRow, QStringLiteral("BEL_LEFT"), double(aBell.BEL_LEFT));
    aBells.zrSetValue(vRow, QStringLiteral("BEL_TOP"), double(aBell.BEL_TOP));
    aBells.zrSetValue(vRow, QStringLiteral("BEL_MANAGER_NAME"), vText(aBell.BEL_MANAGER_NAME));
    return vRow;
}

} // namespace ZRBellRows
