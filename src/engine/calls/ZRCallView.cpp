#include "engine/calls/ZRCallView.h"

ZRCallList::ZRCallList(ZRResultSet aRows)
    : FRows(std::move(aRows))
{
}

QVariant ZRCallList::zrValue(int aRow, const QString &aField) const
{
    const int vIndex = FRows.zrFieldIndex(aField);
    if (vIndex < 0 || aRow < 0 || aRow >= zrCount())
        return QVariant();
    return FRows.Rows.at(aRow).at(vIndex);
}

QString ZRCallList::zrText(int aRow, const QString &aField) const
{
    return zrValue(aRow, aField).toString().trimmed();
}

qint64 ZRCallList::zrCAL_ZRID(int aRow) const
{
    return zrValue(aRow, QStringLiteral("CAL_ZRID")).toLongLong();
}
