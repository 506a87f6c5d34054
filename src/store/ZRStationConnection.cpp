#include "store/ZRStationConnection.h"

#include "settings/ZRInstallationSettings.h"

ZRConnectionParams zrStationConnectionParams(const ZRInstallationSettings &aInstallation, const QString &aServerIP)
{
    ZRConnectionParams vParams;
    vParams.Server = aServerIP.trimmed();
    vParams.Port = aInstallation.DataBaseServerPort();
    vParams.User = aInstallation.DataBaseUser();
    vParams.Password = aInstallation.DataBasePassword();
    vParams.Database = zrStationDatabasePath();
    return vParams;
}
