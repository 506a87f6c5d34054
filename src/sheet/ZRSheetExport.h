#pragma once

#include <QDateTime>
#include <QString>

// Where exported lists go: the station's file/ folder, named after the grid and the time.
namespace ZRSheetExport {

// "file/" + the grid's name from just after its first "grd_" + "_" + "yymmddhhmmss" + ".xls",
// under the station folder, which is created when missing. Two exports of one grid in the same
// second name the same file.
QString zrExportFileName(const QString &aGridName, const QDateTime &aNow);

} // namespace ZRSheetExport
