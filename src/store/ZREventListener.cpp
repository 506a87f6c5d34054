#include "store/ZREventListener.h"

#include "common/ZRException.h"
#include "store/ZRConnection.h"
#include "store/ZRFirebird.h"

#include <QMutex>
#include <QPointer>

#include <atomic>

using namespace Firebird;

// What the client library's thread may reach: the listener, until it stops.
struct ZREventListener::ZRLink
{
    QMutex Lock;
    ZREventListener *Listener = nullptr;
};

class ZREventListener::ZRCallback : public IEventCallbackImpl<ZRCallback, ThrowStatusWrapper>
{
public:
    explicit ZRCallback(std::shared_ptr<ZRLink> aLink)
        : FLink(std::move(aLink))
    {
    }

    void addRef() override { ++FReferences; }
    int release() override
    {
        if (--FReferences == 0) {
            delete this;
            return 0;
        }
        return 1;
    }

    void eventCallbackFunction(unsigned aLength, const unsigned char *aEvents) override
    {
        // Also called with nothing while the listener is cancelled: no lock may be held then.
        if (aLength == 0 || !aEvents)
            return;
        const QByteArray vCounts(reinterpret_cast<const char *>(aEvents), int(aLength));
        QMutexLocker vLock(&FLink->Lock);
        if (ZREventListener *vListener = FLink->Listener) {
            QMetaObject::invokeMethod(
                vListener, [vListener, vCounts] { vListener->zrDelivered(vCounts); }, Qt::QueuedConnection);
        }
    }

private:
    std::shared_ptr<ZRLink> FLink;
    std::atomic<int> FReferences{1};
};

namespace {

constexpr char zrEventBlockVersion = 1;

QByteArray zrEventBlock(const QStringList &aNames)
{
    QByteArray vBlock(1, zrEventBlockVersion);
    for (const QString &vName : aNames) {
        const QByteArray vBytes = vName.toUtf8();
        if (vBytes.isEmpty() || vBytes.size() > 255)
            throw ZRException(QStringLiteral("Undefined ZREventListener.Names: ") + vName);
        vBlock.append(char(vBytes.size()));
        vBlock.append(vBytes);
        vBlock.append(4, '\0');
    }
    return vBlock;
}

// The count of each name in an event parameter block.
QList<quint32> zrCounts(const QByteArray &aBlock)
{
    QList<quint32> vCounts;
    qsizetype i = 1;
    while (i < aBlock.size()) {
        const auto vLength = qsizetype(quint8(aBlock.at(i)));
        i += 1 + vLength;
        if (i + 4 > aBlock.size())
            break;
        const auto *p = reinterpret_cast<const quint8 *>(aBlock.constData() + i);
        vCounts << (quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
        i += 4;
    }
    return vCounts;
}

} // namespace

ZREventListener::ZREventListener(QObject *aParent)
    : QObject(aParent)
{
}

ZREventListener::~ZREventListener()
{
    zrStop();
}

void ZREventListener::zrStart(ZRConnection &aConnection, const QStringList &aNames)
{
    zrStop();
    FConnection = &aConnection;
    FNames = aNames;
    FBlock = zrEventBlock(aNames);
    FBaseline = false;
    FLink = std::make_shared<ZRLink>();
    FLink->Listener = this;
    FCallback.reset(new ZRCallback(FLink));
    zrQueue();
}

void ZREventListener::zrStop()
{
    if (FLink) {
        QMutexLocker vLock(&FLink->Lock);
        FLink->Listener = nullptr;
    }
    if (FEvents) {
        ZRFirebird::ZRFbRef<IEvents> vEvents = std::move(FEvents);
        try {
            ZRFirebird::zrCall([&](ThrowStatusWrapper *aStatus) {
                vEvents.zrClose([&](IEvents *aQueued) { aQueued->cancel(aStatus); });
            });
        } catch (const ZRError &) {
            // the connection is gone; only the handle is left to free
        }
    }
    FCallback.reset();
    FLink.reset();
}

void ZREventListener::zrQueue()
{
    IAttachment *vAttachment = FConnection->zrAttachment();
    FEvents.reset(ZRFirebird::zrCall([&](ThrowStatusWrapper *aStatus) {
        return vAttachment->queEvents(aStatus, FCallback.get(), unsigned(FBlock.size()),
                                      reinterpret_cast<const unsigned char *>(FBlock.constData()));
    }));
}

void ZREventListener::zrDelivered(const QByteArray &aCounts)
{
    if (!FEvents || aCounts.size() != FBlock.size())
        return;
    const QList<quint32> vOld = zrCounts(FBlock);
    const QList<quint32> vNew = zrCounts(aCounts);
    const bool vReport = FBaseline;
    FBaseline = true;
    FBlock = aCounts;
    // The delivered request is spent; its handle is freed and a new one queued with these counts.
    FEvents.reset();
    bool vQueued = true;
    try {
        zrQueue();
    } catch (const ZRError &vError) {
        vQueued = false;
        emit zrFailed(vError.message());
    }
    if (!vReport) {
        if (vQueued)
            emit zrReady();
        return;
    }
    // A handler may stop or delete the listener.
    const QPointer<ZREventListener> vSelf(this);
    const QStringList vNames = FNames;
    for (int i = 0; i < vNames.size() && i < vNew.size() && i < vOld.size(); ++i) {
        if (vNew.at(i) > vOld.at(i) && vSelf) {
            emit zrAlerted(vNames.at(i), int(vNew.at(i) - vOld.at(i)));
            if (vSelf)
                emit zrAlert(vNames.at(i));
        }
    }
}
