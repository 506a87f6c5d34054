#include "sheet/ZRSheetExport.h"

#include "common/ZRException.h"
#include "common/ZRStationFolder.h"

#include <QDir>

QString ZRSheetExport::zrExportFileName(const QString &aGridName, const QDateTime &aNow)
{
    const QString vFolder = ZRStationFolder::zrSubPath(QStringLiteral("file"));
    if (!QDir().mkpath(vFolder))
        throw ZRError(QStringLiteral("Cannot create the folder \"%1\"").arg(vFolder));
    const qsizetype vAt = aGridName.indexOf(QLatin1StringView("grd_"));
    const QString vName = vAt < 0 ? aGridName : aGridName.mid(vAt + 4);
    return vFolder + QLatin1Char('/') + vName + QLatin1Char('_') + aNow.toString(QStringLiteral("yyMMddHHmmss")) +
           QStringLiteral(".xls");
}
