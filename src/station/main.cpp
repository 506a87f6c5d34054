#include "station/ZRCommandLine.h"
#ifdef STATION_DESKTOP
#include "desktop/ZRDesktopStation.h"
#endif
#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "common/ZRStationFolder.h"
#include "platform/ZRQuitSignals.h"
#include "platform/ZRSingleInstance.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"
#include "station/ZRHeadlessStation.h"
#include "station/ZRReportingApplication.h"
#include "store/ZRSchema.h"
#include "store/ZRStationConnection.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>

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

#ifdef STATION_DESKTOP
bool zrHasArgument(int argc, char *argv[], std::initializer_list<const char *> aNames)
{
    for (int i = 1; i < argc; ++i)
        for (const char *vName : aNames)
            if (std::strcmp(argv[i], vName) == 0)
                return true;
    return false;
}
#endif

// Windows unless the command line asks for none: the other modes run without a display.
bool zrDesktopWanted(int argc, char *argv[])
{
#ifdef STATION_DESKTOP
    return !zrHasArgument(argc, argv,
                          {"--headless", "--create-database", "--version", "-v", "--help", "-h", "--help-all"});
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return false;
#endif
}

// An error before the station runs: a message box on the desktop, else the console.
void zrShowStartError(bool aDesktop, const QString &aText)
{
#ifdef STATION_DESKTOP
    if (aDesktop) {
        zrShowDesktopMessage(aText);
        return;
    }
#else
    Q_UNUSED(aDesktop);
#endif
    zrPrintError(ZRError(aText));
}
} // namespace

int main(int argc, char *argv[])
{
    QStringList vArguments;
    for (int i = 0; i < argc; ++i)
        vArguments << QString::fromLocal8Bit(argv[i]);
    if (const QString vError = zrCommandLineError(vArguments); !vError.isEmpty()) {
        std::fputs(zrUsageText(vError).toLocal8Bit().constData(), stderr);
        return cUsageError;
    }
    const bool vDesktop = zrDesktopWanted(argc, argv);
#ifdef STATION_DESKTOP
    if (vDesktop && !zrHasDisplay()) {
        std::fputs("No display to open the station's windows on: start it with --headless, or set DISPLAY.\n", stderr);
        return cUsageError;
    }
    const std::unique_ptr<QCoreApplication> vApp =
        vDesktop ? zrNewDesktopApplication(argc, argv)
                 : std::make_unique<ZRReportingApplication<QCoreApplication>>(argc, argv);
#else
    const auto vApp = std::make_unique<ZRReportingApplication<QCoreApplication>>(argc, argv);
#endif
    QCoreApplication::setApplicationName(QStringLiteral("station"));
    zrQuitOnSignals();
    const ZRCommandLine vLine = zrParseCommandLine(QCoreApplication::arguments());
    if (!vLine.Home.isEmpty())
        ZRStationFolder::zrSetPath(vLine.Home);
    try {
        ZRSingleInstance vInstance(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        if (!vInstance.zrAcquire()) {
            if (vDesktop)
                zrShowStartError(true, vInstance.zrRunningMessage());
            else
                ZRNotifier::zrInstance().zrShowMessage(QStringLiteral("station"), vInstance.zrRunningMessage());
            return 1;
        }
        ZRStationFolder::zrPrepare();
        if (vLine.CreateDatabase)
            return zrCreateDatabase();
        if (!vDesktop)
            return zrRunHeadlessStation();
#ifdef STATION_DESKTOP
        return zrRunDesktopStation();
#endif
    } catch (const ZRError &vError) {
        zrShowStartError(vDesktop, vError.message());
        return 1;
    }
    return 0;
}
