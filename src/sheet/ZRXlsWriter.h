#pragma once

#include "sheet/ZRSheet.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Excel 97-2003 workbooks (.xls): one sheet of BIFF8 records in an OLE2 container. Cells are
// text, numbers or truth values; the file has at most 65536 rows and 256 columns.
namespace ZRXlsWriter {

// Writes aSheet; the first aBoldRows rows are bold; the numbers below them in the columns of
// aColumnFormats (from 0) show in that number format ("[h]:mm:ss" for a duration in days).
// Raises an error naming the file and cause.
void zrWriteXls(const QString &aFileName, const ZRSheet &aSheet, const QString &aSheetName, int aBoldRows = 0,
                const QHash<int, QString> &aColumnFormats = {});

// The form for exporting a list: the captions as a bold header row, then the rows, each value
// text (QString) or a number.
void zrWriteXlsTable(const QString &aFileName, const QStringList &aCaptions, const QList<QVariantList> &aRows,
                     const QString &aSheetName = QStringLiteral("Sheet1"),
                     const QHash<int, QString> &aColumnFormats = {});

// The .xls bytes of the workbook stream, for tests that look at the records.
QByteArray zrWorkbookStream(const ZRSheet &aSheet, const QString &aSheetName, int aBoldRows = 0,
                            const QHash<int, QString> &aColumnFormats = {});

} // namespace ZRXlsWriter
