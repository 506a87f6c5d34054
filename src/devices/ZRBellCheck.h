#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// What a bell field may hold, checked before anything reaches the bells list or the database:
// a chip id that never matches a frame, or a position off the map, is refused with its reason.
namespace ZRBellCheck {

struct ZRChecked
{
    QVariant Value; // what the field stores
    QString Error;  // why the text does not fit the field; empty when it does
};

// The value of aField from the text a person typed or a sheet showed, with its number where
// the cell held one or the text reads as one (nullopt otherwise). Texts are trimmed; chip ids
// and the "O"/"X" flags are upper-cased; an empty map index or position is 0.
ZRChecked zrCheck(const QString &aField, const QString &aText, std::optional<double> aNumber);

// "Row 5, column D \"CHIP ID\": " + aError (aColumnLetter empty: no letter).
QString zrCellMessage(int aRow, const QString &aColumnLetter, const QString &aCaption, const QString &aError);
// "A", "B", ... "AA" for the column numbered from 1.
QString zrColumnLetter(int aColumn);

} // namespace ZRBellCheck
