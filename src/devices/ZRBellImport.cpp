#include "devices/ZRBellImport.h"

#include "common/ZRException.h"
#include "devices/ZRBellColumns.h"
#include "devices/ZRBellRows.h"
#include "engine/BellKeys.h"
#include "sheet/ZRExcel.h"
#include "store/ZRDataSet.h"

#include <QHash>

namespace {

const QString &zrCaption(const char *aField)
{
    return ZRBellColumns::zrColumn(QLatin1String(aField)).Caption;
}

} // namespace

ZRBellImport::ZRBellImport(ZRDataSet &aBells, ZRStringList aKeyList, ZRNextId aNextId, bool aMapColumns)
    : FBells(aBells)
    , FKeyList(std::move(aKeyList))
    , FNextId(std::move(aNextId))
    , FMapColumns(aMapColumns)
{
}

int ZRBellImport::zrRun(ZRExcel &aExcel, const ZRRowProgress &aProgress)
{
    const auto vRequired = [&aExcel](const char *aField) { return *aExcel.xlsFieldByName(zrCaption(aField), true); };
    const auto vOptional = [&aExcel](const char *aField) { return aExcel.xlsFieldByName(zrCaption(aField), false); };
    // The bells by chip and key code, kept up to date here: a sheet of many rows must not scan
    // the whole list for every one of them.
    QHash<QString, int> vRows;
    const auto vKeyOf = [](const QString &aChip, const QString &aKey16) { return aChip + QLatin1Char(';') + aKey16; };
    for (int vRow = 0; vRow < FBells.rowCount(); ++vRow)
        vRows.insert(vKeyOf(FBells.zrValue(vRow, QStringLiteral("BEL_CHIP")).toString().trimmed(),
                            FBells.zrValue(vRow, QStringLiteral("BEL_KEY16")).toString().trimmed()),
                     vRow);
    int vDone = 0;
    aExcel.xlsFirst();
    while (!aExcel.xlsEof()) {
        // Everything is read before the row is touched: a failing row leaves no half bell.
        QList<std::pair<const char *, QVariant>> vValues;
        const QString vChip = vRequired("BEL_CHIP").AsString();
        const QString vKey = vRequired("BEL_KEY").AsString();
        const QString vKey16 = GetZRValue(FKeyList, vKey);
        vValues << std::pair{"BEL_CHIP", QVariant(vChip)} << std::pair{"BEL_KEY", QVariant(vKey)}
                << std::pair{"BEL_KEY16", QVariant(vKey16)};
        vValues.append({"BEL_RECEIVE", vRequired("BEL_RECEIVE").AsString()});
        const auto vSend = vOptional("BEL_SEND");
        vValues.append({"BEL_SEND", vSend ? vSend->AsString() : QStringLiteral("X")});
        vValues.append({"BEL_GROUP", vRequired("BEL_GROUP").AsString()});
        if (const auto vTypeColumn = vOptional("BEL_TYPESTR")) {
            const QString vTypeText = vTypeColumn->AsString();
            // The export writes "Repeater" for a repeater: it must come back as one.
            const QString vType = ZRBellColumns::zrTypeOf(vTypeText);
            if (vType.isEmpty())
                throw ZRException(QStringLiteral("Unknown Bell Type"));
            vValues.append({"BEL_TYPESTR", vTypeText});
            vValues.append({"BEL_TYPE", vType});
            vValues.append({"BEL_PAIRCODE", vRequired("BEL_PAIRCODE").AsString()});
        } else {
            const ZRLearnedKey vLearned = func_GetLearnedKey(vKey16, vKey);
            vValues.append({"BEL_TYPESTR", vLearned.BEL_TYPESTR});
            vValues.append({"BEL_TYPE", vLearned.BEL_TYPE});
            vValues.append({"BEL_PAIRCODE", vLearned.BEL_PAIRCODE.value_or(QString(QLatin1String("")))});
        }
        for (const char *vField : {"BEL_MAIN_DISPLAY", "BEL_PC_DISPLAY1", "BEL_PC_DISPLAY2", "BEL_COLOR", "BEL_SOUND"})
            vValues.append({vField, vRequired(vField).AsString()});
        if (FMapColumns) {
            const auto vMap = vOptional("MAP_ZRID");
            const auto vLeft = vOptional("BEL_LEFT");
            const auto vTop = vOptional("BEL_TOP");
            vValues.append({"MAP_ZRID", vMap ? vMap->AsInteger() : qint64(0)});
            vValues.append({"BEL_LEFT", vLeft ? vLeft->AsFloat() : 0.0});
            vValues.append({"BEL_TOP", vTop ? vTop->AsFloat() : 0.0});
        }
        int vRow = vRows.value(vKeyOf(vChip, vKey16), -1);
        if (vRow < 0) {
            vRow = ZRBellRows::zrAppend(FBells, FNextId());
            vRows.insert(vKeyOf(vChip, vKey16), vRow);
        }
        for (const auto &[vField, vValue] : vValues)
            FBells.zrSetValue(vRow, QLatin1String(vField), vValue);
        ++vDone;
        if (aProgress && !aProgress(vDone, aExcel.xlsRecordCount()))
            break;
        aExcel.xlsNext();
    }
    return vDone;
}
