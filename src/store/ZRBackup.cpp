#include "store/ZRBackup.h"

#include "common/ZRClock.h"
#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "common/ZRStationFolder.h"
#include "common/ZRTextLog.h"
#include "settings/ZRSettings.h"
#include "store/ZRConnection.h"
#include "store/ZRDatabaseError.h"
#include "store/ZRFirebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <atomic>
#include <limits>

#include <sys/stat.h>

using namespace Firebird;

namespace {

std::atomic<qint64> gLastBackup{0};

// The service is detached whatever happened; a failed detach leaves only our side to let go.
class ZRService
{
public:
    explicit ZRService(IService *aService)
        : FService(aService)
    {
    }
    ~ZRService()
    {
        try {
            ZRFirebird::zrCall([&](ThrowStatusWrapper *aStatus) {
                FService.zrClose([&](IService *aOpen) { aOpen->detach(aStatus); });
            });
        } catch (const ZRError &) {
        }
    }
    IService *get() const { return FService.get(); }

private:
    ZRFirebird::ZRFbRef<IService> FService;
};

// Waits for the service to finish: each answer holds one line of its output, an empty line
// once it is done. A failure of the backup comes back as the error of the query.
void zrWaitForService(IService *aService, ThrowStatusWrapper *aStatus)
{
    const unsigned char vItems[] = {isc_info_svc_line};
    unsigned char vBuffer[4096];
    for (;;) {
        aService->query(aStatus, 0, nullptr, sizeof vItems, vItems, sizeof vBuffer, vBuffer);
        if (vBuffer[0] != isc_info_svc_line)
            return;
        const unsigned vLength = unsigned(vBuffer[1]) | (unsigned(vBuffer[2]) << 8);
        if (vLength == 0 && vBuffer[3] != isc_info_truncated)
            return;
    }
}

QString zrWithSlash(const QString &aFolder)
{
    return aFolder.endsWith(QLatin1Char('/')) ? aFolder : aFolder + QLatin1Char('/');
}

void zrReplaceCopy(const QString &aFrom, const QString &aTo)
{
    if (QFileInfo::exists(aTo) && !QFile::remove(aTo))
        throw ZRError(QStringLiteral("Cannot replace ") + aTo);
    QFile vFrom(aFrom);
    if (!vFrom.copy(aTo))
        throw ZRError(QStringLiteral("Cannot copy %1 to %2: %3").arg(aFrom, aTo, vFrom.errorString()));
}

// The folders a backup target adds are group-writable: the database server that writes the
// backup runs as its own user, in the station's group.
void zrMakeBackupFolder(const QString &aFolder)
{
    QStringList vMissing;
    for (QString vLevel = QDir::cleanPath(QDir(aFolder).absolutePath()); !QFileInfo::exists(vLevel);) {
        vMissing.prepend(vLevel);
        const QString vParent = QFileInfo(vLevel).absolutePath();
        if (vParent == vLevel)
            break;
        vLevel = vParent;
    }
    if (!QDir().mkpath(aFolder))
        throw ZRError(QStringLiteral("Cannot create the folder ") + aFolder);
    for (const QString &vLevel : vMissing)
        ::chmod(QFile::encodeName(vLevel).constData(), S_IRWXU | S_IRWXG);
}

// Backups hold what the database holds: no wider access than the database file has.
void zrLikeDatabase(const QString &aFile, const QString &aDatabase)
{
    const QFileInfo vDatabase(aDatabase);
    if (vDatabase.exists())
        QFile::setPermissions(aFile, vDatabase.permissions());
}

// What to tell the person: a server that is down is no matter of the backup path.
QString zrBackupFailure(const ZRConnectionParams &aParams, const ZRError &aError)
{
    const auto *vDatabaseError = dynamic_cast<const ZRDatabaseError *>(&aError);
    if (vDatabaseError && vDatabaseError->zrServerUnreachable()) {
        const ZRConnectionParams vParams = aParams.zrWithDefaults();
        return QStringLiteral("data backup failed.the database server %1:%2 is down or cannot be reached")
            .arg(vParams.Server)
            .arg(vParams.Port);
    }
    return QStringLiteral("data backup failed.please confirm backup path");
}

QString zrBackupRun(ZRConnection &aConnection, const QString &aBackupPath, const QStringList &aExtraNames,
                    const QStringList &aFixedTargets)
{
    const ZRConnectionParams &vParams = aConnection.zrParams();
    const QString vStamp = ZRClock::zrNow().toString(QStringLiteral("yyMMddHH"));
    const QString vBackupName = QFileInfo(vParams.Database).fileName() + QLatin1Char('.') + vStamp;
    const QDir vLogFolder = QFileInfo(vParams.Database).absoluteDir();
    const QStringList vExtraNames =
        QStringList{QStringLiteral("LOG.txt"), QStringLiteral("LOG_DATA.txt")} + aExtraNames;
    QStringList vTargets = aFixedTargets;
    vTargets << (aBackupPath.trimmed().isEmpty() ? ZRStationFolder::zrDataPath() : aBackupPath.trimmed());

    QString vWritten;
    // The server writes one backup, into the first target that takes it; the others get a copy.
    QString vServerFile;
    QString vHeadline;
    QStringList vFailures;
    for (const QString &vTarget : vTargets) {
        const QString vFolder = zrWithSlash(vTarget);
        const QString vFile = vFolder + vBackupName;
        AppendTextLog(QStringLiteral("LOG"), QStringLiteral("data backup start: ") + vFile);
        // A target that fails is said and passed over: the next one may well take the backup.
        try {
            zrMakeBackupFolder(vFolder);
            // A folder named twice already holds this run's backup.
            const bool vHeld = !vServerFile.isEmpty() &&
                               QFileInfo(vFile).canonicalFilePath() == QFileInfo(vServerFile).canonicalFilePath();
            if (!vHeld && QFileInfo::exists(vFile) && !QFile::remove(vFile))
                throw ZRError(QStringLiteral("Cannot replace ") + vFile);
            if (vServerFile.isEmpty()) {
                zrRunBackupService(vParams, vFile);
                vServerFile = vFile;
            } else if (!vHeld) {
                zrReplaceCopy(vServerFile, vFile);
                AppendTextLog(QStringLiteral("LOG"), QStringLiteral("data backup copied from ") + vServerFile);
            }
            zrLikeDatabase(vFile, vParams.Database);
            for (const QString &vName : vExtraNames) {
                const QString vFrom = vLogFolder.filePath(vName);
                if (!QFileInfo::exists(vFrom))
                    continue;
                const QString vCopy = vFolder + vName + QLatin1Char('.') + vStamp;
                zrReplaceCopy(vFrom, vCopy);
                zrLikeDatabase(vCopy, vParams.Database);
            }
        } catch (const ZRError &vError) {
            const QString vText = QString(vError.message()).replace(QLatin1Char('\r'), QLatin1Char(' '));
            AppendTextLog(QStringLiteral("LOG"), QStringLiteral("data backup failed: %1: %2").arg(vFile, vText));
            if (vHeadline.isEmpty())
                vHeadline = zrBackupFailure(vParams, vError);
            vFailures << vFolder + QStringLiteral(": ") + vError.message();
            continue;
        }
        AppendTextLog(QStringLiteral("LOG"),
                      QStringLiteral("data backup end: %1 (%2 bytes)").arg(vFile).arg(QFileInfo(vFile).size()));
        vWritten = vFile;
        gLastBackup.store(ZRClock::zrNow().toMSecsSinceEpoch());
    }
    if (vWritten.isEmpty())
        AppendTextLog(QStringLiteral("LOG"), QStringLiteral("data backup failed: no backup written"));
    if (!vFailures.isEmpty())
        ZRNotifier::zrInstance().zrShowMessage(QString(),
                                               vHeadline + QStringLiteral("\r\r") + vFailures.join(QLatin1Char('\r')));
    return vWritten;
}

} // namespace

