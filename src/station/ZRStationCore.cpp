#include "station/ZRStationCore.h"

#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "common/ZRTextLog.h"
#include "engine/BellKeys.h"
#include "engine/calls/ZRCallEngine.h"
#include "engine/calls/ZRCallView.h"
#include "engine/receiver/ZRLinkStatusLog.h"
#include "engine/receiver/ZRReceiverLink.h"
#include "integration/ZRCloudPostThread.h"
#include "integration/ZRHttpServer.h"
#include "integration/ZRRestPostThread.h"
#include "monitor/ZRStationHealth.h"
#include "monitor/ZRWebMonitor.h"
#include "paging/ZRPagingQueue.h"
#include "paging/ZRPagingService.h"
#include "settings/ZRINI.h"
#include "settings/ZRIniDocument.h"
#include "station/ZRExceptionReport.h"
#include "station/ZRStationLog.h"
#include "store/ZRBackup.h"
#include "store/ZRConfigLogoStore.h"
#include "store/ZRDataModule.h"
#include "store/ZRHostLease.h"
#include "store/ZRSchemaUpgrade.h"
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
} // namespace

ZRStationCore::ZRStationCore(QObject *aParent)
    : QObject(aParent)
    , FSettings(FMainForm, FInstallation)
    , FCloudAccount(FAccount, FSettings, FInstallation)
{
    FTimer_DataBase = new QTimer(this);
    FTimer_DataBase->setObjectName(QStringLiteral("Timer_DataBase"));
    FTimer_DataBase->setInterval(zrDataBaseWatchdogMSecs);
    connect(FTimer_DataBase, &QTimer::timeout, this, &ZRStationCore::zrCheckDataBase);
}

ZRStationCore::~ZRStationCore()
{
    zrShutdown();
}

QString ZRStationCore::zrConnectionMessage(const ZRConnectionParams &aParams)
{
    // The database line tells a second station's technician which DataBasePath was asked for.
    return QStringLiteral("Failed to establish a connection to\rHost: \"") + aParams.Server +
           QStringLiteral("\".\rDatabase: \"") + aParams.Database + QStringLiteral("\".\rApplication Terminate.");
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

void ZRStationCore::zrSetView(ZRCallView *aView)
{
    FView = aView;
    if (FCallEngine)
        FCallEngine->zrSetView(aView);
}

bool ZRStationCore::zrStart(ZRLoginPrompt *aPrompt)
{
    if (FStarted)
        return true;
    FStarted = true;
    zrStationLog(QStringLiteral("Station starting"));
    FInstallation.zrLoad();
    FSettings.SetGS_ActiveLogin(QStringLiteral("1"));
    if (!FCloudAccount.zrStartUpSignIn(aPrompt)) {
        zrStationLog(QStringLiteral("Sign-in not completed: the station ends"));
        return false;
    }
    const ZRAccount::ZRValues vAccount = FAccount.zrValues();
    zrStationLog(vAccount.LocalMode ? QStringLiteral("Signed in: local mode")
                                    : QStringLiteral("Signed in to the cloud account"));

    zrConnectDataBase();
    if (zrIsLocal()) {
        zrDoDataBaseUpdate(fdc_Common());
        zrStationLog(QStringLiteral("Database schema is current"));
        // Raises, naming the host, when another station hosts this database.
        FHostLease = std::make_unique<ZRHostLease>(fdc_Common().zrParams());
        connect(FHostLease.get(), &ZRHostLease::zrLost, this, &ZRStationCore::zrDataBaseLost);
    }
    FDataModule->zrRegisterEvents();
    FKeyList = zrBuildKeyList();
    FLogoStore = std::make_unique<ZRConfigLogoStore>(fdc_Common());
    FSettings.zrSetLogoStore(FLogoStore.get());
    // Before the settings load: the interval setter creates the backup timer.
    FDataBackupTimer = std::make_unique<ZRDataBackupTimer>(fdc_Common(), FSettings);
    try {
        FSettings.LoadSettings();
    } catch (const ZRError &vError) {
        // A hand-edited CONFIG.ini must not keep the ward's station down: the configuration
        // screen can put the value right.
        FSettingsError = vError.message();
        ZRNotifier::zrInstance().zrShowMessage(QStringLiteral("Settings"), FSettingsError);
    }
    FCallEngine = std::make_unique<ZRCallEngine>(fdc_Common(), zrCallSettingsSource(FSettings), FAccount);
    FCallEngine->zrSetView(FView);

    if (zrIsLocal()) {
        zrOpenReceiver();
        zrStartPaging();
        zrStartHttpServer();
        zrStartPostThreads();
    } else {
        zrStationLog(QStringLiteral("Database on ") + FSettings.GS_DataBaseServerIP() +
                     QStringLiteral(": this station shows the hosting station's calls and runs no receiver, "
                                    "HTTP server, delivery or backup"));
    }
    return true;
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
        FQuitHandlers.zrReinstall();
        AppendTextLog(cLog, QStringLiteral("Database connection failed: ") + vError.message());
        throw ZRError(zrConnectionMessage(vParams));
    }
    FQuitHandlers.zrReinstall();
    FTimer_DataBase->start();
    const QString vWhere = vParams.Server.isEmpty() ? QStringLiteral("the embedded engine")
                                                    : QStringLiteral("%1:%2").arg(vParams.Server).arg(vParams.Port);
    zrStationLog(QStringLiteral("Database connected through %1: %2").arg(vWhere, vParams.Database));
}

