#include "sheet/ZRSheet.h"

#include "common/ZRException.h"

#include <algorithm>

namespace {

bool zrIsEmpty(const QVariant &aValue)
{
    return !aValue.isValid() || aValue.isNull() ||
           (aValue.typeId() == QMetaType::QString && aValue.toString().isEmpty());
}

qint64 zrTextSize(const QVariant &aValue)
{
    return aValue.typeId() == QMetaType::QString ? aValue.toString().size() : 0;
}

} // namespace

QVariant ZRSheet::zrCell(int aRow, int aColumn) const
{
    if (aRow < 0 || aRow >= FRows.size())
        return QVariant();
    const ZRRow &vRow = FRows.at(aRow);
    const auto vIt = std::lower_bound(vRow.begin(), vRow.end(), aColumn,
                                      [](const ZRCell &aCell, int aCol) { return aCell.Column < aCol; });
    return vIt != vRow.end() && vIt->Column == aColumn ? vIt->Value : QVariant();
}

QString ZRSheet::zrText(int aRow, int aColumn) const
{
    return zrValueText(zrCell(aRow, aColumn));
}

QString ZRSheet::zrValueText(const QVariant &aValue)
{
    switch (aValue.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // 15 significant digits: what a spreadsheet program shows for a stored double.
        return QString::number(aValue.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return aValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return aValue.isValid() && !aValue.isNull() ? aValue.toString() : QString();
    }
}

void ZRSheet::zrSetCell(int aRow, int aColumn, const QVariant &aValue)
{
    if (aRow < 0 || aColumn < 0 || aRow >= ZRSheetLimits::zrMaxRows || aColumn >= ZRSheetLimits::zrMaxColumns)
        throw ZRError(QStringLiteral("the sheet is larger than %1 rows by %2 columns")
                          .arg(ZRSheetLimits::zrMaxRows)
                          .arg(ZRSheetLimits::zrMaxColumns));
    const bool vEmpty = zrIsEmpty(aValue);
    if (vEmpty && aRow >= FRows.size())
        return;
    if (aRow >= FRows.size())
        FRows.resize(aRow + 1);
    ZRRow &vRow = FRows[aRow];
    auto vIt = std::lower_bound(vRow.begin(), vRow.end(), aColumn,
                                [](const ZRCell &aCell, int aCol) { return aCell.Column < aCol; });
    const bool vFound = vIt != vRow.end() && vIt->Column == aColumn;
    const qint64 vOldText = vFound ? zrTextSize(vIt->Value) : 0;
    if (vEmpty) {
        if (vFound) {
            vRow.erase(vIt);
            --FCellCount;
            FTextChars -= vOldText;
            zrRecount();
        }
        return;
    }
    const qint64 vNewText = zrTextSize(aValue);
    ZRCellText::zrCheckSize(vNewText);
    if (FTextChars - vOldText + vNewText > ZRSheetLimits::zrMaxTextChars)
        throw ZRError(
            QStringLiteral("the sheet holds more than %1 characters of text").arg(ZRSheetLimits::zrMaxTextChars));
    if (vFound) {
        vIt->Value = aValue;
        FTextChars += vNewText - vOldText;
        return;
    }
    if (FCellCount >= ZRSheetLimits::zrMaxCells)
        throw ZRError(QStringLiteral("the sheet holds more than %1 cells").arg(ZRSheetLimits::zrMaxCells));
    vRow.insert(vIt, ZRCell{aColumn, aValue});
    ++FCellCount;
    FTextChars += vNewText;
    FRowCount = std::max(FRowCount, aRow + 1);
    FColumnCount = std::max(FColumnCount, aColumn + 1);
}

void ZRSheet::zrRecount()
{
    while (!FRows.isEmpty() && FRows.constLast().isEmpty())
        FRows.removeLast();
    FRowCount = int(FRows.size());
    FColumnCount = 0;
    for (const ZRRow &vRow : FRows) {
        if (!vRow.isEmpty())
            FColumnCount = std::max(FColumnCount, vRow.constLast().Column + 1);
    }
}

void ZRCellText::zrCheckSize(qint64 aSize)
{
    if (aSize > ZRSheetLimits::zrMaxCellChars)
        throw ZRError(QStringLiteral("a cell holds more than %1 characters").arg(ZRSheetLimits::zrMaxCellChars));
}

void ZRCellText::zrAppend(QStringView aText)
{
    zrCheckSize(FText.size() + aText.size());
    FText += aText;
}

void ZRCellText::zrAppend(QChar aChar, qint64 aCount)
{
    zrCheckSize(FText.size() + aCount);
    FText += QString(aCount, aChar);
}
