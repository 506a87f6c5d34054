#include "app/ZRStationCore.h"

#include "app/ZRExceptionReport.h"
#include "app/ZRStationLog.h"
#include "common/ZRException.h"
#include "common/ZRTextLog.h"
#include "engine/BellKeys.h"
#include "engine/ZRReceiverLink.h"
#include "settings/ZRREG.h"
#include "store/ZRDataModule.h"
#include "store/ZRStationConnection.h"

#include <QRegularExpression>
#include <QTimer>

namespace {
const QString cLog = QStringLiteral("LOG");

// "<b>COM1</b>" as a console text.
QString zrPlainStatus(QString aText)
{
    return aText.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
}
}

ZRStationCore::ZRStationCore(QObject *aParent)
    : QObject(aParent)
    , FSettings(FMainForm, FInstallation)
{
    FTimer_DataBase = new QTimer(this);
    FTimer_DataBase->setObjectName(QStringLiteral("Timer_DataBase"));
    FTimer_DataBase->setInterval(zrDataBaseWatchdogMSecs);
    connect(FTimer_DataBase, &QTimer::timeout, this, &ZRStationCore::zrCheckDataBase);
    connect(&FSettings, &ZRSettings::zrDataBackupIntervalChanged, this, &ZRStationCore::zrSetDataBackupTimer);
}

ZRStationCore::~ZRStationCore()
{
    zrShutdown();
}

QString ZRStationCore::zrConnectionMessage(const QString &aServer)
{
    return QStringLiteral("Failed to establish a connection to\rHost: \"") + aServer +
           QStringLiteral("\".\rApplication Terminate.");
}

ZRConnection &ZRStationCore::fdc_Common() const
{
    if (!FDataModule)
        throw ZRError(QStringLiteral("ZRStationCore.fdc_Common: not Assigned(f_DataModule)"));
    return FDataModule->fdc_Common();
}

bool ZRStationCore::zrIsLocal() const
{
    return FDataModule && FDataModule->fdc_Common().zrIsConnected() && FDataModule->fdc_Common().IsLocalServer();
}

void ZRStationCore::zrStart()
{
    if (FStarted)
        return;
    FStarted = true;
    zrStationLog(QStringLiteral("Station starting"));
    FInstallation.zrLoad();
    FSettings.SetGS_ActiveLogin(QStringLiteral("1"));
    zrSignIn();
    zrConnectDataBase();
    if (zrIsLocal()) {
        // Seam, schema upgrade: zrDoDataBaseUpdate(fdc_Common()) goes here once it lands.
    }
    FDataModule->zrRegisterEvents();
    // Seam, headless view: the owner's view in use sets FDataModule's refresh hooks.
    FKeyList = zrBuildKeyList();
    FSettings.LoadSettings();
    if (zrIsLocal()) {
        zrOpenReceiver();
        // Seam, HTTP server: StartHttpServer on FSettings.zrHttpServerPort() goes here.
        // Seam, post threads: the cloud post thread, then the REST post thread, start here.
    } else {
        zrStationLog(QStringLiteral("Database on ") + FSettings.GS_DataBaseServerIP() +
                     QStringLiteral(": this station shows the calls of the hosting station and opens no port"));
    }
}

void ZRStationCore::zrSignIn()
{
    // Seam, cloud account: the sign-in values (account indexes -1, e-mail "N/A") are reset here.
    FSignedIn = false;
    const QString vLid = ZRREG::zrGetString(QStringLiteral("lid"), QString(), ZRREG::cVDNRegPath).trimmed();
    if (!vLid.isEmpty() && vLid != zrLocalAccountId) {
        // Seam, cloud account: ZRCloudAccount signs in with lid and lpw here.
        throw ZRError(QStringLiteral("Cloud sign-in is not available in this build for \"") + vLid +
                      QStringLiteral("\"; set lid to \"quor_local\" for local mode."));
    }
    FSettings.zrLoadUserSettings();
    FSignedIn = true;
    zrStationLog(QStringLiteral("Signed in: local mode (") + zrLocalAccountId + QLatin1Char(')'));
}

