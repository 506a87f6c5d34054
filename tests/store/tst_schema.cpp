#include "ZRSchemaPrint.h"
#include "ZRTestDatabase.h"
#include "ZRTestProxy.h"
#include "fixtures/ZRTestStation.h"

#include "store/ZRConnection.h"
#include "store/ZRDatabaseError.h"
#include "store/ZRQuery.h"
#include "store/ZRSchema.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTcpServer>
#include <QTest>
#include <QUuid>

#include <thread>

namespace {

// Everything the bootstrap may touch, as text.
QStringList zrFingerprint(ZRConnection &aConnection)
{
    QStringList vPrint;
    vPrint << ZRSchemaPrint::zrLines(aConnection,
                                     QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), RDB$FORMAT FROM RDB$RELATIONS "
                                                    "WHERE RDB$SYSTEM_FLAG=0 ORDER BY 1"));
    vPrint << ZRSchemaPrint::zrLines(aConnection, QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                                                 "WHERE RDB$SYSTEM_FLAG=0 ORDER BY 1"));
    vPrint << ZRSchemaPrint::zrLines(
        aConnection,
        QStringLiteral("SELECT TRIM(RDB$CONSTRAINT_NAME), TRIM(RDB$CONSTRAINT_TYPE) "
                       "FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME NOT STARTING 'INTEG_' ORDER BY 1"));
    vPrint << ZRSchemaPrint::zrLines(
        aConnection, QStringLiteral("SELECT TRIM(RDB$PROCEDURE_NAME), RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
                                    "WHERE RDB$SYSTEM_FLAG=0"));
    vPrint << ZRSchemaPrint::zrLines(aConnection, QStringLiteral("SELECT CNF_ZRID FROM ZR_CONFIG"));
    return vPrint;
}

int zrUserGenerators(ZRConnection &aConnection)
{
    return aConnection.zrRun(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG=0"))
        .Rows.at(0)
        .at(0)
        .toInt();
}

} // namespace

class tst_store_schema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZR_REQUIRE_SERVER(); }

    void newDatabaseHoldsEveryTable();
    void newDatabaseColumnsFollowTheNullRule();
    void newDatabaseHoldsKeysGeneratorsAndRows();
    void installationIdIsMadeOnceAndKept();
    void missingDatabaseIsCreatedOnlyForTheHost();
    void bootstrapCreatesWhatIsMissingOnce();
    void localAddresses_data();
    void localAddresses();
    void bootstrapRunsOnlyOnLocalConnections_data();
    void bootstrapRunsOnlyOnLocalConnections();
    void embeddedEngineNeedsNoServer();
    void silentServerTimesOutAfterTenSeconds();
    void lostServerIsNotAlive();

private:
    ZRTestStation FStation;
};

void tst_store_schema::newDatabaseHoldsEveryTable()
{
    ZRTestDatabase vDatabase;
    const QStringList vReport = ZRSchema::zrCreateDatabase(vDatabase.zrParams());
    QVERIFY(vReport.contains(QStringLiteral("table T_BELL")));
    QVERIFY(vReport.contains(QStringLiteral("key BEL_UK_CHIP_KEY16 on T_BELL")));
    QVERIFY(vReport.contains(QStringLiteral("generator GEN_COMMON8 at 10000000")));
    ZRConnection vConnection;
    vConnection.zrAttach(vDatabase.zrParams());
    QCOMPARE(ZRSchemaPrint::zrLines(vConnection, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                                "WHERE RDB$SYSTEM_FLAG=0 ORDER BY 1")),
             (QStringList{QStringLiteral("T_BELL"), QStringLiteral("T_BELLALIAS"), QStringLiteral("T_CLOUDPOST"),
                          QStringLiteral("T_DATE_LIST"), QStringLiteral("T_MAP"), QStringLiteral("T_PAGEPOST"),
                          QStringLiteral("T_RESTPOST"), QStringLiteral("ZR_CONFIG"), QStringLiteral("ZR_HOST"),
                          QStringLiteral("ZR_LOG"), QStringLiteral("ZR_POSTCLAIM")}));
    QCOMPARE(
        ZRSchemaPrint::zrLines(vConnection, QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE")),
        QStringList{QStringLiteral("UTF8")});
    QCOMPARE(ZRSchemaPrint::zrLines(vConnection, QStringLiteral("SELECT MON$SQL_DIALECT FROM MON$DATABASE")),
             QStringList{QStringLiteral("3")});
    QCOMPARE(vConnection.zrTableFields(QStringLiteral("T_DATE_LIST")).size(), 26);
    QCOMPARE(vConnection.zrTableFields(QStringLiteral("T_BELL")).size(), 23);
}

