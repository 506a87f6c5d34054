#pragma once

#include "ZRTestDatabase.h"
#include "common/ZRStationFolder.h"
#include "desktop/Tf_Main.h"
#include "fixtures/ZRTestStation.h"
#include "fixtures/ZRTestUserConfig.h"
#include "station/ZRStationCore.h"

#include <QDir>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

// The embedded engine takes its lock and temporary folders once per process: in aFolder.
inline void zrUseEngineFolder(const QTemporaryDir &aFolder)
{
    qputenv("FIREBIRD_LOCK", aFolder.filePath(QStringLiteral("lock")).toUtf8());
    qputenv("FIREBIRD_TMP", aFolder.filePath(QStringLiteral("tmp")).toUtf8());
    QDir().mkpath(aFolder.filePath(QStringLiteral("lock")));
    QDir().mkpath(aFolder.filePath(QStringLiteral("tmp")));
}

inline int zrFreePort()
{
    QTcpServer vServer;
    return vServer.listen(QHostAddress::LocalHost) ? vServer.serverPort() : 0;
}

// The desktop station in this process: a station folder, a user config folder, the backup home
// and the main form over a fresh core. aServerIP empty: the embedded engine; aReceiver: the
// receiver's device path (none by default).
class ZRDesktopFixture
{
public:
    explicit ZRDesktopFixture(const QString &aServerIP = QString(), int aDataBasePort = 0,
                              const QString &aMoreEtc = QString(), const QString &aReceiver = QString())
        : FHomeBefore(qgetenv("HOME"))
    {
        qputenv("HOME", FHome.path().toUtf8());
        ZRStationFolder::zrPrepare();
        FStation.zrWriteText(QStringLiteral("data/CONFIG.ini"),
                             QStringLiteral("[Etc]\nDataBaseServerIP=%1\nComPortName=%2\n%3")
                                 .arg(aServerIP,
                                      aReceiver.isEmpty() ? FStation.zrFile(QStringLiteral("no-receiver")) : aReceiver,
                                      aMoreEtc));
        FStation.zrWriteText(
            QStringLiteral("data/INSTALLATION.ini"),
            QStringLiteral("[Installation]\nHttpServerPort=%1\nDataBasePassword=%2\n%3")
                .arg(zrFreePort())
                .arg(ZRTestDatabase::zrPassword(),
                     aDataBasePort > 0 ? QStringLiteral("DataBaseServerPort=%1\n").arg(aDataBasePort) : QString()));
        FMain = std::make_unique<Tf_Main>(std::make_unique<ZRStationCore>());
        // The test's own event loops go on after the station asked to end.
        FMain->zrSetTerminate([](int) {});
    }
    ~ZRDesktopFixture()
    {
        FMain.reset();
        qputenv("HOME", FHomeBefore);
    }
    Tf_Main &zrMain() { return *FMain; }
    ZRTestStation &zrStation() { return FStation; }
    // The windows go, then the core stops as at the end of the program.
    void zrStop() { FMain.reset(); }

private:
    QTemporaryDir FHome;
    QByteArray FHomeBefore;
    ZRTestStation FStation;
    ZRTestUserConfig FUserConfig;
    std::unique_ptr<Tf_Main> FMain;
};
