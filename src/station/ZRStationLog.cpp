#include "station/ZRStationLog.h"

#include "common/ZRTextLog.h"

void zrStationLog(const QString &aText)
{
    zrLogAndPrint(aText, stdout);
}
