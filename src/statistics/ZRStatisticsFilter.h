#pragma once

#include "statistics/ZRStatisticsSelection.h"
#include "store/ZRKeywordFilter.h"

class ZRStatisticsModel;
struct ZRStatisticsRow;

// The grid's filter: the keyword over the display and the memo, and the dealing method.
class ZRStatisticsFilter : public ZRKeywordFilter
{
    Q_OBJECT

public:
    explicit ZRStatisticsFilter(ZRStatisticsModel &aModel, QObject *aParent = nullptr);

    void zrApply(const ZRStatisticsSelection &aSelection);
    // The rows that pass, in the grid's order.
    QList<const ZRStatisticsRow *> zrPassingRows() const;

protected:
    bool filterAcceptsRow(int aSourceRow, const QModelIndex &aSourceParent) const override;

private:
    ZRStatisticsModel &FModel;
    ZRStatisticsSelection FSelection;
};