void ZRStationCore::zrConnectDataBase()
{
    FTimer_DataBase->stop();
    FSettings.zrLoadDataBaseServerIP();
    FDataModule = std::make_unique<ZRDataModule>();
    if (FDataModule->fdc_Common().zrIsConnected())
        throw ZRError(QStringLiteral("Tf_Main.FormCreate: fdc_Common.zrConnected=True"));
    const ZRConnectionParams vParams = zrStationConnectionParams(FInstallation, FSettings.GS_DataBaseServerIP());
    try {
        FDataModule->zrConnect(vParams);
    } catch (const ZRError &vError) {
        AppendTextLog(cLog, QStringLiteral("Database connection failed: ") + vError.message());
        throw ZRError(zrConnectionMessage(vParams.Server));
    }
    FTimer_DataBase->start();
    const QString vWhere = vParams.Server.isEmpty()
                               ? QStringLiteral("the embedded engine")
                               : QStringLiteral("%1:%2").arg(vParams.Server).arg(vParams.Port);
    zrStationLog(QStringLiteral("Database connected through %1: %2").arg(vWhere, vParams.Database));
}

void ZRStationCore::zrOpenReceiver()
{
    ZRReceiverSettings vReceiverSettings;
    vReceiverSettings.Device = [this] { return FSettings.GS_Device(); };
    vReceiverSettings.ComPortNumber = [this] { return int(FSettings.GI_ComPortNumber()); };
    vReceiverSettings.ComPortName = [this] { return FSettings.GS_ComPortName(); };
    FReceiverLink = std::make_unique<ZRReceiverLink>(vReceiverSettings);
    FReceiverLink->zrSetKeyList(FKeyList);
    // Seam, call engine: FReceiverLink->zrSetBellSink(the call engine) goes here; until then
    // every press is written to the log "LOG".
    connect(FReceiverLink.get(), &ZRReceiverLink::zrErrorRaised, this,
            [](const QString &aSender, const QString &aMessage) {
                const QString vClass = aSender == QLatin1String("ComPort") ? QStringLiteral("QSerialPort")
                                                                            : QStringLiteral("QTimer");
                zrReportException(vClass, aSender, aMessage);
            });
    // The watchdog sets the status on every tick; the console shows only its changes.
    connect(FReceiverLink.get(), &ZRReceiverLink::zrStatusChanged, this, [this](const QString &aText) {
        if (aText == FReceiverStatus)
            return;
        FReceiverStatus = aText;
        zrStationLog(QStringLiteral("Receiver: ") + zrPlainStatus(aText));
    });
    FReceiverLink->zrStart();
}

void ZRStationCore::zrCheckDataBase()
{
    if (!FDataModule || FDataModule->fdc_Common().IsAlive())
        return;
    FTimer_DataBase->stop();
    emit zrDataBaseLost(zrConnectionMessage(FDataModule->fdc_Common().zrParams().Server));
}

void ZRStationCore::zrSetDataBackupTimer(qint32 aMinutes)
{
    if (!zrIsLocal()) {
        delete FTimer_DataBackup;
        FTimer_DataBackup = nullptr;
        return;
    }
    if (!FTimer_DataBackup) {
        FTimer_DataBackup = new QTimer(this);
        FTimer_DataBackup->setObjectName(QStringLiteral("Timer_DataBackup"));
        connect(FTimer_DataBackup, &QTimer::timeout, this, &ZRStationCore::zrDataBackupTick);
    }
    FTimer_DataBackup->stop();
    FTimer_DataBackup->setInterval(int(ZRSettings::zrDataBackupIntervalMSecs(aMinutes)));
    FTimer_DataBackup->start();
}

void ZRStationCore::zrDataBackupTick()
{
    if (FSettings.GI_DataBackupIntervalMinutes() == 0)
        return;
    // Seam, backup: BackupDatabase(fdc_Common(), FSettings.GS_DataBackupPath(), {}) goes here.
}

void ZRStationCore::zrShutdown()
{
    if (!FStarted)
        return;
    FStarted = false;
    zrStationLog(QStringLiteral("Station stopping"));
    // Seam, post threads: stop the cloud post thread, then the REST post thread, here.
    if (FReceiverLink) {
        try {
            FReceiverLink->zrStop();
        } catch (const ZRError &) {
            // the port may be gone with its device; releasing it is all that is left
        }
        FReceiverLink.reset();
        FReceiverStatus.clear();
        zrStationLog(QStringLiteral("Receiver port released"));
    }
    FKeyList = ZRStringList();
    // Seam, HTTP server: StopHttpServer goes here.
    FTimer_DataBase->stop();
    delete FTimer_DataBackup;
    FTimer_DataBackup = nullptr;
    if (zrIsLocal()) {
        // Seam, backup: BackupDatabase(fdc_Common(), FSettings.GS_DataBackupPath(), {"LOG_COMPORT.txt"})
        // goes here.
    }
    FDataModule.reset();
    FSignedIn = false;
    zrStationLog(QStringLiteral("Station stopped"));
}
