#pragma once

#include "ZRTestDatabase.h"
#include "common/ZRNotifier.h"
#include "fixtures/ZRTestStation.h"
#include "store/ZRConnection.h"

#include <QMutex>
#include <QString>
#include <QStringList>

// A text that the test thread sets while a delivery thread reads it.
class ZRSharedText
{
public:
    QString zrGet() const
    {
        QMutexLocker vLock(&FLock);
        return FText;
    }
    void zrSet(const QString &aText)
    {
        QMutexLocker vLock(&FLock);
        FText = aText;
    }

private:
    mutable QMutex FLock;
    QString FText;
};

// A station folder, a fresh database with the full schema, a connection to it standing in for
// the common one, and a notifier that keeps what the threads tell.
class ZRPostQueueFixture
{
public:
    ZRPostQueueFixture();
    ~ZRPostQueueFixture();

    // Queue rows as the call engine writes them; aData is the JSON text of the call rows.
    qint64 zrQueueRest(const QString &aAction, const QString &aData, const QString &aDateTime);
    qint64 zrQueueCloud(const QString &aAction, const QString &aData, const QString &aDateTime);
    // RTP_POSTED / CDP_POSTED of every row in queue order.
    QString zrRestPosted();
    QString zrCloudPosted();
    // Titles of the notifications so far.
    QStringList zrNoticeTitles() const;

    ZRTestStation FStation;
    ZRTestDatabase FDatabase;
    ZRConnectionParams FParams;
    ZRConnection FConnection;
    ZRHeadlessNotifier FNotifier;

private:
    QString zrPosted(const QString &aSQL);
};
