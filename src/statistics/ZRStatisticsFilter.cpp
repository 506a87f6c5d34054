#include "statistics/ZRStatisticsFilter.h"

#include "statistics/ZRStatisticsModel.h"

ZRStatisticsFilter::ZRStatisticsFilter(ZRStatisticsModel &aModel, QObject *aParent)
    : ZRKeywordFilter(aParent)
    , FModel(aModel)
{
    setSourceModel(&aModel);
}

void ZRStatisticsFilter::zrApply(const ZRStatisticsSelection &aSelection)
{
    FSelection = aSelection;
    zrSetFilter(aSelection.Keyword, {ZRStatisticsModel::zrFieldName(ZRStatisticsModel::cICALC_DISPLAY),
                                     ZRStatisticsModel::zrFieldName(ZRStatisticsModel::cCAL_COMPLETE_MEMO)});
    invalidateFilter();
}

QList<const ZRStatisticsRow *> ZRStatisticsFilter::zrPassingRows() const
{
    QList<const ZRStatisticsRow *> vRows;
    vRows.reserve(rowCount());
    for (int i = 0; i < rowCount(); ++i)
        vRows.append(&FModel.zrRow(mapToSource(index(i, 0)).row()));
    return vRows;
}

bool ZRStatisticsFilter::filterAcceptsRow(int aSourceRow, const QModelIndex &aSourceParent) const
{
    return ZRStatisticsRows::zrPassesMethod(FModel.zrRow(aSourceRow), FSelection) &&
           ZRKeywordFilter::filterAcceptsRow(aSourceRow, aSourceParent);
}
