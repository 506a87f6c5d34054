#include "ZRTestPictures.h"

#include "fixtures/ZRTestStation.h"

#include <QDir>
#include <QFile>

bool zrShipBellPictures(const ZRTestStation &aStation)
{
    return zrShipBellPictures(aStation.zrPath());
}

bool zrShipBellPictures(const QString &aStationPath)
{
    bool vCopied = QDir().mkpath(aStationPath + QStringLiteral("/image"));
    for (const char *vFile : {"call.gif", "cancel.gif"}) {
        const QString vTarget = aStationPath + QStringLiteral("/image/") + QLatin1String(vFile);
        QFile::remove(vTarget);
        vCopied = QFile::copy(QStringLiteral(STATION_IMAGE_DIR "/") + QLatin1String(vFile), vTarget) && vCopied;
    }
    return vCopied;
}
