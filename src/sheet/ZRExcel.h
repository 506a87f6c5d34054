#pragma once

#include "sheet/ZRSheet.h"
#include "sheet/ZRSheetReader.h"

#include <QString>
#include <optional>

class ZRExcel;

// One column of a loaded sheet, read at the owner's current row. Rows and columns count from 1.
class ZRExcelColumn
{
public:
    ZRExcelColumn(const ZRExcel &aOwner, int aColumnIndex)
        : FOwner(&aOwner)
        , FColumnIndex(aColumnIndex)
    {
    }

    int zrColumnIndex() const { return FColumnIndex; }

    // The cell's text as the sheet shows it, trimmed.
    QString AsString() const;
    // The cell's number: a number cell's value, or its text read in the sheet's locale
    // ("1,024" is 1024, "0,5" a half); nullopt for an empty cell or a text that is no number.
    std::optional<double> zrNumber() const;
    // zrNumber as a whole number or a float; what does not convert gives 0.
    qint64 AsInteger() const;
    double AsFloat() const;
    // "Y" for "True" or "Y", otherwise "N".
    QString AsYorN() const;

private:
    const ZRExcel *FOwner;
    int FColumnIndex;
};

// A workbook read from a file (or a new one to fill), its first sheet walked row by row and read
// by header names; stands in for driving a spreadsheet program, so it needs no desktop.
class ZRExcel
{
public:
    // A new empty workbook; header and data start row 1.
    ZRExcel();
    explicit ZRExcel(const QString &aSheetName);
    ZRExcel(int aHeaderRowIndex, int aDataStartRowIndex);

    // Reads the file's first sheet (.xls, .xlsx, .ods or .csv, told apart by content).
    void xlsLoadFromFile(const QString &aFileName, const ZRSheetProgress &aProgress = {});
    // Takes a sheet read elsewhere (another thread) as if it came from a file.
    void xlsLoadSheet(ZRSheet aSheet);
    // Starts again with an empty sheet.
    void xlsNewSheet();
    // Writes the sheet as .xls; the rows up to the header row are bold.
    void xlsSaveToFile(const QString &aFileName) const;

    void xlsFirst();
    void xlsNext();
    void xlsPrior();

    // The first column whose header text is aColumnName, case included (blanks around the header
    // text are not part of it). None: "No Column By Name: " + name when aCheckExist, else nothing.
    std::optional<ZRExcelColumn> xlsFieldByName(const QString &aColumnName, bool aCheckExist) const;

    int xlsRecordCount() const { return FXLSRowCount - 1; }
    int xlsFieldCount() const { return FXLSColCount; }
    bool xlsEof() const { return FXLSRowIndex > FXLSRowCount; }
    int xlsRowIndex() const { return FXLSRowIndex; }
    int xlsColIndex() const { return FXLSColIndex; }
    bool zrLoadSuccess() const { return FLoadSuccess; }

    QString GetStringValue(int aRow, int aColumn) const;
    std::optional<double> zrNumberValue(int aRow, int aColumn) const;
    double GetFloatValue(int aRow, int aColumn) const;
    qint64 GetIntegerValue(int aRow, int aColumn) const;
    void SetStringValue(int aRow, int aColumn, const QString &aValue);
    void SetFloatValue(int aRow, int aColumn, double aValue);
    void SetIntegerValue(int aRow, int aColumn, qint64 aValue);

private:
    void zrCheckLoaded() const;
    void zrSetCell(int aRow, int aColumn, const QVariant &aValue);

    ZRSheet FSheet;
    QString FSheetName = QStringLiteral("Sheet1");
    bool FLoadSuccess = false;
    int FXLSRowCount = 0;
    int FXLSColCount = 0;
    int FXLSRowIndex = 0;
    int FXLSColIndex = 0;
    int FHeaderRowIndex = 1;
    int FDataStartRowIndex = 1;
};
