#pragma once

#include <QList>
#include <QString>

class ZRINI;

// Settings of the installation in data/INSTALLATION.ini, section "Installation": credentials,
// ports, service roots and keys. The file is created owner-only with every key and its default
// so that installers can fill it in. Values are secrets: they are never logged or shown.
class ZRInstallationSettings
{
public:
    // Reads the file, creating it when missing; raises ZRFileError when it cannot be read or
    // created. Each empty key that keeps a feature off is named once in the log "LOG". A damaged
    // file (ZRIniDocument::zrProblems) without HttpBindAddress or HttpServerPort is logged and
    // keeps the HTTP server on the loopback.
    void zrLoad();

    const QString &DataBaseUser() const { return FDataBaseUser; }
    const QString &DataBasePassword() const { return FDataBasePassword; }
    int DataBaseServerPort() const { return FDataBaseServerPort; }
    // The database as the server knows it: a path on the server's machine or an alias; empty
    // means the hosting station's own data/QUOR_ZAV.FDB.
    const QString &DataBasePath() const { return FDataBasePath; }
    int HttpServerPort() const { return FHttpServerPort; }
    const QString &HttpBindAddress() const { return FHttpBindAddress; }
    // Empty: the loopback and the subnets of the machine's own interfaces.
    const QString &HttpDeviceAddresses() const { return FHttpDeviceAddresses; }
    const QString &HttpAccessKey() const { return FHttpAccessKey; }
    // Opens the live web monitor /monitor to whoever presents it once; empty keeps it off.
    const QString &MonitorKey() const { return FMonitorKey; }
    const QString &CloudRoot() const { return FCloudRoot; }
    const QString &RegistrationRoot() const { return FRegistrationRoot; }
    const QString &RegistrationKey() const { return FRegistrationKey; }
    const QString &IpLookupUrl() const { return FIpLookupUrl; }
    const QString &AesKey() const { return FAesKey; }
    const QString &AesVector() const { return FAesVector; }
    const QString &AnsiCodePage() const { return FAnsiCodePage; }
    const QString &DocumentStoreRoot() const { return FDocumentStoreRoot; }
    const QString &DocumentStoreProject() const { return FDocumentStoreProject; }

    // The file zrLoad reads.
    static QString zrPath();

private:
    struct ZRKey;
    QList<ZRKey> zrKeys();
    void zrCreateFile();
    void zrCheckListenKeys(const ZRINI &aIni);

    QString FDataBaseUser = QStringLiteral("sysdba");
    QString FDataBasePassword = QStringLiteral("pelvintox");
    int FDataBaseServerPort = 3050;
    QString FDataBasePath;
    int FHttpServerPort = 8080;
    QString FHttpBindAddress = QStringLiteral("0.0.0.0");
    QString FHttpDeviceAddresses;
    QString FHttpAccessKey;
    QString FMonitorKey;
    QString FCloudRoot;
    QString FRegistrationRoot;
    QString FRegistrationKey;
    QString FIpLookupUrl;
    QString FAesKey;
    QString FAesVector;
    QString FAnsiCodePage = QStringLiteral("CP1252");
    QString FDocumentStoreRoot;
    QString FDocumentStoreProject;
};
