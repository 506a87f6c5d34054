#include "app/ZRCommandLine.h"
#include "app/ZRHeadlessStation.h"
#include "app/ZRReportingApplication.h"
#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "common/ZRStationFolder.h"
#include "platform/ZRSingleInstance.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"
#include "store/ZRQuitSignals.h"
#include "store/ZRSchema.h"
#include "store/ZRStationConnection.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {
void zrPrintError(const ZRError &aError)
{
    std::fprintf(stderr, "%s\n", qPrintable(QString(aError.message()).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
}

int zrCreateDatabase()
{
    ZRInstallationSettings vInstallation;
    vInstallation.zrLoad();
    ZRMainFormSettings vMainForm;
    ZRSettings vSettings(vMainForm, vInstallation);
    vSettings.zrLoadDataBaseServerIP();
    const ZRConnectionParams vParams = zrStationConnectionParams(vInstallation, vSettings.GS_DataBaseServerIP());
    try {
        for (const QString &vCreated : ZRSchema::zrCreateStationDatabase(vParams))
            std::printf("created %s\n", qPrintable(vCreated));
    } catch (const ZRError &vError) {
        // The usual first stumble: no server where CONFIG.ini points.
        const QString vWhere = vParams.Server.isEmpty()
                                   ? QStringLiteral("the embedded engine")
                                   : vParams.Server + QLatin1Char(':') + QString::number(vParams.Port);
        throw ZRError(QStringLiteral("Cannot create the database through %1 (DataBaseServerIP in data/CONFIG.ini, "
                                     "section Etc; empty for the embedded engine):\n")
                          .arg(vWhere) +
                      vError.message());
    }
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    ZRReportingApplication<QCoreApplication> vApp(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("station"));
    zrQuitOnSignals();
    const ZRCommandLine vLine = zrParseCommandLine(QCoreApplication::arguments());
    if (!vLine.Home.isEmpty())
        ZRStationFolder::zrSetPath(vLine.Home);
    try {
        ZRSingleInstance vInstance(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        if (!vInstance.zrAcquire()) {
            ZRNotifier::zrInstance().zrShowMessage(QStringLiteral("station"), vInstance.zrRunningMessage());
            return 1;
        }
        ZRStationFolder::zrPrepare();
        if (vLine.CreateDatabase)
            return zrCreateDatabase();
        if (vLine.Headless)
            return zrRunHeadlessStation();
    } catch (const ZRError &vError) {
        zrPrintError(vError);
        return 1;
    }
    std::fputs("The desktop windows are not part of this build yet; start the station with --headless.\n", stderr);
    return 2;
}
