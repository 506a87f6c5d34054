#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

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

// One BIFF record, and a BIFF8 workbook stream of a globals part (aGlobals records between its
// start and the sheet's entry) and one worksheet of aSheet records; aSheetAt moves the entry's
// offset (a lie about where the sheet is).
QByteArray zrBiffRecord(quint16 aType, const QByteArray &aPayload);
QByteArray zrBiffWorkbook(const QByteArray &aGlobals, const QByteArray &aSheet, qint64 aSheetAt = -1);

// Hostile files, each small on disk: text that grows when it is expanded, tables that lie
// about their size, BIFF records that lie about their lengths. Write makes the file (an .xls
// through aWriteOle2, so that these fixtures need no reader); Cause is what the refusal says,
// empty where the file may also read as a sheet.
struct ZRCraftedFile
{
    QString Name;
    QString Cause;
    std::function<void(const QString &aFileName)> Write;
};
using ZRWriteOle2 = std::function<void(const QString &aFileName, const QString &aStream, const QByteArray &aBytes)>;
QList<ZRCraftedFile> zrCraftedFiles(const ZRWriteOle2 &aWriteOle2);

} // namespace ZRSheetFixtures
