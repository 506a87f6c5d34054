#pragma once

#include <QChar>
#include <QString>
#include <optional>

// What a spreadsheet shows rather than what it stores: numbers through their format code, and
// number texts written in the sheet's locale.
namespace ZRSheetShown {

// aValue as the format code shows it ("000000" shows 1234 as "001234", "0.00" as "1234.00",
// "#,##0" as "1,234"); nullopt for a code these rules do not cover (General, dates, text),
// where the value's own text stands.
std::optional<QString> zrFormatNumber(double aValue, const QString &aFormatCode);

// The number a text means: in the convention of aDecimalSeparator first ("," takes "." as
// thousands separator and the other way round), else in the other one where the text only
// reads there ("0,5" is a half, "1.000.000" a million, whatever the sheet's locale); blanks
// inside are thousands separators. nullopt for a text that is no number.
std::optional<double> zrParseNumber(const QString &aText, QChar aDecimalSeparator = QLatin1Char('.'));

} // namespace ZRSheetShown
