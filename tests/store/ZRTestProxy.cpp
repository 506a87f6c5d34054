#include "ZRTestProxy.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

ZRTestProxy::ZRTestProxy(const QHostAddress &aListen, quint16 aTargetPort)
    : FListen(aListen)
    , FTargetPort(aTargetPort)
{
}

ZRTestProxy::~ZRTestProxy()
{
    quit();
    wait();
}

bool ZRTestProxy::zrStart()
{
    start();
    QElapsedTimer vTimer;
    vTimer.start();
    while (FState.load() == 0 && vTimer.elapsed() < 10000)
        QThread::msleep(5);
    return FState.load() == 1;
}

void ZRTestProxy::zrCut()
{
    emit zrCutRequested();
}

void ZRTestProxy::run()
{
    QTcpServer vServer;
    if (!vServer.listen(FListen, 0)) {
        FState = -1;
        return;
    }
    connect(
        this, &ZRTestProxy::zrCutRequested, &vServer,
        [&vServer] {
            vServer.close();
            for (QTcpSocket *vSocket : vServer.findChildren<QTcpSocket *>())
                vSocket->abort();
        },
        Qt::QueuedConnection);
    connect(&vServer, &QTcpServer::newConnection, &vServer, [&vServer, this] {
        while (QTcpSocket *vClient = vServer.nextPendingConnection()) {
            vClient->setParent(&vServer);
            auto *vUpstream = new QTcpSocket(&vServer);
            vUpstream->connectToHost(QHostAddress::LocalHost, FTargetPort);
            // As QAbstractSocket: a socket being destroyed is no QTcpSocket any more when its
            // last disconnected signal reaches the other side.
            QPointer<QAbstractSocket> vClientRef(vClient), vUpstreamRef(vUpstream);
            auto vRelay = [](QAbstractSocket *aFrom, QPointer<QAbstractSocket> aTo) {
                if (aTo && aTo->state() == QAbstractSocket::ConnectedState)
                    aTo->write(aFrom->readAll());
            };
            connect(vUpstream, &QTcpSocket::connected, vUpstream, [=] { vRelay(vClient, vUpstreamRef); });
            connect(vClient, &QTcpSocket::readyRead, vClient, [=] { vRelay(vClient, vUpstreamRef); });
            connect(vUpstream, &QTcpSocket::readyRead, vUpstream, [=] { vRelay(vUpstream, vClientRef); });
            connect(vClient, &QTcpSocket::disconnected, vUpstream, [=] {
                if (vUpstreamRef)
                    vUpstreamRef->disconnectFromHost();
            });
            connect(vUpstream, &QTcpSocket::disconnected, vClient, [=] {
                if (vClientRef)
                    vClientRef->disconnectFromHost();
            });
        }
    });
    FPort = vServer.serverPort();
    FState = 1;
    exec();
}
