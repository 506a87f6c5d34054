#include "monitor/ZRWebMonitor.h"

#include "common/ZRClock.h"
#include "monitor/ZRMonitorList.h"

#include <QFile>

#include <httplib.h>

namespace {

constexpr auto cHeartbeat = std::chrono::seconds(5);
// A script's list waits at most this long for a read after the last change.
constexpr auto cListWait = std::chrono::seconds(5);

QByteArray resource(const QString &aName)
{
    QFile vFile(QStringLiteral(":/monitor/") + aName);
    return vFile.open(QIODevice::ReadOnly) ? vFile.readAll() : QByteArray();
}

void secure(httplib::Response &aResponse)
{
    aResponse.set_header("Cache-Control", "no-store");
    aResponse.set_header("X-Content-Type-Options", "nosniff");
    aResponse.set_header("Referrer-Policy", "no-referrer");
    aResponse.set_header("Content-Security-Policy", "default-src 'none'; script-src 'self'; style-src 'self'; "
                                                    "connect-src 'self'; img-src 'self'; frame-ancestors 'none'");
}

void refuse(httplib::Response &aResponse)
{
    secure(aResponse);
    aResponse.status = 401;
    aResponse.set_content("Unauthorized: open /monitor?key=... with the installation's MonitorKey\n", "text/plain");
}

bool allowed(const ZRMonitorAuth &aAuth, const httplib::Request &aRequest)
{
    const QDateTime vNow = ZRClock::zrNow();
    if (aAuth.zrHasSession(QByteArray::fromStdString(aRequest.get_header_value("Cookie")), vNow))
        return true;
    // Scripts may present the key itself.
    return aRequest.has_param("key") && aAuth.zrIsKey(QString::fromStdString(aRequest.get_param_value("key")));
}

} // namespace

ZRWebMonitor::ZRWebMonitor(const QString &aKey, const ZRConnectionParams &aParams, const ZRSettings &aSettings)
    : FAuth(std::make_shared<ZRMonitorAuth>(aKey))
    , FBoard(std::make_shared<ZRMonitorBoard>())
    , FFeed(aParams, aSettings, *FBoard)
{
}

ZRHttpRouteMount ZRWebMonitor::zrRoutes() const
{
    return [vAuth = FAuth, vBoard = FBoard](httplib::Server &aServer) {
        aServer.Get("/monitor", [vAuth](const httplib::Request &aRequest, httplib::Response &aResponse) {
            const QDateTime vNow = ZRClock::zrNow();
            if (aRequest.has_param("key")) {
                if (!vAuth->zrIsKey(QString::fromStdString(aRequest.get_param_value("key"))))
                    return refuse(aResponse);
                // The key leaves the address bar: the session cookie stands in for it.
                secure(aResponse);
                aResponse.set_header("Set-Cookie", vAuth->zrSetCookie(vNow).toStdString());
                aResponse.set_redirect("/monitor", 303);
                return;
            }
            if (!vAuth->zrHasSession(QByteArray::fromStdString(aRequest.get_header_value("Cookie")), vNow))
                return refuse(aResponse);
            secure(aResponse);
            // A fresh session with every page load keeps a wall display signed in.
            aResponse.set_header("Set-Cookie", vAuth->zrSetCookie(vNow).toStdString());
            aResponse.set_content(resource(QStringLiteral("monitor.html")).toStdString(), "text/html; charset=utf-8");
        });
        // The page's script and style hold nothing about calls.
        aServer.Get("/monitor/monitor.js", [](const httplib::Request &, httplib::Response &aResponse) {
            secure(aResponse);
            aResponse.set_content(resource(QStringLiteral("monitor.js")).toStdString(),
                                  "text/javascript; charset=utf-8");
        });
        aServer.Get("/monitor/monitor.css", [](const httplib::Request &, httplib::Response &aResponse) {
            secure(aResponse);
            aResponse.set_content(resource(QStringLiteral("monitor.css")).toStdString(), "text/css; charset=utf-8");
        });
        aServer.Get("/monitor/calls", [vAuth, vBoard](const httplib::Request &aRequest, httplib::Response &aResponse) {
            if (!allowed(*vAuth, aRequest))
                return refuse(aResponse);
            secure(aResponse);
            aResponse.set_content(
                ZRMonitorList::zrStamped(vBoard->zrCurrent(cListWait), ZRClock::zrNow()).toStdString(),
                "application/json");
        });
        aServer.Get("/monitor/events", [vAuth, vBoard](const httplib::Request &aRequest, httplib::Response &aResponse) {
            if (!allowed(*vAuth, aRequest))
                return refuse(aResponse);
            secure(aResponse);
            auto vSeen = std::make_shared<ZRMonitorBoard::ZRSeen>();
            if (!vBoard->zrOpenStream(*vSeen)) {
                aResponse.status = 503;
                aResponse.set_header("Retry-After", "10");
                aResponse.set_content("Too many monitor streams\n", "text/plain");
                return;
            }
            // The list at once, then after every change; a ping keeps quiet links open and shows
            // the page a dead one. A client that does not read meets the write deadline and is
            // dropped.
            aResponse.set_chunked_content_provider(
                "text/event-stream",
                [vBoard, vSeen](size_t, httplib::DataSink &aSink) {
                    QByteArray vJson;
                    switch (vBoard->zrWait(*vSeen, cHeartbeat, vJson)) {
                    case ZRMonitorBoard::ZRWaited::wStopped:
                        aSink.done();
                        return true;
                    case ZRMonitorBoard::ZRWaited::wHeartbeat: {
                        // The ping carries the station's time too: a page keeps its clock right
                        // through a quiet spell.
                        const QByteArray vPing = QByteArrayLiteral("event: ping\ndata: ") +
                                                 ZRMonitorList::zrStamped("{}", ZRClock::zrNow()) + "\n\n";
                        return aSink.write(vPing.constData(), size_t(vPing.size()));
                    }
                    case ZRMonitorBoard::ZRWaited::wChanged:
                        break;
                    }
                    const QByteArray vEvent = QByteArrayLiteral("event: calls\ndata: ") +
                                              ZRMonitorList::zrStamped(vJson, ZRClock::zrNow()) + "\n\n";
                    return aSink.write(vEvent.constData(), size_t(vEvent.size()));
                },
                [vBoard](bool) { vBoard->zrCloseStream(); });
        });
    };
}
