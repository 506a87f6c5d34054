#pragma once

#include <QHostAddress>
#include <QThread>

#include <atomic>

// A TCP relay on another loopback address to the private server, on a thread of its own (the
// client library blocks the test's thread while it talks). It lets a test reach the real server
// under an address that is not local, and lose the connection on purpose.
class ZRTestProxy : public QThread
{
    Q_OBJECT

public:
    ZRTestProxy(const QHostAddress &aListen, quint16 aTargetPort);
    ~ZRTestProxy() override;

    // False when the address cannot be bound here.
    bool zrStart();
    quint16 zrPort() const { return FPort.load(); }
    // Closes every relayed connection and refuses new ones.
    void zrCut();

signals:
    void zrCutRequested();

protected:
    void run() override;

private:
    QHostAddress FListen;
    quint16 FTargetPort;
    std::atomic<quint16> FPort{0};
    std::atomic<int> FState{0}; // 0 starting, 1 listening, -1 failed
};
