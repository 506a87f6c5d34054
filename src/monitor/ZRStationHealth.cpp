#include "monitor/ZRStationHealth.h"

#include "common/ZRClock.h"
#include "common/ZRCounters.h"
#include "common/ZRException.h"
#include "common/ZRTimeText.h"
#include "engine/calls/ZRCallStatus.h"
#include "store/ZRBackup.h"
#include "store/ZRConnection.h"
#include "store/ZRSchema.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>

#include <httplib.h>

namespace {

bool zrAllowed(const ZRMonitorAuth &aAuth, const httplib::Request &aRequest)
{
    if (QHostAddress(QString::fromStdString(aRequest.remote_addr)).isLoopback())
        return true;
    const std::string vAuthorization = aRequest.get_header_value("Authorization");
    const std::string vGiven = vAuthorization.rfind("Bearer ", 0) == 0 ? vAuthorization.substr(7)
                               : aRequest.has_param("key")             ? aRequest.get_param_value("key")
                                                                       : std::string();
    return !vGiven.empty() && aAuth.zrIsKey(QString::fromStdString(vGiven));
}

void zrRefuse(httplib::Response &aResponse)
{
    aResponse.status = 403;
    aResponse.set_content("Forbidden: from the station itself only, or with the installation's MonitorKey\n",
                          "text/plain");
}

// The rows of a post queue still to be delivered, as its delivery thread finds them.
qint64 zrWaiting(ZRConnection &aConnection, const QString &aTable, const QString &aPosted)
{
    const ZRResultSet vResult = aConnection.zrRun(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'X'")
                                                      .arg(aTable, ZRSchema::zrQueueWaitingExpression(aPosted)));
    return vResult.Rows.isEmpty() ? 0 : vResult.Rows.first().first().toLongLong();
}

void zrMetric(QByteArray &aText, const char *aName, const char *aType, const char *aHelp, qint64 aValue)
{
    aText += QByteArray("# HELP ") + aName + ' ' + aHelp + "\n# TYPE " + aName + ' ' + aType + '\n' + aName + ' ' +
             QByteArray::number(aValue) + '\n';
}

} // namespace

ZRStationHealth::ZRStationHealth(QString aMonitorKey, ZRConnectionParams aParams)
    : F(std::make_shared<ZRState>(std::move(aMonitorKey)))
{
    F->Params = std::move(aParams);
    // The receiver gets the watchdog's time from the start before it counts as silent.
    F->LastAnswer = ZRClock::zrNow();
}

void ZRStationHealth::zrReceiverAnswered(const QString &aPort)
{
    QMutexLocker vLock(&F->Lock);
    F->LastAnswer = ZRClock::zrNow();
    F->ReceiverPort = aPort;
    ++F->Answers;
}

void ZRStationHealth::zrSetDatabaseLost()
{
    QMutexLocker vLock(&F->Lock);
    F->DatabaseLost = true;
}

void ZRStationHealth::zrSetPaging(const QString &aPort, const QString &aState)
{
    QMutexLocker vLock(&F->Lock);
    F->PagingPort = aPort;
    F->PagingState = aState;
}

ZRStationHealth::ZRFigures ZRStationHealth::zrFigures() const
{
    return zrRead(*F);
}