void tst_store_schema::newDatabaseColumnsFollowTheNullRule()
{
    ZRTestDatabase vDatabase;
    ZRConnection vConnection;
    ZRSchema::zrConnected(vConnection, vDatabase.zrCreate());
    const ZRResultSet vColumns = vConnection.zrRun(QStringLiteral(
        "SELECT TRIM(R.RDB$RELATION_NAME), TRIM(R.RDB$FIELD_NAME), COALESCE(R.RDB$NULL_FLAG, 0), F.RDB$FIELD_TYPE "
        "FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=R.RDB$FIELD_SOURCE "
        "WHERE R.RDB$SYSTEM_FLAG=0"));
    QCOMPARE(vColumns.Rows.size(), 93);
    static const QStringList vPrefixes{QStringLiteral("CNF_"), QStringLiteral("BEL_"), QStringLiteral("MAP_"),
                                       QStringLiteral("CAL_"), QStringLiteral("RTP_")};
    // Blobs that the tables declare NOT NULL of their own.
    static const QStringList vRequiredBlobs{QStringLiteral("CDP_DATA"), QStringLiteral("LOG_HISTORY")};
    for (const ZRRecord &vRow : vColumns.Rows) {
        const QString vColumn = vRow.at(1).toString();
        const bool vNotNull = vRow.at(2).toInt() == 1;
        const bool vBlob = vRow.at(3).toInt() == 261;
        bool vExpected = true;
        if (vBlob)
            vExpected = vRequiredBlobs.contains(vColumn);
        else if (vColumn.startsWith(QLatin1String("DEVICE_")) || vColumn == QLatin1String("BAS_ALIAS"))
            vExpected = false;
        else if (!std::any_of(vPrefixes.begin(), vPrefixes.end(),
                              [&](const QString &p) { return vColumn.startsWith(p); }))
            vExpected = true; // BAS_KEY and the queue columns are NOT NULL by their tables
        QVERIFY2(vNotNull == vExpected, qPrintable(vRow.at(0).toString() + QLatin1Char('.') + vColumn));
    }
}

