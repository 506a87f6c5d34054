#include "store/ZRConnectionParams.h"

#include "common/ZRStationFolder.h"

#include <QDir>

QString ZRConnectionParams::zrConnectString() const
{
    if (Server.isEmpty())
        return Database;
    return QStringLiteral("%1/%2:%3").arg(Server).arg(Port).arg(Database);
}

bool ZRConnectionParams::zrIsLocal() const
{
    return Server.isEmpty() || Server == QLatin1String("127.0.0.1") || Server == QLatin1String("localhost");
}

ZRConnectionParams ZRConnectionParams::zrWithDefaults() const
{
    const ZRConnectionParams vDefaults;
    ZRConnectionParams vResult = *this;
    if (vResult.Port <= 0)
        vResult.Port = vDefaults.Port;
    if (vResult.User.isEmpty())
        vResult.User = vDefaults.User;
    if (vResult.Password.isEmpty())
        vResult.Password = vDefaults.Password;
    return vResult;
}

QString zrStationDatabasePath()
{
    return QDir(ZRStationFolder::zrDataPath()).absoluteFilePath(QStringLiteral("QUOR_ZAV.FDB"));
}