void ZRStationCore::zrStartPaging()
{
    ZRPagingSettings vSettings;
    try {
        const ZRINI vIni(QStringLiteral("INSTALLATION"));
        vSettings = ZRPagingSettings::zrFromValues(vIni.zrDocument().zrSectionValues(QStringLiteral("Installation")));
    } catch (const ZRError &vError) {
        zrStationLog(QStringLiteral("Paging off: ") + vError.message());
        return;
    }
    if (vSettings.FPortName.isEmpty())
        return;
    FPagingQueue = std::make_unique<ZRPagingQueue>(fdc_Common());
    FPaging = std::make_unique<ZRPagingService>(vSettings, FPagingQueue.get(),
                                                [](const QString &aLine) { zrStationLog(aLine); });
    // New and repeated calls climb the ladder; a received or completed one leaves it. Read from
    // the database, not the view: every open call counts, shown or not.
    FPaging->zrFeedEverySecond([this] { return FPagingQueue->zrOpenCalls(); });
    FPaging->zrStart();
    zrStationLog(QStringLiteral("Paging on ") + vSettings.FPortName);
}

void ZRStationCore::zrOpenReceiver()
{
    ZRReceiverSettings vReceiverSettings;
    vReceiverSettings.Device = [this] { return FSettings.GS_Device(); };
    vReceiverSettings.ComPortNumber = [this] { return int(FSettings.GI_ComPortNumber()); };
    vReceiverSettings.ComPortName = [this] { return FSettings.GS_ComPortName(); };
    FReceiverLink = std::make_unique<ZRReceiverLink>(vReceiverSettings);
    FReceiverLink->zrSetKeyList(FKeyList);
    FReceiverLink->zrSetBellSink(&FCallEngine->zrLifeCycle());
    FCallEngine->zrSetRemindWriter([this](const QByteArray &aBytes) { return FReceiverLink->zrWrite(aBytes); });
    connect(FReceiverLink.get(), &ZRReceiverLink::zrErrorRaised, this,
            [](const QString &aSender, const QString &aMessage) {
                const QString vClass =
                    aSender == QLatin1String("ComPort") ? QStringLiteral("QSerialPort") : QStringLiteral("QTimer");
                zrReportException(vClass, aSender, aMessage);
            });
    connect(FReceiverLink.get(), &ZRReceiverLink::zrReceiverAnswered, this, [] { zrWithdrawWatchdogError(); });
    new ZRLinkStatusLog(FReceiverLink.get(), [](const QString &aText) {
        zrStationLog(QStringLiteral("Receiver: ") + zrPlainStatus(aText));
    });
}

void ZRStationCore::zrCheckReceiverNow()
{
    if (!FReceiverLink)
        return;
    // The first open waits for the view in use: presses the line held meanwhile open calls then.
    if (!FReceiverLink->zrIsStarted()) {
        FReceiverLink->zrStart();
        return;
    }
    try {
        FReceiverLink->routine_CheckComPortConnected();
    } catch (const ZRError &vError) {
        zrReportException(QStringLiteral("QTimer"), QStringLiteral("Timer_CheckComPortConnected"), vError.message());
    }
}