ZRStationHealth::ZRFigures ZRStationHealth::zrRead(ZRState &aState)
{
    ZRFigures vFigures;
    ZRConnectionParams vParams;
    const QDateTime vNow = ZRClock::zrNow();
    {
        QMutexLocker vLock(&aState.Lock);
        vFigures.ReceiverPort = aState.ReceiverPort;
        vFigures.ReceiverSilentSeconds = qMax<qint64>(0, aState.LastAnswer.secsTo(vNow));
        vFigures.ReceiverAnswers = aState.Answers;
        vFigures.HttpRequests = aState.HttpRequests;
        vFigures.Database = !aState.DatabaseLost;
        vFigures.PagingPort = aState.PagingPort;
        vFigures.PagingState = aState.PagingState;
        vParams = aState.Params;
    }
    using ZRCounter = ZRCounters::ZRCounter;
    vFigures.ReceiverPresses = ZRCounters::zrValue(ZRCounter::zrReceiverPresses);
    vFigures.HttpPresses = ZRCounters::zrValue(ZRCounter::zrHttpPresses);
    vFigures.CallsOpened = ZRCounters::zrValue(ZRCounter::zrCallsOpened);
    vFigures.CallsCompleted = ZRCounters::zrValue(ZRCounter::zrCallsCompleted);
    vFigures.FramesDropped = ZRCounters::zrValue(ZRCounter::zrFramesDropped);
    vFigures.LastBackup = zrLastBackupTime();
    if (!vFigures.Database) {
        vFigures.DatabaseError = QStringLiteral("the station lost its database");
        return vFigures;
    }
    try {
        ZRConnection vConnection;
        vConnection.zrAttach(vParams);
        const ZRResultSet vOpen =
            vConnection.zrRun(QStringLiteral("SELECT COUNT(*), MIN(CAL_CALL_TIME) FROM T_DATE_LIST WHERE ") +
                              ZRCallStatus::zrInSQL(QStringLiteral("CAL_STATUS"), ZRCallStatus::zrOpenStatuses()));
        vFigures.OpenCalls = vOpen.Rows.first().at(0).toLongLong();
        const QDateTime vOldest = ZRTimeText::zrToDateTime(vOpen.Rows.first().at(1).toString());
        vFigures.OldestOpenCallSeconds = vOldest.isValid() ? qMax<qint64>(0, vOldest.secsTo(vNow)) : 0;
        vFigures.RestQueue = zrWaiting(vConnection, QStringLiteral("T_RESTPOST"), QStringLiteral("RTP_POSTED"));
        vFigures.CloudQueue = zrWaiting(vConnection, QStringLiteral("T_CLOUDPOST"), QStringLiteral("CDP_POSTED"));
        if (!vFigures.PagingPort.isEmpty())
            vFigures.PagingQueue = zrWaiting(vConnection, QStringLiteral("T_PAGEPOST"), QStringLiteral("PGP_POSTED"));
    } catch (const ZRError &vError) {
        vFigures.Database = false;
        vFigures.DatabaseError = vError.message().section(QLatin1Char('\r'), 0, 0).left(200);
    }
    return vFigures;
}

