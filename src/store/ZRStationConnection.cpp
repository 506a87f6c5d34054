#include "store/ZRStationConnection.h"

#include "settings/ZRInstallationSettings.h"

ZRConnectionParams zrStationConnectionParams(const ZRInstallationSettings &aInstallation, const QString &aServerIP)
{
    ZRConnectionParams vParams;
    vParams.Server = aServerIP.trimmed();
    vParams.Port = aInstallation.DataBaseServerPort();
    vParams.User = aInstallation.DataBaseUser();
    vParams.Password = aInstallation.DataBasePassword();
    // A second station names the hosting station's file as the server sees it.
    vParams.Database = aInstallation.DataBasePath().trimmed().isEmpty() ? zrStationDatabasePath()
                                                                        : aInstallation.DataBasePath().trimmed();
    return vParams;
}
