#include "views/ZRMapCarousel.h"

int ZRMapCarousel::zrChoose(const QList<qint64> &aCallIds)
{
    if (aCallIds.isEmpty()) {
        FCounter = -1;
        FShownCallId = -1;
        return -1;
    }
    int vIndex = int(aCallIds.indexOf(FShownCallId));
    if (vIndex < 0)
        vIndex = 0;
    else if (FCounter % 5 == 0)
        vIndex = (vIndex + 1) % int(aCallIds.size());
    FShownCallId = aCallIds.at(vIndex);
    return vIndex;
}

int ZRMapCarousel::zrKeep(const QList<qint64> &aCallIds)
{
    if (aCallIds.isEmpty()) {
        FShownCallId = -1;
        return -1;
    }
    const int vIndex = qMax(0, int(aCallIds.indexOf(FShownCallId)));
    FShownCallId = aCallIds.at(vIndex);
    return vIndex;
}

QString ZRMapCarousel::zrIndexText(int aIndex, int aCount)
{
    if (aIndex < 0 || aCount <= 0)
        return QStringLiteral("0");
    return QString::number(aIndex + 1) + QLatin1Char('/') + QString::number(aCount);
}
