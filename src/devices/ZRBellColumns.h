#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The columns of the bell grid in their order: field, caption, width in characters (0: by the
// grid's own rule), the longest text the column's editor takes (0: no text editor), and whether
// a person may edit it there. The export writes the captions; the import reads them back.
struct ZRBellColumn
{
    QString Field;
    QString Caption;
    int Characters = 0;
    int MaxLength = 0;
    bool Editable = false;
};

namespace ZRBellColumns {

// Computed per row, not stored.
inline const QString cDeviceType = QStringLiteral("DEVICE TYPE");
inline const QString cDeviceStatus = QStringLiteral("ICALC_DEVICE_STATUS");

const QList<ZRBellColumn> &zrColumns();
// The column's place in zrColumns(), -1 when there is none.
int zrIndexOf(const QString &aField);
const ZRBellColumn &zrColumn(const QString &aField);

// The bells query of the screen: every T_BELL column, MAP_NAME, BEL_TYPESTR and the sort keys.
const QString &zrBellSQL();

// The type list of the "TYPE" editor, in BEL_TYPE order from "1".
const QStringList &zrTypeTexts();
// BEL_TYPESTR of a BEL_TYPE ("0" "Repeater" ... "5" "TotalCancel"); empty for another value.
QString zrTypeText(const QString &aBEL_TYPE);
// BEL_TYPE of a type text, "Repeater" included; empty for another text.
QString zrTypeOf(const QString &aBEL_TYPESTR);
// The "DEVICE TYPE" text of a BEL_TYPE.
QString zrDeviceTypeText(const QString &aBEL_TYPE);

// The fields the search box offers: "ALL" and one entry per field.
QStringList zrSearchSections();
QStringList zrSearchFields(const QString &aSection);

} // namespace ZRBellColumns
