#include "devices/ZRBellImport.h"

#include "common/ZRException.h"
#include "devices/ZRBellCheck.h"
#include "devices/ZRBellColumns.h"
#include "devices/ZRBellRows.h"
#include "engine/BellKeys.h"
#include "sheet/ZRExcel.h"
#include "store/ZRDataSet.h"

#include <QHash>

namespace {

// The bell by chip and key code.
QString zrBellKey(const QString &aChip, const QString &aKey16)
{
    return aChip + QLatin1Char(';') + aKey16;
}

} // namespace

ZRBellImport::ZRBellImport(ZRDataSet &aBells, ZRStringList aKeyList, ZRNextId aNextId, bool aMapColumns,
                           QHash<QString, QString> aShownCaptions)
    : FBells(aBells)
    , FKeyList(std::move(aKeyList))
    , FNextId(std::move(aNextId))
    , FMapColumns(aMapColumns)
    , FShownCaptions(std::move(aShownCaptions))
{
}

QString ZRBellImport::zrCaption(const char *aField) const
{
    const QString vEnglish = ZRBellColumns::zrColumn(QLatin1String(aField)).Caption;
    return FShownCaptions.value(QLatin1String(aField), vEnglish);
}

std::optional<ZRExcelColumn> ZRBellImport::zrFind(const ZRExcel &aExcel, const char *aField, bool aRequired) const
{
    // The captions this station shows (its export writes those), else the English ones.
    const QString vShown = zrCaption(aField);
    if (auto vColumn = aExcel.xlsFieldByName(vShown, false))
        return vColumn;
    const QString vEnglish = ZRBellColumns::zrColumn(QLatin1String(aField)).Caption;
    if (vEnglish != vShown) {
        if (auto vColumn = aExcel.xlsFieldByName(vEnglish, false))
            return vColumn;
    }
    if (aRequired)
        throw ZRError(QStringLiteral("No Column By Name: ") + vShown);
    return std::nullopt;
}