void tst_store_schema::newDatabaseHoldsKeysGeneratorsAndRows()
{
    ZRTestDatabase vDatabase;
    ZRConnection vConnection;
    ZRSchema::zrConnected(vConnection, vDatabase.zrCreate());
    QCOMPARE(
        ZRSchemaPrint::zrLines(
            vConnection, QStringLiteral("SELECT TRIM(C.RDB$CONSTRAINT_NAME), TRIM(C.RDB$CONSTRAINT_TYPE), "
                                        "TRIM(C.RDB$RELATION_NAME) FROM RDB$RELATION_CONSTRAINTS C "
                                        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME=C.RDB$RELATION_NAME "
                                        "WHERE C.RDB$CONSTRAINT_TYPE<>'NOT NULL' AND R.RDB$SYSTEM_FLAG=0 ORDER BY 1")),
        (QStringList{
            QStringLiteral("BAS_PK_KEY|PRIMARY KEY|T_BELLALIAS"), QStringLiteral("BEL_FK_MAPID|FOREIGN KEY|T_BELL"),
            QStringLiteral("BEL_PK_ID|PRIMARY KEY|T_BELL"), QStringLiteral("BEL_UK_CHIP_KEY16|UNIQUE|T_BELL"),
            QStringLiteral("CAL_PK_ID|PRIMARY KEY|T_DATE_LIST"), QStringLiteral("CDP_PK_ID|PRIMARY KEY|T_CLOUDPOST"),
            QStringLiteral("CNF_PK_ID|PRIMARY KEY|ZR_CONFIG"), QStringLiteral("HST_PK_ID|PRIMARY KEY|ZR_HOST"),
            QStringLiteral("LOG_PK_ID|PRIMARY KEY|ZR_LOG"), QStringLiteral("MAP_PK_ID|PRIMARY KEY|T_MAP"),
            QStringLiteral("MAP_UK_NAME|UNIQUE|T_MAP"), QStringLiteral("PCL_PK_ID|PRIMARY KEY|ZR_POSTCLAIM"),
            QStringLiteral("PGP_PK_ID|PRIMARY KEY|T_PAGEPOST"), QStringLiteral("RTP_PK_ID|PRIMARY KEY|T_RESTPOST")}));
    // Nobody hosts a new database yet, and its installation id is made by its first start.
    QCOMPARE(
        ZRSchemaPrint::zrLines(vConnection, QStringLiteral("SELECT HST_ZRID, '[' || HST_TOKEN || ']' FROM ZR_HOST")),
        QStringList{QStringLiteral("0|[]")});
    QCOMPARE(
        ZRSchemaPrint::zrLines(vConnection, QStringLiteral("SELECT '[' || CNF_INSTALLATION || ']' FROM ZR_CONFIG")),
        QStringList{QStringLiteral("[]")});
    QCOMPARE(ZRSchemaPrint::zrLines(vConnection,
                                    QStringLiteral("SELECT GEN_ID(GEN_COMMON4,0), GEN_ID(GEN_COMMON6,0), "
                                                   "GEN_ID(GEN_COMMON8,0), GEN_ID(GEN_LOG,0) FROM RDB$DATABASE")),
             QStringList{QStringLiteral("1000|100000|10000000|1000000000")});
    QCOMPARE(ZRSchemaPrint::zrLines(vConnection,
                                    QStringLiteral("SELECT MAP_ZRID, '[' || MAP_NAME || ']', MAP_IMAGE FROM T_MAP")),
             QStringList{QStringLiteral("0|[]|<null>")});
    QCOMPARE(ZRSchemaPrint::zrLines(vConnection, QStringLiteral("SELECT CNF_ZRID, CNF_LOGO FROM ZR_CONFIG")),
             QStringList{QStringLiteral("0|<null>")});
    const QStringList vAliases = ZRSchemaPrint::zrLines(
        vConnection, QStringLiteral("SELECT '[' || BAS_KEY || ']', BAS_ALIAS FROM T_BELLALIAS ORDER BY BAS_KEY"));
    QCOMPARE(vAliases.size(), 24);
    for (const QString &vAlias :
         {QStringLiteral("[ 1]|Call"), QStringLiteral("[ 2]|Cancel"), QStringLiteral("[12]|Cancel"),
          QStringLiteral("[13]|Call"), QStringLiteral("[14]|ManagerCancel"), QStringLiteral("[15]|GroupCancel"),
          QStringLiteral("[16]|TotalCancel"), QStringLiteral("[17]|Call"), QStringLiteral("[24]|Cancel")})
        QVERIFY2(vAliases.contains(vAlias), qPrintable(vAlias));
}

