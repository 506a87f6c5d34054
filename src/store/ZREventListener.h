#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <memory>

#include "store/ZRFirebird.h"

class ZRConnection;

// Listens for named database events on a connection and reports each one on the thread the
// listener lives in. The client library calls back on a thread of its own; each delivery is
// handed over by a queued call, which also queues the listener again. The server's first answer
// only sets the counts already posted, so events from before the start are not reported; several
// posts of one name in one transaction arrive as one.
class ZREventListener : public QObject
{
    Q_OBJECT

public:
    explicit ZREventListener(QObject *aParent = nullptr);
    ~ZREventListener() override;

    // Names at most 255 bytes each; aConnection must outlive the listener or its zrStop.
    void zrStart(ZRConnection &aConnection, const QStringList &aNames);
    void zrStop();
    bool zrIsActive() const { return bool(FEvents); }
    // The server has answered with the counts so far: every later post is reported.
    bool zrIsReady() const { return FBaseline; }
    ZRConnection *zrConnection() const { return FConnection; }

signals:
    // Once per name and delivery, in the order of the names.
    void zrAlert(const QString &aName);
    // The same delivery with the number of posts it carries (at least 1).
    void zrAlerted(const QString &aName, int aCount);
    // The server answered first: from here on every post is reported.
    void zrReady();
    // The listener could not be queued again (a lost connection); it is inactive now.
    void zrFailed(const QString &aMessage);

private:
    struct ZRLink;
    class ZRCallback;

    void zrQueue();
    void zrDelivered(const QByteArray &aCounts);

    ZRConnection *FConnection = nullptr;
    QStringList FNames;
    QByteArray FBlock; // the event parameter block with the counts last seen
    bool FBaseline = false;
    std::shared_ptr<ZRLink> FLink;
    ZRFirebird::ZRFbRef<Firebird::IEvents> FEvents;
    ZRFirebird::ZRFbRef<ZRCallback> FCallback;
};