int ZRBellImport::zrRun(ZRExcel &aExcel, const ZRRowProgress &aProgress)
{
    struct ZRSource
    {
        const char *Field;
        std::optional<ZRExcelColumn> Column;
    };
    const bool vTyped = zrFind(aExcel, "BEL_TYPESTR", false).has_value();
    QList<ZRSource> vSources;
    for (const char *vField : {"BEL_CHIP", "BEL_KEY", "BEL_RECEIVE", "BEL_GROUP"})
        vSources.append({vField, zrFind(aExcel, vField, true)});
    vSources.append({"BEL_SEND", zrFind(aExcel, "BEL_SEND", false)});
    if (vTyped)
        vSources.append({"BEL_PAIRCODE", zrFind(aExcel, "BEL_PAIRCODE", true)});
    for (const char *vField : {"BEL_MAIN_DISPLAY", "BEL_PC_DISPLAY1", "BEL_PC_DISPLAY2", "BEL_COLOR", "BEL_SOUND"})
        vSources.append({vField, zrFind(aExcel, vField, true)});
    if (FMapColumns) {
        for (const char *vField : {"MAP_ZRID", "BEL_LEFT", "BEL_TOP"})
            vSources.append({vField, zrFind(aExcel, vField, false)});
    }
    const std::optional<ZRExcelColumn> vTypeColumn = zrFind(aExcel, "BEL_TYPESTR", false);

    // Every row is read and checked before the first one is touched: a bad cell leaves the
    // list as it was, and the message names the cell.
    using ZRValues = QList<std::pair<const char *, QVariant>>;
    QList<ZRValues> vSheetRows;
    QHash<QString, int> vSeen; // bell -> sheet row
    QStringList vDuplicates;
    aExcel.xlsFirst();
    while (!aExcel.xlsEof()) {
        const int vSheetRow = aExcel.xlsRowIndex();
        const auto vFail = [&](const char *aField, int aColumn, const QString &aError) {
            return ZRError(
                ZRBellCheck::zrCellMessage(vSheetRow, ZRBellCheck::zrColumnLetter(aColumn), zrCaption(aField), aError));
        };
        ZRValues vValues;
        for (const ZRSource &vSource : vSources) {
            QVariant vValue;
            if (!vSource.Column) {
                vValue = qstrcmp(vSource.Field, "BEL_SEND") == 0   ? QVariant(QStringLiteral("X"))
                         : qstrcmp(vSource.Field, "MAP_ZRID") == 0 ? QVariant(qint64(0))
                                                                   : QVariant(0.0);
            } else {
                // Only the number columns read a number: the rest are texts whatever they show.
                const bool vNumeric = qstrcmp(vSource.Field, "MAP_ZRID") == 0 ||
                                      qstrcmp(vSource.Field, "BEL_LEFT") == 0 || qstrcmp(vSource.Field, "BEL_TOP") == 0;
                const ZRBellCheck::ZRChecked vChecked =
                    ZRBellCheck::zrCheck(QLatin1String(vSource.Field), vSource.Column->AsString(),
                                         vNumeric ? vSource.Column->zrNumber() : std::nullopt);
                if (!vChecked.Error.isEmpty())
                    throw vFail(vSource.Field, vSource.Column->zrColumnIndex(), vChecked.Error);
                vValue = vChecked.Value;
            }
            vValues.append({vSource.Field, vValue});
        }
        const QString vChip = vValues.at(0).second.toString();
        const QString vKey = vValues.at(1).second.toString();
        QString vKey16;
        try {
            vKey16 = GetZRValue(FKeyList, vKey);
        } catch (const ZRError &vError) {
            throw vFail("BEL_KEY", vSources.at(1).Column->zrColumnIndex(), vError.message());
        }
        vValues.append({"BEL_KEY16", vKey16});
        if (vTypeColumn) {
            const QString vTypeText = vTypeColumn->AsString();
            // The export writes "Repeater" for a repeater: it must come back as one.
            const QString vType = ZRBellColumns::zrTypeOf(vTypeText);
            if (vType.isEmpty())
                throw vFail("BEL_TYPESTR", vTypeColumn->zrColumnIndex(),
                            QStringLiteral("Unknown Bell Type \"%1\"").arg(vTypeText));
            vValues.append({"BEL_TYPESTR", vTypeText});
            vValues.append({"BEL_TYPE", vType});
        } else {
            const ZRLearnedKey vLearned = func_GetLearnedKey(vKey16, vKey);
            vValues.append({"BEL_TYPESTR", vLearned.BEL_TYPESTR});
            vValues.append({"BEL_TYPE", vLearned.BEL_TYPE});
            vValues.append({"BEL_PAIRCODE", vLearned.BEL_PAIRCODE.value_or(QString(QLatin1String("")))});
        }
        const QString vBell = zrBellKey(vChip, vKey16);
        if (const auto vEarlier = vSeen.constFind(vBell); vEarlier != vSeen.constEnd())
            vDuplicates
                << QStringLiteral("rows %1 and %2 (chip %3, key %4)").arg(*vEarlier).arg(vSheetRow).arg(vChip, vKey);
        else
            vSeen.insert(vBell, vSheetRow);
        vSheetRows << vValues;
        aExcel.xlsNext();
    }
    if (!vDuplicates.isEmpty()) {
        const int cShown = 5;
        QString vText = QStringLiteral("The sheet holds the same bell twice: ") +
                        vDuplicates.mid(0, cShown).join(QStringLiteral(", "));
        if (vDuplicates.size() > cShown)
            vText += QStringLiteral(" and %1 more").arg(vDuplicates.size() - cShown);
        throw ZRError(vText);
    }

    // The bells by chip and key code, kept up to date here: a sheet of many rows must not scan
    // the whole list for every one of them.
    QHash<QString, int> vRows;
    for (int vRow = 0; vRow < FBells.rowCount(); ++vRow)
        vRows.insert(zrBellKey(FBells.zrValue(vRow, QStringLiteral("BEL_CHIP")).toString().trimmed(),
                               FBells.zrValue(vRow, QStringLiteral("BEL_KEY16")).toString().trimmed()),
                     vRow);
    int vDone = 0;
    for (const ZRValues &vValues : std::as_const(vSheetRows)) {
        QString vChip, vKey16;
        for (const auto &[vField, vValue] : vValues) {
            if (qstrcmp(vField, "BEL_CHIP") == 0)
                vChip = vValue.toString();
            else if (qstrcmp(vField, "BEL_KEY16") == 0)
                vKey16 = vValue.toString();
        }
        int vRow = vRows.value(zrBellKey(vChip, vKey16), -1);
        if (vRow < 0) {
            vRow = ZRBellRows::zrAppend(FBells, FNextId());
            vRows.insert(zrBellKey(vChip, vKey16), vRow);
        }
        for (const auto &[vField, vValue] : vValues)
            FBells.zrSetValue(vRow, QLatin1String(vField), vValue);
        ++vDone;
        if (aProgress && !aProgress(vDone, int(vSheetRows.size())))
            break;
    }
    return vDone;
}
