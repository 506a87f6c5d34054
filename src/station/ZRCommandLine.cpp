#include "station/ZRCommandLine.h"

#include "common/ZRStationFolder.h"
#include "station/StationVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <firebird/Interface.h>

#include <cstdio>

namespace {
QString zrFirebirdClientVersion()
{
    Firebird::IMaster *vMaster = Firebird::fb_get_master_interface();
    const unsigned vVersion = vMaster->getUtilInterface()->getClientVersion();
    return QStringLiteral("%1.%2").arg(vVersion >> 8).arg(vVersion & 0xFF);
}
} // namespace

ZRVersionInfo zrVersionInfo()
{
    return {QStringLiteral(STATION_VERSION), QStringLiteral(STATION_BUILD_TYPE), QString::fromLatin1(qVersion()),
            zrFirebirdClientVersion()};
}

QString zrVersionText()
{
    const ZRVersionInfo vInfo = zrVersionInfo();
    return QStringLiteral("station %1\nbuild type: %2\nQt: %3\nFirebird client: %4\n")
        .arg(vInfo.Version, vInfo.BuildType, vInfo.Qt, vInfo.FirebirdClient);
}

namespace {
// The station's options; the parser is built the same way for the early check and the parse.
struct ZRStationOptions
{
    QCommandLineOption Help{QStringList{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Print these options.")};
    QCommandLineOption Version{QStringList{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Print the version and the library versions.")};
    QCommandLineOption Headless{QStringLiteral("headless"), QStringLiteral("Run without windows: receiver, calls, "
                                                                           "HTTP server, post queues and backups.")};
    QCommandLineOption Home{QStringLiteral("home"), QString(), QStringLiteral("DIR")};
    QCommandLineOption CreateDatabase{QStringLiteral("create-database"),
                                      QStringLiteral("Create the station's database data/QUOR_ZAV.FDB with every "
                                                     "table, key and default row, and list them.")};

    void zrAddTo(QCommandLineParser &aParser, const QString &aDefaultHome)
    {
        Home.setDescription(
            QStringLiteral("Station folder holding data, sound, file and image (default: %1).").arg(aDefaultHome));
        aParser.setApplicationDescription(QStringLiteral("Monitoring station of a wireless call-bell installation."));
        aParser.addOptions({Help, Version, Headless, Home, CreateDatabase});
    }
};
} // namespace

QString zrCommandLineError(const QStringList &aArguments)
{
    QCommandLineParser vParser;
    ZRStationOptions vOptions;
    vOptions.zrAddTo(vParser, QString());
    if (!vParser.parse(aArguments))
        return vParser.errorText();
    if (!vParser.positionalArguments().isEmpty())
        return QStringLiteral("Unexpected argument '%1'.").arg(vParser.positionalArguments().first());
    if (vParser.isSet(vOptions.Home) && vParser.value(vOptions.Home).isEmpty())
        return QStringLiteral("Empty value for option 'home'.");
    return {};
}

QString zrUsageText(const QString &aError)
{
    return QStringLiteral("station: %1\nTry 'station --help' for the options.\n").arg(aError);
}

ZRCommandLine zrParseCommandLine(const QStringList &aArguments)
{
    QCommandLineParser vParser;
    ZRStationOptions vOptions;
    vOptions.zrAddTo(vParser, QDir::toNativeSeparators(ZRStationFolder::zrDefaultPath()));
    if (!vParser.parse(aArguments) || !zrCommandLineError(aArguments).isEmpty()) {
        std::fputs(zrUsageText(zrCommandLineError(aArguments)).toUtf8().constData(), stderr);
        std::exit(cUsageError);
    }
    if (vParser.isSet(vOptions.Help)) {
        std::fputs(vParser.helpText().toUtf8().constData(), stdout);
        std::exit(0);
    }
    if (vParser.isSet(vOptions.Version)) {
        std::fputs(zrVersionText().toUtf8().constData(), stdout);
        std::exit(0);
    }
    ZRCommandLine vLine;
    vLine.Headless = vParser.isSet(vOptions.Headless);
    vLine.Home = vParser.value(vOptions.Home);
    vLine.CreateDatabase = vParser.isSet(vOptions.CreateDatabase);
    return vLine;
}
