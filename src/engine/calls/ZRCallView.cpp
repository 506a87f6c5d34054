#include "engine/calls/ZRCallView.h"

#include <QSet>

#include <algorithm>

ZRCallList::ZRCallList(ZRResultSet aRows)
    : FRows(std::move(aRows))
    , FCalls(ZRCallRow::zrRowsOf(FRows))
{
}

void ZRCallList::zrReplace(const ZRCallList &aChanged, const QList<qint64> &aCAL_ZRIDs,
                           const std::function<bool(const ZRCallRow &, const ZRCallRow &)> &aBefore)
{
    if (FRows.Fields.isEmpty())
        FRows.Fields = aChanged.FRows.Fields;
    const QSet<qint64> vGone(aCAL_ZRIDs.cbegin(), aCAL_ZRIDs.cend());
    for (qsizetype i = FCalls.size() - 1; i >= 0; --i) {
        if (vGone.contains(FCalls.at(i).CAL_ZRID)) {
            FCalls.removeAt(i);
            FRows.Rows.removeAt(i);
        }
    }
    for (qsizetype i = 0; i < aChanged.FCalls.size(); ++i) {
        const ZRCallRow &vCall = aChanged.FCalls.at(i);
        const auto vAt = std::upper_bound(FCalls.cbegin(), FCalls.cend(), vCall, aBefore);
        const qsizetype vRow = vAt - FCalls.cbegin();
        FCalls.insert(vRow, vCall);
        FRows.Rows.insert(vRow, aChanged.FRows.Rows.at(i));
    }
}

int ZRCallList::zrIndexOf(const QString &aBellChip, const QString &aBellKey16) const
{
    // One look per press: comparing the rows in place costs less than a hash of every key made
    // again whenever a row moves.
    const QString vChip = aBellChip.trimmed();
    const QString vKey16 = aBellKey16.trimmed();
    for (int i = 0; i < FCalls.size(); ++i) {
        if (FCalls.at(i).CAL_BELL_CHIP == vChip && FCalls.at(i).CAL_BELL_KEY16 == vKey16)
            return i;
    }
    return -1;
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
    return aRow < 0 || aRow >= zrCount() ? 0 : FCalls.at(aRow).CAL_ZRID;
}