QByteArray ZRStationHealth::zrHealthJson(const ZRFigures &aFigures)
{
    QJsonObject vDatabase{{QStringLiteral("ok"), aFigures.Database}};
    if (!aFigures.DatabaseError.isEmpty())
        vDatabase.insert(QStringLiteral("error"), aFigures.DatabaseError);
    const QJsonObject vHealth{
        {QStringLiteral("status"), aFigures.zrFit() ? QStringLiteral("ok") : QStringLiteral("failing")},
        {QStringLiteral("database"), vDatabase},
        {QStringLiteral("receiver"),
         QJsonObject{{QStringLiteral("ok"), aFigures.ReceiverSilentSeconds <= cReceiverSilentSeconds},
                     {QStringLiteral("port"), aFigures.ReceiverPort},
                     {QStringLiteral("seconds_since_last_frame"), aFigures.ReceiverSilentSeconds}}},
        {QStringLiteral("open_calls"), aFigures.OpenCalls},
        {QStringLiteral("oldest_open_call_seconds"), aFigures.OldestOpenCallSeconds},
        {QStringLiteral("rest_queue"), aFigures.RestQueue},
        {QStringLiteral("cloud_queue"), aFigures.CloudQueue},
        {QStringLiteral("paging"), QJsonObject{{QStringLiteral("port"), aFigures.PagingPort},
                                               {QStringLiteral("state"), aFigures.PagingState},
                                               {QStringLiteral("queue"), aFigures.PagingQueue}}},
        {QStringLiteral("last_backup"),
         aFigures.LastBackup.isValid() ? QJsonValue(aFigures.LastBackup.toString(Qt::ISODate)) : QJsonValue()}};
    return QJsonDocument(vHealth).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray ZRStationHealth::zrMetricsText(const ZRFigures &aFigures)
{
    QByteArray vText;
    zrMetric(vText, "station_up", "gauge", "1 while the station is fit (the answer of /health is 200).",
             aFigures.zrFit() ? 1 : 0);
    zrMetric(vText, "station_database_up", "gauge", "1 while the database answers.", aFigures.Database ? 1 : 0);
    zrMetric(vText, "station_receiver_silent_seconds", "gauge",
             "Seconds since the receiver last answered (since the start before its first answer).",
             aFigures.ReceiverSilentSeconds);
    zrMetric(vText, "station_receiver_answers_total", "counter", "Answers of the receiver since the start.",
             aFigures.ReceiverAnswers);
    zrMetric(vText, "station_open_calls", "gauge", "Calls open now (new, recall, received).", aFigures.OpenCalls);
    zrMetric(vText, "station_oldest_open_call_seconds", "gauge", "Age of the oldest open call.",
             aFigures.OldestOpenCallSeconds);
    zrMetric(vText, "station_rest_queue", "gauge", "Rows waiting for the REST endpoint.", aFigures.RestQueue);
    zrMetric(vText, "station_cloud_queue", "gauge", "Rows waiting for the cloud service.", aFigures.CloudQueue);
    zrMetric(vText, "station_paging_up", "gauge", "1 while the paging system answers, 0 otherwise or with paging off.",
             aFigures.PagingState == QLatin1String("up") ? 1 : 0);
    zrMetric(vText, "station_paging_queue", "gauge", "Pages waiting for the paging system.", aFigures.PagingQueue);
    zrMetric(vText, "station_last_backup_timestamp_seconds", "gauge",
             "Unix time of the last backup written since the start, 0 for none.",
             aFigures.LastBackup.isValid() ? aFigures.LastBackup.toSecsSinceEpoch() : 0);
    vText += "# HELP station_presses_total Bell presses handed to the call engine since the start, by source.\n"
             "# TYPE station_presses_total counter\n"
             "station_presses_total{source=\"receiver\"} " +
             QByteArray::number(aFigures.ReceiverPresses) +
             "\n"
             "station_presses_total{source=\"http\"} " +
             QByteArray::number(aFigures.HttpPresses) + '\n';
    zrMetric(vText, "station_calls_opened_total", "counter", "Calls opened since the start.", aFigures.CallsOpened);
    zrMetric(vText, "station_calls_completed_total", "counter", "Calls completed since the start.",
             aFigures.CallsCompleted);
    zrMetric(vText, "station_frames_dropped_total", "counter",
             "Receiver frames that failed their checks since the start.", aFigures.FramesDropped);
    vText += "# HELP station_http_requests_total Requests answered by the HTTP server since the start, by status.\n"
             "# TYPE station_http_requests_total counter\n";
    for (auto i = aFigures.HttpRequests.cbegin(); i != aFigures.HttpRequests.cend(); ++i)
        vText += "station_http_requests_total{status=\"" + QByteArray::number(i.key()) + "\"} " +
                 QByteArray::number(i.value()) + '\n';
    return vText;
}

ZRHttpRouteMount ZRStationHealth::zrRoutes() const
{
    return [vState = F](httplib::Server &aServer) {
        aServer.set_logger([vState](const httplib::Request &, const httplib::Response &aResponse) {
            QMutexLocker vLock(&vState->Lock);
            ++vState->HttpRequests[aResponse.status];
        });
        aServer.Get("/health", [vState](const httplib::Request &aRequest, httplib::Response &aResponse) {
            if (!zrAllowed(vState->Auth, aRequest))
                return zrRefuse(aResponse);
            const ZRFigures vFigures = zrRead(*vState);
            aResponse.status = vFigures.zrFit() ? 200 : 503;
            aResponse.set_header("Cache-Control", "no-store");
            aResponse.set_content(zrHealthJson(vFigures).toStdString(), "application/json");
        });
        aServer.Get("/metrics", [vState](const httplib::Request &aRequest, httplib::Response &aResponse) {
            if (!zrAllowed(vState->Auth, aRequest))
                return zrRefuse(aResponse);
            aResponse.set_header("Cache-Control", "no-store");
            aResponse.set_content(zrMetricsText(zrRead(*vState)).toStdString(), "text/plain; version=0.0.4");
        });
    };
}