void zrRunBackupService(const ZRConnectionParams &aParams, const QString &aBackupFile)
{
    const ZRConnectionParams vParams = aParams.zrWithDefaults();
    const QByteArray vManager =
        (vParams.Server.isEmpty() ? QStringLiteral("service_mgr")
                                  : QStringLiteral("%1/%2:service_mgr").arg(vParams.Server).arg(vParams.Port))
            .toUtf8();
    ZRFirebird::zrCall([&](ThrowStatusWrapper *aStatus) {
        ZRFirebird::ZRFbDisposable<IXpbBuilder> vAttach(
            ZRFirebird::zrUtil()->getXpbBuilder(aStatus, IXpbBuilder::SPB_ATTACH, nullptr, 0));
        vAttach->insertString(aStatus, isc_spb_user_name, vParams.User.toUtf8().constData());
        vAttach->insertString(aStatus, isc_spb_password, vParams.Password.toUtf8().constData());
        vAttach->insertInt(aStatus, isc_spb_connect_timeout, ZRConnectionParams::ConnectTimeout);
        ZRService vService(ZRFirebird::zrProvider()->attachServiceManager(
            aStatus, vManager.constData(), vAttach->getBufferLength(aStatus), vAttach->getBuffer(aStatus)));

        ZRFirebird::ZRFbDisposable<IXpbBuilder> vStart(
            ZRFirebird::zrUtil()->getXpbBuilder(aStatus, IXpbBuilder::SPB_START, nullptr, 0));
        vStart->insertTag(aStatus, isc_action_svc_backup);
        vStart->insertString(aStatus, isc_spb_dbname, vParams.Database.toUtf8().constData());
        vStart->insertString(aStatus, isc_spb_bkp_file, aBackupFile.toUtf8().constData());
        vService.get()->start(aStatus, vStart->getBufferLength(aStatus), vStart->getBuffer(aStatus));
        zrWaitForService(vService.get(), aStatus);
    });
}

