#pragma once

#include "store/ZRConnectionParams.h"

#include <QString>
#include <QTemporaryDir>

// A fresh database file per test on the private server that scripts/test starts
// (STATION_FB_PORT, STATION_FB_PASSWORD). Without that server the store tests skip.
class ZRTestDatabase
{
public:
    ZRTestDatabase();
    ~ZRTestDatabase();
    ZRTestDatabase(const ZRTestDatabase &) = delete;
    ZRTestDatabase &operator=(const ZRTestDatabase &) = delete;

    // False (with the reason) when no private server is reachable.
    static bool zrServerAvailable(QString *aReason);
    // The run must not do without the server (scripts/test, CI).
    static bool zrServerRequired();

    // A server connection to a new database file of this fixture (not created yet).
    ZRConnectionParams zrParams(const QString &aName = QStringLiteral("QUOR_ZAV.FDB")) const;
    // The same file through the embedded engine.
    ZRConnectionParams zrEmbeddedParams(const QString &aName = QStringLiteral("QUOR_ZAV.FDB")) const;
    // Creates the database with the full schema and answers its parameters.
    ZRConnectionParams zrCreate(const QString &aName = QStringLiteral("QUOR_ZAV.FDB")) const;

    static int zrPort();
    static QString zrPassword();
    QString zrFolder() const { return FDir.path(); }

private:
    QTemporaryDir FDir;
};

// Skips the test when the private server is not there, with the text CTest reports as a skip
// ("No database server: ", SKIP_REGULAR_EXPRESSION in cmake/StationTargets.cmake). Where the server must
// be there, under scripts/test (STATION_REQUIRE_DATABASE) and CI, a missing one fails instead of
// letting every database test pass unrun.
#define ZR_REQUIRE_SERVER()                                                                                            \
    do {                                                                                                               \
        QString vReason;                                                                                               \
        if (!ZRTestDatabase::zrServerAvailable(&vReason)) {                                                            \
            if (ZRTestDatabase::zrServerRequired())                                                                    \
                QFAIL(qPrintable(vReason));                                                                            \
            QSKIP(qPrintable(QStringLiteral("No database server: ") + vReason));                                       \
        }                                                                                                              \
    } while (false)
