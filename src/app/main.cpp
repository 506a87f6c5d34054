#include "app/ZRCommandLine.h"
#include "common/ZRException.h"
#include "common/ZRStationFolder.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"
#include "store/ZRSchema.h"
#include "store/ZRStationConnection.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication vApp(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("station"));
    const ZRCommandLine vLine = zrParseCommandLine(QCoreApplication::arguments());
    if (!vLine.Home.isEmpty())
        ZRStationFolder::zrSetPath(vLine.Home);
    // Until the core object is assembled the station loads its settings and stops.
    try {
        ZRInstallationSettings vInstallation;
        vInstallation.zrLoad();
        ZRMainFormSettings vMainForm;
        ZRSettings vSettings(vMainForm, vInstallation);
        vSettings.zrLoadDataBaseServerIP();
        if (vLine.CreateDatabase) {
            const ZRConnectionParams vParams = zrStationConnectionParams(vInstallation, vSettings.GS_DataBaseServerIP());
            for (const QString &vCreated : ZRSchema::zrCreateStationDatabase(vParams))
                std::printf("created %s\n", qPrintable(vCreated));
            return 0;
        }
        vSettings.LoadSettings();
        vSettings.zrLoadUserSettings();
    } catch (const ZRError &vError) {
        std::fprintf(stderr, "%s\n", qPrintable(QString(vError.message()).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
        return 1;
    }
    std::fputs("Settings loaded; the rest of the station is not assembled yet.\n", stderr);
    return 0;
}
