#include "engine/calls/ZRCallView.h"

#include <algorithm>
#include <vector>

namespace {
QString zrBellKey(const QString &aBellChip, const QString &aBellKey16)
{
    return aBellChip + QLatin1Char('/') + aBellKey16;
}
} // namespace

ZRCallList::ZRCallList(ZRResultSet aRows)
    : FRows(std::move(aRows))
    , FCalls(ZRCallRow::zrRowsOf(FRows))
{
    zrIndex();
}

void ZRCallList::zrIndex()
{
    FByBellKey.clear();
    FByBellKey.reserve(FCalls.size());
    // From the last row up, so that a key keeps the first of its rows in the view's order.
    for (int i = int(FCalls.size()) - 1; i >= 0; --i)
        FByBellKey.insert(zrBellKey(FCalls.at(i).CAL_BELL_CHIP, FCalls.at(i).CAL_BELL_KEY16), i);
}

ZRCallList ZRCallList::zrWith(const ZRCallList &aChanged, const QList<qint64> &aCAL_ZRIDs,
                              const std::function<bool(const ZRCallRow &, const ZRCallRow &)> &aBefore) const
{
    // Positions into the two lists: the kept rows of this one, then every row of aChanged.
    std::vector<std::pair<const ZRCallList *, int>> vOrder;
    vOrder.reserve(size_t(FCalls.size() + aChanged.FCalls.size()));
    for (int i = 0; i < FCalls.size(); ++i) {
        if (!aCAL_ZRIDs.contains(FCalls.at(i).CAL_ZRID))
            vOrder.emplace_back(this, i);
    }
    for (int i = 0; i < aChanged.FCalls.size(); ++i)
        vOrder.emplace_back(&aChanged, i);
    std::stable_sort(vOrder.begin(), vOrder.end(), [&aBefore](const auto &aLeft, const auto &aRight) {
        return aBefore(aLeft.first->FCalls.at(aLeft.second), aRight.first->FCalls.at(aRight.second));
    });
    ZRCallList vList;
    vList.FRows.Fields = FRows.Fields.isEmpty() ? aChanged.FRows.Fields : FRows.Fields;
    vList.FRows.Rows.reserve(qsizetype(vOrder.size()));
    vList.FCalls.reserve(qsizetype(vOrder.size()));
    for (const auto &[vFrom, vRow] : vOrder) {
        vList.FRows.Rows << vFrom->FRows.Rows.at(vRow);
        vList.FCalls << vFrom->FCalls.at(vRow);
    }
    vList.zrIndex();
    return vList;
}

int ZRCallList::zrIndexOf(const QString &aBellChip, const QString &aBellKey16) const
{
    return FByBellKey.value(zrBellKey(aBellChip.trimmed(), aBellKey16.trimmed()), -1);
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
