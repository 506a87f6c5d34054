#pragma once

#include "sheet/ZRSheet.h"

#include <QString>
#include <functional>

// Told how far a long read has come (0 to 100); a screen keeps painting from here.
using ZRSheetProgress = std::function<void(int aPercent)>;

// The first sheet of an .xls, .xlsx, .ods or .csv (UTF-8, comma or semicolon) file, told apart
// by its content, whatever its name. Formulas give the value last calculated. A file no reader
// can open raises an error naming the file and the cause.
ZRSheet zrReadSheet(const QString &aFileName, const ZRSheetProgress &aProgress = {});

// The message of a spreadsheet file that cannot be read or written.
QString zrSheetFileError(const QString &aVerb, const QString &aFileName, const QString &aCause);
