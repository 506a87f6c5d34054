#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Spreadsheet files for the tests: tables written as Gnumeric XML and turned into every format by
// ssconvert, zip archives made by hand, and the CSV that ssconvert makes of a file.
namespace ZRSheetFixtures {

struct ZRFixtureCell
{
    ZRFixtureCell(int aRow, int aColumn, QVariant aValue, QString aFormat = {})
        : Row(aRow)
        , Column(aColumn)
        , Value(std::move(aValue))
        , Format(std::move(aFormat))
    {
    }

    int Row;
    int Column;
    QVariant Value; // QString, double, bool, or a QString starting with "=" for a formula
    QString Format; // the number format code the cell is shown with, "" for General
};

// Writes the cells as a one-sheet Gnumeric workbook; aMerges are ranges like "A1:B1".
void zrWriteGnumeric(const QString &aFileName, const QList<ZRFixtureCell> &aCells, const QStringList &aMerges = {});
// Runs ssconvert; true when it made the file.
bool zrConvert(const QString &aFrom, const QString &aTo);

struct ZRZipEntry
{
    QString Name;
    QByteArray Bytes;
};
// A zip archive of the entries; aPassword encrypts every entry with it.
void zrWriteZip(const QString &aFileName, const QList<ZRZipEntry> &aEntries, const QByteArray &aPassword = {});
// A zip whose aName unpacks to aBytes blanks, made without holding them in memory.
void zrWriteZipBomb(const QString &aFileName, const QString &aName, qint64 aBytes);

// The parts of a minimal .xlsx around a sheet's <sheetData> contents.
QList<ZRZipEntry> zrXlsxParts(const QString &aSheetData, const QString &aSharedStrings = {});
// The parts of a minimal .ods around a table's rows.
QList<ZRZipEntry> zrOdsParts(const QString &aTableRows);

} // namespace ZRSheetFixtures