QDateTime zrLastBackupTime()
{
    const qint64 vMSecs = gLastBackup.load();
    return vMSecs == 0 ? QDateTime() : QDateTime::fromMSecsSinceEpoch(vMSecs);
}

QString BackupDatabase(ZRConnection &aConnection, const QString &aBackupPath, const QStringList &aExtraNames,
                       const QStringList &aFixedTargets)
{
    if (!aConnection.IsLocalServer())
        return QString();
    return zrBackupRun(aConnection, aBackupPath, aExtraNames, aFixedTargets);
}

ZRDataBackupTimer::ZRDataBackupTimer(ZRConnection &aConnection, ZRSettings &aSettings, ZRFixedTargets aFixedTargets,
                                     QObject *aParent)
    : QObject(aParent)
    , FConnection(aConnection)
    , FSettings(aSettings)
    , FFixedTargets(std::move(aFixedTargets))
{
    connect(&FSettings, &ZRSettings::zrDataBackupIntervalChanged, this, &ZRDataBackupTimer::zrSetInterval);
}

ZRDataBackupTimer::~ZRDataBackupTimer() = default;

void ZRDataBackupTimer::zrSetInterval(qint32 aMinutes)
{
    FMinutes = aMinutes;
    if (!FConnection.IsLocalServer()) {
        FTimer.reset();
        return;
    }
    if (!FTimer) {
        FTimer = std::make_unique<QTimer>();
        FTimer->setObjectName(QStringLiteral("Timer_DataBackup"));
        connect(FTimer.get(), &QTimer::timeout, this, &ZRDataBackupTimer::Timer_DataBackupTimer);
    }
    // QTimer counts in int milliseconds: a longer interval waits as long as it can.
    FTimer->start(int(qMin<qint64>(ZRSettings::zrDataBackupIntervalMSecs(aMinutes), std::numeric_limits<int>::max())));
}

void ZRDataBackupTimer::Timer_DataBackupTimer()
{
    if (FMinutes != 0)
        BackupDatabase(FConnection, FSettings.GS_DataBackupPath(), QStringList(), FFixedTargets());
}

QString ZRDataBackupTimer::zrShutdownBackup()
{
    return BackupDatabase(FConnection, FSettings.GS_DataBackupPath(), {QStringLiteral("LOG_COMPORT.txt")},
                          FFixedTargets());
}
