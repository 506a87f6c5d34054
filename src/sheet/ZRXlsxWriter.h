#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Office Open XML workbooks (.xlsx) for lists that outgrow the .xls limits or go to programs
// that prefer them: one sheet, the captions as a bold header row, then the rows, each value
// text (QString) or a number.
namespace ZRXlsxWriter {

// The numbers in the columns of aColumnFormats (from 0) show in that number format. Raises an
// error naming the file and the cause.
void zrWriteXlsxTable(const QString &aFileName, const QStringList &aCaptions, const QList<QVariantList> &aRows,
                      const QString &aSheetName = QStringLiteral("Sheet1"),
                      const QHash<int, QString> &aColumnFormats = {});

} // namespace ZRXlsxWriter
