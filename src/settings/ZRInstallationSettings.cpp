#include "settings/ZRInstallationSettings.h"

#include "common/ZRStationFolder.h"
#include "common/ZRTextLog.h"
#include "settings/ZRFileError.h"
#include "settings/ZRINI.h"

#include <QDir>
#include <QFile>

namespace {
const QString cFileName = QStringLiteral("INSTALLATION");
const QString cSection = QStringLiteral("Installation");
} // namespace

// One key of the file: a text or a port field, and what stays off while a text is empty.
struct ZRInstallationSettings::ZRKey
{
    QString Ident;
    QString *Text = nullptr;
    int *Port = nullptr;
    QString Feature;
};

QList<ZRInstallationSettings::ZRKey> ZRInstallationSettings::zrKeys()
{
    const QString vCloud = QStringLiteral("the cloud account and the cloud post queue stay off");
    const QString vSignup = QStringLiteral("the account registration stays off");
    const QString vDocuments = QStringLiteral("calls are not mirrored to the cloud document store");
    return {
        {QStringLiteral("DataBaseUser"), &FDataBaseUser, nullptr, {}},
        {QStringLiteral("DataBasePassword"), &FDataBasePassword, nullptr, {}},
        {QStringLiteral("DataBaseServerPort"), nullptr, &FDataBaseServerPort, {}},
        {QStringLiteral("DataBasePath"), &FDataBasePath, nullptr, {}},
        {QStringLiteral("HttpServerPort"), nullptr, &FHttpServerPort, {}},
        {QStringLiteral("HttpBindAddress"), &FHttpBindAddress, nullptr, {}},
        {QStringLiteral("HttpDeviceAddresses"), &FHttpDeviceAddresses, nullptr, {}},
        {QStringLiteral("HttpAccessKey"), &FHttpAccessKey, nullptr,
         QStringLiteral("the HTTP server refuses every call action")},
        {QStringLiteral("MonitorKey"), &FMonitorKey, nullptr, QStringLiteral("the web monitor /monitor stays off")},
        {QStringLiteral("CloudRoot"), &FCloudRoot, nullptr, vCloud},
        {QStringLiteral("RegistrationRoot"), &FRegistrationRoot, nullptr, vSignup},
        {QStringLiteral("RegistrationKey"), &FRegistrationKey, nullptr, vSignup},
        {QStringLiteral("IpLookupUrl"), &FIpLookupUrl, nullptr, QStringLiteral("the public IP lookup stays off")},
        {QStringLiteral("AesKey"), &FAesKey, nullptr, vCloud},
        {QStringLiteral("AesVector"), &FAesVector, nullptr, vCloud},
        {QStringLiteral("AnsiCodePage"), &FAnsiCodePage, nullptr, {}},
        {QStringLiteral("DocumentStoreRoot"), &FDocumentStoreRoot, nullptr, vDocuments},
        {QStringLiteral("DocumentStoreProject"), &FDocumentStoreProject, nullptr, vDocuments},
    };
}

QString ZRInstallationSettings::zrPath()
{
    return QDir(ZRStationFolder::zrDataPath()).filePath(cFileName + QStringLiteral(".ini"));
}

void ZRInstallationSettings::zrCreateFile()
{
    const QString vPath = zrPath();
    QDir().mkpath(ZRStationFolder::zrDataPath());
    // Owner-only from the first byte; later rewrites keep the file's permissions.
    QFile vFile(vPath);
    if (!vFile.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw ZRFileError(ZRFileError::ZRAccess::zrWrite, vPath, vFile.errorString());
    vFile.close();
    ZRINI vIni(cFileName);
    for (const ZRKey &vKey : zrKeys())
        vIni.zrWriteString(cSection, vKey.Ident, vKey.Text ? *vKey.Text : ZRINI::zrIntegerText(*vKey.Port));
    vIni.zrUpdateFile();
}

void ZRInstallationSettings::zrLoad()
{
    if (!QFile::exists(zrPath()))
        zrCreateFile();
    const ZRINI vIni(cFileName);
    if (QFile::permissions(zrPath()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
        AppendTextLog(QStringLiteral("LOG"), QStringLiteral("INSTALLATION.ini can be read by other users"));
    for (const ZRKey &vKey : zrKeys()) {
        if (vKey.Port) {
            const std::optional<qint32> vPort =
                ZRINI::zrIntegerValue(vIni.zrReadString(cSection, vKey.Ident, QString()));
            if (vPort && *vPort > 0 && *vPort <= 65535)
                *vKey.Port = *vPort;
            else if (vIni.zrValueExists(cSection, vKey.Ident))
                AppendTextLog(
                    QStringLiteral("LOG"),
                    QStringLiteral("INSTALLATION.ini: %1 is not a port number, the default is used").arg(vKey.Ident));
            continue;
        }
        *vKey.Text = vIni.zrReadString(cSection, vKey.Ident, *vKey.Text);
        if (vKey.Text->isEmpty() && !vKey.Feature.isEmpty())
            AppendTextLog(QStringLiteral("LOG"),
                          QStringLiteral("INSTALLATION.ini: %1 is empty, %2").arg(vKey.Ident, vKey.Feature));
    }
    zrCheckListenKeys(vIni);
}

void ZRInstallationSettings::zrCheckListenKeys(const ZRINI &aIni)
{
    // A file cut short loses its later keys; their defaults would open the HTTP server to every
    // network. Keys an installer left out of a whole file keep their defaults.
    const QStringList &vProblems = aIni.zrDocument().zrProblems();
    if (vProblems.isEmpty())
        return;
    QStringList vMissing;
    for (const QString &vIdent : {QStringLiteral("HttpBindAddress"), QStringLiteral("HttpServerPort")}) {
        if (!aIni.zrValueExists(cSection, vIdent))
            vMissing << vIdent;
    }
    if (vMissing.isEmpty())
        return;
    FHttpBindAddress = QStringLiteral("127.0.0.1");
    AppendTextLog(QStringLiteral("LOG"),
                  QStringLiteral("INSTALLATION.ini is damaged (%1) and has no %2: the HTTP server listens on "
                                 "127.0.0.1 only until the file is mended")
                      .arg(vProblems.join(QStringLiteral(", ")), vMissing.join(QStringLiteral(" and "))));
}
