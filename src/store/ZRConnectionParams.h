#pragma once

#include <QString>

// Where and as whom a connection attaches. An empty Server opens the file through the embedded
// engine of this process. Empty or zero members take the installation defaults when connecting.
struct ZRConnectionParams
{
    QString Server = QStringLiteral("127.0.0.1");
    int Port = 3050;
    QString Database; // absolute path of the database file on the server's machine
    QString User = QStringLiteral("sysdba");
    QString Password = QStringLiteral("pelvintox");

    static constexpr int ConnectTimeout = 10; // seconds, whatever the caller asks

    // The string the client library attaches to: "server/port:path", or the bare path.
    QString zrConnectString() const;
    // Local: "127.0.0.1", "localhost", or the embedded engine.
    bool zrIsLocal() const;
    // This set with every missing value replaced by its default.
    ZRConnectionParams zrWithDefaults() const;
};

// The hosting station's database file: data/QUOR_ZAV.FDB in the station folder, absolute.
QString zrStationDatabasePath();
