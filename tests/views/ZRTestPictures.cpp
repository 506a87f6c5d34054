#include "ZRTestPictures.h"

#include "fixtures/ZRTestStation.h"

#include <QFile>

bool zrShipBellPictures(const ZRTestStation &aStation)
{
    bool vCopied = true;
    for (const char *vFile : {"call.gif", "cancel.gif"}) {
        const QString vTarget = aStation.zrFile(QStringLiteral("image/") + QLatin1String(vFile));
        QFile::remove(vTarget);
        vCopied = QFile::copy(QStringLiteral(STATION_IMAGE_DIR "/") + QLatin1String(vFile), vTarget) && vCopied;
    }
    return vCopied;
}
