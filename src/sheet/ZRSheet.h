#pragma once

#include <QHash>
#include <QList>
#include <QVariant>

// Bounds that keep a crafted file from exhausting memory; a file beyond them is refused.
namespace ZRSheetLimits {
inline constexpr int zrMaxRows = 1048576; // the largest sheet a spreadsheet program makes
inline constexpr int zrMaxColumns = 16384;
inline constexpr qint64 zrMaxCells = 5000000;
// Text as it is expanded from the file (repeats, spacing elements, shared strings): per cell as
// much as a spreadsheet program holds, and for the whole sheet, each cell counted once per place.
inline constexpr qint64 zrMaxCellChars = 32767;
inline constexpr qint64 zrMaxTextChars = 32ll * 1024 * 1024;
// What one part of a zipped workbook, or a whole text file, may hold once unpacked.
inline constexpr qint64 zrMaxPartBytes = 256ll * 1024 * 1024;
} // namespace ZRSheetLimits

// The cells of one sheet, held sparsely: a cell is empty (invalid QVariant), text (QString),
// a number (double) or a truth value (bool). Rows and columns count from 0 here.
class ZRSheet
{
public:
    // Rows and columns up to the last non-empty cell.
    int zrRowCount() const { return FRowCount; }
    int zrColumnCount() const { return FColumnCount; }
    qint64 zrCellCount() const { return FCellCount; }
    qint64 zrTextChars() const { return FTextChars; }

    QVariant zrCell(int aRow, int aColumn) const;
    // The cell as text: numbers without trailing zeros, truth values as "True"/"False".
    QString zrText(int aRow, int aColumn) const;
    // An empty value clears the cell; beyond the limits raises the sheet's limit error.
    void zrSetCell(int aRow, int aColumn, const QVariant &aValue);

    static QString zrValueText(const QVariant &aValue);

    // What the sheet shows for a cell, where the file says (a number formatted 000000 shows
    // 001234); else zrText. Readers record a shown text only where it differs.
    QString zrShownText(int aRow, int aColumn) const;
    void zrSetShownText(int aRow, int aColumn, const QString &aText);
    // The decimal separator of the texts in the sheet, where the file says (a CSV separated by
    // semicolons is written with decimal commas); "." otherwise.
    QChar zrDecimalSeparator() const { return FDecimalSeparator; }
    void zrSetDecimalSeparator(QChar aSeparator) { FDecimalSeparator = aSeparator; }

private:
    struct ZRCell
    {
        int Column;
        QVariant Value;
    };
    using ZRRow = QList<ZRCell>;

    void zrRecount();

    QList<ZRRow> FRows;
    int FRowCount = 0;
    int FColumnCount = 0;
    qint64 FCellCount = 0;
    qint64 FTextChars = 0;
    QHash<quint64, QString> FShown;
    QChar FDecimalSeparator = QLatin1Char('.');
};

// Text a reader puts together from pieces of a file, held to the per-cell limit as it grows.
class ZRCellText
{
public:
    void zrAppend(QStringView aText);
    void zrAppend(QChar aChar, qint64 aCount = 1);
    const QString &zrText() const { return FText; }
    qint64 zrSize() const { return FText.size(); }

    // Raises the sheet's limit error when a cell would hold aSize characters.
    static void zrCheckSize(qint64 aSize);

private:
    QString FText;
};