void tst_store_schema::installationIdIsMadeOnceAndKept()
{
    ZRTestDatabase vDatabase;
    const ZRConnectionParams vParams = vDatabase.zrCreate();
    // Two stations asking at the same moment get the one id.
    QString vIds[2];
    std::thread vFirst([&] {
        ZRConnection vConnection;
        vConnection.zrAttach(vParams);
        vIds[0] = ZRSchema::zrInstallationId(vConnection);
    });
    {
        ZRConnection vConnection;
        vConnection.zrAttach(vParams);
        vIds[1] = ZRSchema::zrInstallationId(vConnection);
    }
    vFirst.join();
    QCOMPARE(vIds[0], vIds[1]);
    QVERIFY2(!QUuid::fromString(vIds[0]).isNull(), qPrintable(vIds[0]));
    ZRConnection vConnection;
    vConnection.zrAttach(vParams);
    QCOMPARE(ZRSchema::zrInstallationId(vConnection), vIds[0]);
    // Another installation's database has an id of its own.
    ZRConnection vOther;
    vOther.zrAttach(vDatabase.zrCreate(QStringLiteral("OTHER.FDB")));
    QVERIFY(ZRSchema::zrInstallationId(vOther) != vIds[0]);
}

void tst_store_schema::missingDatabaseIsCreatedOnlyForTheHost()
{
    ZRTestDatabase vDatabase;
    ZRConnectionParams vRemote = vDatabase.zrParams();
    vRemote.Server = QStringLiteral("192.0.2.1");
    QVERIFY(ZRSchema::zrCreateMissingDatabase(vRemote).isEmpty());
    QVERIFY(!QFileInfo::exists(vRemote.Database));
    QVERIFY(!ZRSchema::zrCreateMissingDatabase(vDatabase.zrParams()).isEmpty());
    QVERIFY(QFileInfo::exists(vRemote.Database));
    QVERIFY(ZRSchema::zrCreateMissingDatabase(vDatabase.zrParams()).isEmpty());
}

void tst_store_schema::bootstrapCreatesWhatIsMissingOnce()
{
    ZRTestDatabase vDatabase;
    {
        ZRConnection vEmpty;
        vEmpty.zrCreate(vDatabase.zrParams());
        QCOMPARE(zrUserGenerators(vEmpty), 0);
    }
    ZRConnection vConnection;
    ZRSchema::zrConnected(vConnection, vDatabase.zrParams());
    QCOMPARE(zrUserGenerators(vConnection), 4);
    QVERIFY(vConnection.zrTableExists(QStringLiteral("ZR_CONFIG")));
    QVERIFY(vConnection.zrTableExists(QStringLiteral("ZR_LOG")));
    QVERIFY(!vConnection.zrTableExists(QStringLiteral("T_BELL")));
    QCOMPARE(vConnection.zrDBPKField(QStringLiteral("ZR_LOG")), QStringLiteral("LOG_ZRID"));
    vConnection.NextId();
    const QStringList vFirst = zrFingerprint(vConnection);
    vConnection.zrDisconnect();
    ZRSchema::zrConnected(vConnection, vDatabase.zrParams());
    QCOMPARE(zrFingerprint(vConnection), vFirst);
    QCOMPARE(vConnection.NextId(), qint64(1002));
}

void tst_store_schema::localAddresses_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("local");
    QTest::newRow("loopback") << QStringLiteral("127.0.0.1") << true;
    QTest::newRow("localhost") << QStringLiteral("localhost") << true;
    QTest::newRow("embedded") << QString() << true;
    QTest::newRow("second loopback") << QStringLiteral("127.0.0.2") << false;
    QTest::newRow("other case") << QStringLiteral("LocalHost") << false;
    QTest::newRow("lan") << QStringLiteral("192.168.0.10") << false;
}

void tst_store_schema::localAddresses()
{
    QFETCH(QString, server);
    QFETCH(bool, local);
    ZRConnectionParams vParams;
    vParams.Server = server;
    QCOMPARE(vParams.zrIsLocal(), local);
}

