#pragma once

#include "integration/ZRHttpServer.h"
#include "monitor/ZRMonitorAuth.h"
#include "store/ZRConnectionParams.h"

#include <QDateTime>
#include <QMap>
#include <QMutex>
#include <QString>

#include <memory>

// What an operator's monitoring asks the station on its HTTP server: "GET /health" (a small
// JSON, 200 while the station is fit, 503 with the same body when the database cannot be read
// or the receiver has been silent too long) and "GET /metrics" (the same figures in the
// Prometheus text format). Both answer the loopback only, unless the request presents the
// installation's MonitorKey ("Authorization: Bearer KEY" or "?key=KEY"), so the ward network
// learns nothing from them.
//
// The main thread tells it what only it knows (the receiver's answers, a lost database); the
// request threads read the calls and queues from the database, each request on its own
// attachment.
class ZRStationHealth
{
public:
    // Longer without an answer from the receiver, and the station is not fit.
    static constexpr qint64 cReceiverSilentSeconds = 60;

    struct ZRFigures
    {
        bool Database = false;
        QString DatabaseError;
        QString ReceiverPort;
        qint64 ReceiverSilentSeconds = -1; // since the last answer, or since the start
        qint64 OpenCalls = 0;
        qint64 OldestOpenCallSeconds = 0;
        qint64 RestQueue = 0;
        qint64 CloudQueue = 0;
        QDateTime LastBackup;                        // invalid: none since the start
        QString PagingPort;                          // '' while paging is off
        QString PagingState = QStringLiteral("off"); // "up", "down" (no answer), "closed" (port not open)
        qint64 PagingQueue = 0;                      // pages waiting for the paging system
        qint64 ReceiverAnswers = 0;
        QMap<int, qint64> HttpRequests; // by status, since the start
        // Since the start, counted where the work happens.
        qint64 ReceiverPresses = 0;
        qint64 HttpPresses = 0;
        qint64 CallsOpened = 0;
        qint64 CallsCompleted = 0;
        qint64 FramesDropped = 0;

        bool zrFit() const { return Database && ReceiverSilentSeconds <= cReceiverSilentSeconds; }
    };

    ZRStationHealth(QString aMonitorKey, ZRConnectionParams aParams);

    // Main thread.
    void zrReceiverAnswered(const QString &aPort);
    void zrSetDatabaseLost();
    void zrSetPaging(const QString &aPort, const QString &aState);

    // Any thread: the figures now, the database read through a connection of its own.
    ZRFigures zrFigures() const;
    static QByteArray zrHealthJson(const ZRFigures &aFigures);
    static QByteArray zrMetricsText(const ZRFigures &aFigures);

    // Mount on the station's server; the routes keep what they need alive. The mount also takes
    // the server's logger, to count every answer by its status.
    ZRHttpRouteMount zrRoutes() const;

private:
    struct ZRState
    {
        explicit ZRState(QString aKey)
            : Auth(std::move(aKey))
        {
        }
        const ZRMonitorAuth Auth;
        QMutex Lock;
        ZRConnectionParams Params;
        QString ReceiverPort;
        QDateTime LastAnswer;
        qint64 Answers = 0;
        QMap<int, qint64> HttpRequests;
        bool DatabaseLost = false;
        QString PagingPort;
        QString PagingState = QStringLiteral("off");
    };
    static ZRFigures zrRead(ZRState &aState);

    std::shared_ptr<ZRState> F;
};
