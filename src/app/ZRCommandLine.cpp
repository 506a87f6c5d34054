#include "app/ZRCommandLine.h"

#include "app/StationVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>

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

ZRCommandLine zrParseCommandLine(const QStringList &aArguments)
{
    QCommandLineParser vParser;
    vParser.setApplicationDescription(QStringLiteral("Monitoring station of a wireless call-bell installation."));
    const QCommandLineOption vHelp = vParser.addHelpOption();
    const QCommandLineOption vVersion(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                      QStringLiteral("Print the version and the library versions."));
    const QCommandLineOption vHeadless(QStringLiteral("headless"),
                                       QStringLiteral("Run without windows: receiver, calls, HTTP server, "
                                                      "post queues and backups."));
    const QCommandLineOption vHome(QStringLiteral("home"),
                                   QStringLiteral("Station folder holding data, sound, file and image "
                                                  "(default: the program's folder)."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption vCreateDatabase(QStringLiteral("create-database"),
                                             QStringLiteral("Create the station's database data/QUOR_ZAV.FDB with "
                                                            "every table, key and default row, and list them."));
    vParser.addOptions({vVersion, vHeadless, vHome, vCreateDatabase});
    vParser.process(aArguments);

    if (vParser.isSet(vVersion)) {
        std::fputs(zrVersionText().toUtf8().constData(), stdout);
        std::exit(0);
    }
    ZRCommandLine vLine;
    vLine.Headless = vParser.isSet(vHeadless);
    vLine.Home = vParser.value(vHome);
    vLine.CreateDatabase = vParser.isSet(vCreateDatabase);
    return vLine;
}
