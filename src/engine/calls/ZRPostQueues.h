#pragma once

#include "engine/calls/ZRCallSettings.h"

#include <QDateTime>
#include <QJsonArray>
#include <QString>

class ZRAccount;
class ZRConnection;

// The queue rows of every call event, written in the caller's transaction right after the call
// rows: one for the REST endpoint (T_RESTPOST) and one for the cloud service (T_CLOUDPOST). The
// delivery threads send them later.
class ZRPostQueues
{
public:
    ZRPostQueues(ZRConnection &aConnection, ZRCallSettingsSource aSettings, const ZRAccount &aAccount);

    // Raises "Undefined Mode: " + the value for a receive mode other than "1" (KDE) and "2"
    // (KDV); then no row is written. The row's id is aId when drawn already from GEN_COMMON8
    // (0: drawn here); the row itself is written with the caller's commit.
    void QueueRestPost(const QString &aAction, const QJsonArray &aRows, const QDateTime &aTime, qint64 aId = 0);
    void QueueCloudPost(const QString &aAction, const QJsonArray &aRows, const QDateTime &aTime, qint64 aId = 0);

    static QString zrRestDevice(const QString &aGS_Device);

private:
    ZRConnection &FConnection;
    ZRCallSettingsSource FSettings;
    const ZRAccount &FAccount;
};