void ZRStationCore::zrStartHttpServer()
{
    ZRHttpServerConfig vConfig = ZRHttpServerConfig::zrFromInstallation(FInstallation);
    vConfig.Connection = fdc_Common().zrParams();
    vConfig.KeyList = FKeyList;
    vConfig.BellSink = &FCallEngine->zrLifeCycle();
    vConfig.ViewShown = [this] { return FView != nullptr; };
    zrMountHealth(vConfig);
    if (!FInstallation.MonitorKey().isEmpty()) {
        FWebMonitor = std::make_unique<ZRWebMonitor>(FInstallation.MonitorKey(), fdc_Common().zrParams(), FSettings);
        vConfig.Routes << FWebMonitor->zrRoutes();
        // Every open event stream holds a request thread of its own.
        vConfig.Threads += ZRMonitorBoard::cMaxStreams;
    }
    FHttpServer = std::make_unique<ZRHttpServer>();
    try {
        FHttpServer->StartHttpServer(vConfig);
    } catch (const ZRError &vError) {
        // Mobile devices are a convenience; a busy port must not take the bells' station down.
        zrReportException(QStringLiteral("ZRHttpServer"), QStringLiteral("StartHttpServer"), vError.message());
        zrStationLog(QStringLiteral("HTTP server not started; calls are taken from the receiver only"));
        return;
    }
    zrStationLog(QStringLiteral("HTTP server listening on port %1").arg(FHttpServer->zrPort()));
    if (FWebMonitor) {
        FWebMonitor->zrStart();
        zrStationLog(QStringLiteral("Web monitor on /monitor (MonitorKey of data/INSTALLATION.ini)"));
    }
}

void ZRStationCore::zrMountHealth(ZRHttpServerConfig &aConfig)
{
    FHealth = std::make_unique<ZRStationHealth>(FInstallation.MonitorKey(), fdc_Common().zrParams());
    aConfig.Routes << FHealth->zrRoutes();
    if (FReceiverLink)
        connect(FReceiverLink.get(), &ZRReceiverLink::zrReceiverAnswered, FReceiverLink.get(),
                [this] { FHealth->zrReceiverAnswered(FReceiverLink->zrPortName()); });
    connect(this, &ZRStationCore::zrDataBaseLost, this, [this] { FHealth->zrSetDatabaseLost(); });
    if (FPaging) {
        FHealth->zrSetPaging(FPaging->zrPortName(), FPaging->zrState());
        connect(FPaging.get(), &ZRPagingService::zrStateChanged, FPaging.get(),
                [this](const QString &aState) { FHealth->zrSetPaging(FPaging->zrPortName(), aState); });
    }
}

void ZRStationCore::zrStartPostThreads()
{
    const ZRConnectionParams vCommon = fdc_Common().zrParams();
    FThread_CloudPost =
        ZRCloudPostThread::StartCloudPostThread(vCommon, FInstallation.CloudRoot(), FAccount.zrValues());
    FThread_RestPost = ZRRestPostThread::StartRestPostThread(vCommon, [this] { return FSettings.GS_RestPostURL(); });
    zrStationLog(QStringLiteral("Delivery threads: REST %1, cloud %2")
                     .arg(FThread_RestPost ? QStringLiteral("on") : QStringLiteral("off"),
                          FThread_CloudPost ? QStringLiteral("on") : QStringLiteral("off (local mode)")));
}

void ZRStationCore::zrCheckDataBase()
{
    if (!FDataModule || FDataModule->fdc_Common().IsAlive())
        return;
    FTimer_DataBase->stop();
    emit zrDataBaseLost(zrConnectionMessage(FDataModule->fdc_Common().zrParams()));
}

void ZRStationCore::zrShutdown()
{
    if (!FStarted)
        return;
    FStarted = false;
    zrStationLog(QStringLiteral("Station stopping"));
    FTimer_DataBase->stop();
    if (FThread_CloudPost || FThread_RestPost) {
        FThread_CloudPost.reset();
        FThread_RestPost.reset();
        zrStationLog(QStringLiteral("Delivery threads stopped"));
    }
    if (FPaging) {
        FPaging.reset();
        FPagingQueue.reset();
        zrStationLog(QStringLiteral("Paging port released"));
    }
    if (FReceiverLink) {
        try {
            FReceiverLink->zrStop();
        } catch (const ZRError &) {
            // the port may be gone with its device; releasing it is all that is left
        }
        FReceiverLink.reset();
        zrStationLog(QStringLiteral("Receiver port released"));
    }
    FKeyList = ZRStringList();
    if (FWebMonitor)
        FWebMonitor->zrStop(); // its streams end first, so the server's threads can
    if (FHttpServer) {
        FHttpServer->StopHttpServer();
        FHttpServer.reset();
        zrStationLog(QStringLiteral("HTTP server stopped"));
    }
    FWebMonitor.reset();
    if (FDataBackupTimer && zrIsLocal()) {
        const QString vBackup = FDataBackupTimer->zrShutdownBackup();
        FShutdownBackupMissing = vBackup.isEmpty();
        zrStationLog(FShutdownBackupMissing ? QStringLiteral("No backup written: see the data backup lines above")
                                            : QStringLiteral("Backup written: ") + vBackup);
    }
    FHostLease.reset(); // after the last backup, the host's last duty
    FCallEngine.reset();
    FDataBackupTimer.reset();
    FSettings.zrSetLogoStore(nullptr);
    FLogoStore.reset();
    FDataModule.reset();
    zrStationLog(QStringLiteral("Station stopped"));
}
