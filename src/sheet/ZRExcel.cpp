#include "sheet/ZRExcel.h"

#include "common/ZRException.h"
#include "sheet/ZRSheetShown.h"
#include "sheet/ZRXlsWriter.h"

#include <cmath>

QString ZRExcelColumn::AsString() const
{
    return FOwner->GetStringValue(FOwner->xlsRowIndex(), FColumnIndex).trimmed();
}

std::optional<double> ZRExcelColumn::zrNumber() const
{
    return FOwner->zrNumberValue(FOwner->xlsRowIndex(), FColumnIndex);
}

qint64 ZRExcelColumn::AsInteger() const
{
    const std::optional<double> vValue = zrNumber();
    return vValue && std::floor(*vValue) == *vValue && std::abs(*vValue) < 9.0e15 ? qint64(*vValue) : 0;
}

double ZRExcelColumn::AsFloat() const
{
    return zrNumber().value_or(0);
}

QString ZRExcelColumn::AsYorN() const
{
    const QString vText = AsString();
    return vText == QLatin1StringView("True") || vText == QLatin1StringView("Y") ? QStringLiteral("Y")
                                                                                 : QStringLiteral("N");
}

ZRExcel::ZRExcel()
    : FLoadSuccess(true)
{
}

ZRExcel::ZRExcel(const QString &aSheetName)
    : FSheetName(aSheetName)
    , FLoadSuccess(true)
{
}

ZRExcel::ZRExcel(int aHeaderRowIndex, int aDataStartRowIndex)
    : FXLSRowIndex(aDataStartRowIndex)
    , FHeaderRowIndex(aHeaderRowIndex)
    , FDataStartRowIndex(aDataStartRowIndex)
{
}

void ZRExcel::xlsLoadFromFile(const QString &aFileName, const ZRSheetProgress &aProgress)
{
    xlsLoadSheet(zrReadSheet(aFileName, aProgress));
}

void ZRExcel::xlsLoadSheet(ZRSheet aSheet)
{
    FSheet = std::move(aSheet);
    FLoadSuccess = true;
    FXLSRowCount = FSheet.zrRowCount();
    FXLSColCount = FSheet.zrColumnCount();
}

void ZRExcel::xlsNewSheet()
{
    FSheet = ZRSheet();
    FLoadSuccess = true;
    FXLSRowCount = 0;
    FXLSColCount = 0;
}

void ZRExcel::xlsSaveToFile(const QString &aFileName) const
{
    ZRXlsWriter::zrWriteXls(aFileName, FSheet, FSheetName, FHeaderRowIndex);
}

void ZRExcel::zrCheckLoaded() const
{
    if (!FLoadSuccess)
        throw ZRError(QStringLiteral("No Sheet"));
}

void ZRExcel::xlsFirst()
{
    zrCheckLoaded();
    FXLSRowIndex = FDataStartRowIndex;
}

void ZRExcel::xlsNext()
{
    zrCheckLoaded();
    FXLSRowIndex = qMin(FXLSRowIndex + 1, FXLSRowCount + 1);
}

void ZRExcel::xlsPrior()
{
    zrCheckLoaded();
    FXLSRowIndex = qMax(FXLSRowIndex - 1, FDataStartRowIndex);
}

std::optional<ZRExcelColumn> ZRExcel::xlsFieldByName(const QString &aColumnName, bool aCheckExist) const
{
    for (int vColumn = 1; vColumn <= FXLSColCount; ++vColumn) {
        // Blanks a sheet keeps after a header are invisible to the person who typed it.
        if (GetStringValue(FHeaderRowIndex, vColumn).trimmed() == aColumnName)
            return ZRExcelColumn(*this, vColumn);
    }
    if (aCheckExist)
        throw ZRError(QStringLiteral("No Column By Name: ") + aColumnName);
    return std::nullopt;
}

QString ZRExcel::GetStringValue(int aRow, int aColumn) const
{
    // What the person saw in the cell: a chip 001234 typed as a number formatted 000000.
    return FSheet.zrShownText(aRow - 1, aColumn - 1);
}

std::optional<double> ZRExcel::zrNumberValue(int aRow, int aColumn) const
{
    const QVariant vValue = FSheet.zrCell(aRow - 1, aColumn - 1);
    if (vValue.typeId() == QMetaType::Double)
        return vValue.toDouble();
    return ZRSheetShown::zrParseNumber(FSheet.zrText(aRow - 1, aColumn - 1), FSheet.zrDecimalSeparator());
}

double ZRExcel::GetFloatValue(int aRow, int aColumn) const
{
    return zrNumberValue(aRow, aColumn).value_or(0);
}

qint64 ZRExcel::GetIntegerValue(int aRow, int aColumn) const
{
    return qRound64(GetFloatValue(aRow, aColumn));
}

void ZRExcel::zrSetCell(int aRow, int aColumn, const QVariant &aValue)
{
    zrCheckLoaded();
    FSheet.zrSetCell(aRow - 1, aColumn - 1, aValue);
    FXLSRowCount = FSheet.zrRowCount();
    FXLSColCount = FSheet.zrColumnCount();
}

void ZRExcel::SetStringValue(int aRow, int aColumn, const QString &aValue)
{
    zrSetCell(aRow, aColumn, aValue);
}

void ZRExcel::SetFloatValue(int aRow, int aColumn, double aValue)
{
    zrSetCell(aRow, aColumn, aValue);
}

void ZRExcel::SetIntegerValue(int aRow, int aColumn, qint64 aValue)
{
    zrSetCell(aRow, aColumn, double(aValue));
}
