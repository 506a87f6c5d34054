#include "ZRTestDatabase.h"

#include "store/ZRSchema.h"

#include <QDir>
#include <QTcpSocket>

namespace {
// Beside the private server, which runs as this user and writes there; else the temporary folder.
QString zrDatabaseFolderTemplate()
{
    const QString vServerDir = qEnvironmentVariable("STATION_FB_DIR");
    return QDir(vServerDir.isEmpty() ? QDir::tempPath() : vServerDir).filePath(QStringLiteral("db-XXXXXX"));
}
} // namespace

ZRTestDatabase::ZRTestDatabase()
    : FDir(zrDatabaseFolderTemplate())
{
    if (!FDir.isValid())
        qFatal("ZRTestDatabase: no temporary folder");
}

ZRTestDatabase::~ZRTestDatabase() = default;

int ZRTestDatabase::zrPort()
{
    return qEnvironmentVariableIntValue("STATION_FB_PORT");
}

QString ZRTestDatabase::zrPassword()
{
    const QString vPassword = qEnvironmentVariable("STATION_FB_PASSWORD");
    return vPassword.isEmpty() ? QStringLiteral("pelvintox") : vPassword;
}

bool ZRTestDatabase::zrServerAvailable(QString *aReason)
{
    if (zrPort() <= 0) {
        *aReason = QStringLiteral("No private Firebird server: run scripts/test, or scripts/firebird-server start "
                                  "and export the lines of scripts/firebird-server env");
        return false;
    }
    QTcpSocket vSocket;
    vSocket.connectToHost(QStringLiteral("127.0.0.1"), quint16(zrPort()));
    if (!vSocket.waitForConnected(5000)) {
        *aReason = QStringLiteral("The private Firebird server on port %1 does not answer").arg(zrPort());
        return false;
    }
    return true;
}

bool ZRTestDatabase::zrServerRequired()
{
    return qEnvironmentVariableIsSet("STATION_REQUIRE_DATABASE") || qEnvironmentVariableIsSet("CI");
}

ZRConnectionParams ZRTestDatabase::zrParams(const QString &aName) const
{
    ZRConnectionParams vParams;
    vParams.Server = QStringLiteral("127.0.0.1");
    vParams.Port = zrPort();
    vParams.Database = QDir(FDir.path()).absoluteFilePath(aName);
    vParams.Password = zrPassword();
    return vParams;
}

ZRConnectionParams ZRTestDatabase::zrEmbeddedParams(const QString &aName) const
{
    ZRConnectionParams vParams = zrParams(aName);
    vParams.Server.clear();
    return vParams;
}

ZRConnectionParams ZRTestDatabase::zrCreate(const QString &aName) const
{
    const ZRConnectionParams vParams = zrParams(aName);
    ZRSchema::zrCreateDatabase(vParams);
    return vParams;
}