void tst_store_schema::bootstrapRunsOnlyOnLocalConnections_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("generators");
    QTest::newRow("localhost") << QStringLiteral("localhost") << 4;
    QTest::newRow("second loopback address") << QStringLiteral("127.0.0.2") << 0;
}

void tst_store_schema::bootstrapRunsOnlyOnLocalConnections()
{
    QFETCH(QString, server);
    QFETCH(int, generators);
    ZRTestDatabase vDatabase;
    ZRConnectionParams vParams = vDatabase.zrParams();
    {
        ZRConnection vEmpty;
        vEmpty.zrCreate(vParams);
    }
    ZRTestProxy vProxy(QHostAddress(QStringLiteral("127.0.0.2")), quint16(ZRTestDatabase::zrPort()));
    if (server != QLatin1String("localhost")) {
        if (!vProxy.zrStart())
            QSKIP("127.0.0.2 cannot be bound here");
        vParams.Port = vProxy.zrPort();
    }
    vParams.Server = server;
    ZRConnection vConnection;
    ZRSchema::zrConnected(vConnection, vParams);
    QCOMPARE(zrUserGenerators(vConnection), generators);
    QCOMPARE(vConnection.zrTableExists(QStringLiteral("ZR_CONFIG")), generators > 0);
}

void tst_store_schema::embeddedEngineNeedsNoServer()
{
    ZRTestDatabase vDatabase;
    const ZRConnectionParams vParams = vDatabase.zrEmbeddedParams();
    QVERIFY(!ZRSchema::zrCreateMissingDatabase(vParams).isEmpty());
    ZRConnection vConnection;
    ZRSchema::zrConnected(vConnection, vParams);
    QVERIFY(vConnection.IsLocalServer());
    QVERIFY(vConnection.IsAlive());
    QCOMPARE(vConnection.NextId(QStringLiteral("GEN_COMMON8")), qint64(10000001));
}

void tst_store_schema::silentServerTimesOutAfterTenSeconds()
{
    // Accepted by the kernel, never answered.
    QTcpServer vSilent;
    QVERIFY(vSilent.listen(QHostAddress::LocalHost, 0));
    ZRConnectionParams vParams;
    vParams.Port = vSilent.serverPort();
    vParams.Database = FStation.zrFile(QStringLiteral("data/QUOR_ZAV.FDB"));
    QElapsedTimer vTimer;
    vTimer.start();
    ZRConnection vConnection;
    try {
        ZRSchema::zrConnected(vConnection, vParams);
        QFAIL("connected to a silent peer");
    } catch (const ZRDatabaseError &vError) {
        QVERIFY2(!vError.message().isEmpty(), "no server message");
    }
    QVERIFY2(vTimer.elapsed() >= 9000, qPrintable(QString::number(vTimer.elapsed())));
    QVERIFY2(vTimer.elapsed() < 60000, qPrintable(QString::number(vTimer.elapsed())));
    QVERIFY(!vConnection.zrIsConnected());
}

void tst_store_schema::lostServerIsNotAlive()
{
    ZRTestDatabase vDatabase;
    ZRConnectionParams vParams = vDatabase.zrCreate();
    ZRTestProxy vProxy(QHostAddress(QStringLiteral("127.0.0.2")), quint16(ZRTestDatabase::zrPort()));
    if (!vProxy.zrStart())
        QSKIP("127.0.0.2 cannot be bound here");
    vParams.Server = QStringLiteral("127.0.0.2");
    vParams.Port = vProxy.zrPort();
    ZRConnection vConnection;
    ZRSchema::zrConnected(vConnection, vParams);
    QVERIFY(vConnection.IsAlive());
    vProxy.zrCut();
    QTRY_VERIFY_WITH_TIMEOUT(!vConnection.IsAlive(), 20000);
    vConnection.zrDisconnect();
    QVERIFY(!vConnection.zrIsConnected());
}

QTEST_GUILESS_MAIN(tst_store_schema)
#include "tst_schema.moc"
