#include "ZRTestBell.h"
#include "ZRTestDatabase.h"
#include "fixtures/ZRTestStation.h"

#include "common/ZRException.h"
#include "store/ZRConflictRetry.h"
#include "store/ZRConnection.h"
#include "store/ZRDatabaseError.h"
#include "store/ZRQuery.h"
#include "store/ZRSchema.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QTest>

#include <atomic>
#include <thread>

namespace {

// One bell row with every NOT NULL column given, through the audited write.
qint64 zrInsertBell(ZRConnection &aConnection, const QString &aChip, const QString &aKey16, qint64 aMap = 0,
                    const QString &aDisplay1 = QStringLiteral("Room"))
{
    ZRTestBellRow vRow;
    vRow.BEL_CHIP = aChip;
    vRow.BEL_KEY = QStringLiteral(" 1");
    vRow.BEL_KEY16 = aKey16;
    vRow.BEL_PC_DISPLAY1 = aDisplay1;
    vRow.BEL_LEFT = 0.5;
    vRow.MAP_ZRID = aMap;
    return zrInsertTestBell(aConnection, vRow);
}

qint64 zrInsertMap(ZRConnection &aConnection, const QString &aName)
{
    const qint64 vId = aConnection.NextId(QStringLiteral("GEN_COMMON8"));
    auto vQuery = aConnection.NewQuery();
    vQuery->setSQL(QStringLiteral("INSERT INTO T_MAP (MAP_ZRID, MAP_NAME) VALUES (:ID, :NAME)"));
    vQuery->setParam(QStringLiteral("ID"), vId);
    vQuery->setParam(QStringLiteral("NAME"), aName);
    vQuery->zrExecSQL();
    return vId;
}

void zrExec(ZRConnection &aConnection, const QString &aSQL, const QVariantMap &aParams = {})
{
    auto vQuery = aConnection.NewQuery();
    vQuery->setSQL(aSQL);
    for (auto i = aParams.cbegin(); i != aParams.cend(); ++i)
        vQuery->setParam(i.key(), i.value());
    vQuery->zrExecSQL();
}

// The audit lines written so far, each parsed (the time and blank in front removed).
QList<QJsonArray> zrAuditLines(const ZRTestStation &aStation)
{
    QList<QJsonArray> vLines;
    const QStringList vText =
        aStation.zrReadText(QStringLiteral("data/LOG_DATA.txt")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &vLine : vText) {
        QJsonParseError vError;
        const QJsonDocument vDocument = QJsonDocument::fromJson(vLine.mid(18).toUtf8(), &vError);
        if (vError.error != QJsonParseError::NoError)
            qWarning() << "not JSON:" << vLine;
        vLines << vDocument.array();
    }
    return vLines;
}

qint64 zrCount(ZRConnection &aConnection, const QString &aSQL)
{
    return aConnection.zrRun(aSQL).Rows.at(0).at(0).toLongLong();
}

} // namespace

class tst_store_access : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZR_REQUIRE_SERVER(); }
    void init();
    void cleanup();

    void nextIdDrawsFromItsGenerator_data();
    void nextIdDrawsFromItsGenerator();
    void nextIdRefusesAnythingButAName();
    void insertIsAudited();
    void updateRecordsChangedColumnsOnly();
    void updateChangingNothingWritesNoLine();
    void updateOfItsOwnConditionColumn();
    void deleteIsAudited();
    void deleteMatchingNothingRecordsNothing();
    void refusedStatements_data();
    void refusedStatements();
    void insertIntoTwoColumnKeyTableFails();
    void keysRefuse_data();
    void keysRefuse();
    void textRoundTrips_data();
    void textRoundTrips();
    void statementErrorRollsBackEveryLevel();
    void nestedLevelsCommitOnce();
    void readOnlyLevelTakesAWriteInside();
    void threadsKeepTheirOwnNesting();
    void catalogueReads();
    void auditLineIsStoredWithTheChange();
    void rolledBackChangeLeavesNoAudit();
    void insertWithTheCommitIsTheAuditedInsert();
    void insertWithTheCommitRolledBackLeavesNothing();
    void insertWithTheCommitRefusesUnknownColumns();
    void conflictIsRetriedInAFreshTransaction();
    void secondConflictIsToldInPlainWords();
    void conflictInsideAnOpenTransactionGoesUp();

private:
    std::unique_ptr<ZRTestStation> FStation;
    std::unique_ptr<ZRTestDatabase> FDatabase;
    std::unique_ptr<ZRConnection> FConnection;
    ZRConnectionParams FParams;
};

void tst_store_access::init()
{
    FStation = std::make_unique<ZRTestStation>();
    FDatabase = std::make_unique<ZRTestDatabase>();
    FParams = FDatabase->zrCreate();
    FConnection = std::make_unique<ZRConnection>();
    ZRSchema::zrConnected(*FConnection, FParams);
}

void tst_store_access::cleanup()
{
    FConnection.reset();
    FDatabase.reset();
    FStation.reset();
}

void tst_store_access::nextIdDrawsFromItsGenerator_data()
{
    QTest::addColumn<QString>("generator");
    QTest::addColumn<qint64>("first");
    QTest::newRow("bells") << QStringLiteral("GEN_COMMON4") << qint64(1001);
    QTest::newRow("spare") << QStringLiteral("GEN_COMMON6") << qint64(100001);
    QTest::newRow("calls, maps, queues") << QStringLiteral("GEN_COMMON8") << qint64(10000001);
    QTest::newRow("audit") << QStringLiteral("GEN_LOG") << qint64(1000000001);
}

void tst_store_access::nextIdDrawsFromItsGenerator()
{
    QFETCH(QString, generator);
    QFETCH(qint64, first);
    QCOMPARE(FConnection->NextId(generator), first);
    QCOMPARE(FConnection->NextId(generator), first + 1);
}

void tst_store_access::nextIdRefusesAnythingButAName()
{
    const QString vName = QStringLiteral("GEN_COMMON4,1) FROM RDB$DATABASE UNION SELECT 1");
    try {
        FConnection->NextId(vName);
        QFAIL("no error");
    } catch (const ZRException &vError) {
        QCOMPARE(vError.detail(), QStringLiteral("Undefined NextId: ") + vName);
    }
    QCOMPARE(FConnection->NextId(), qint64(1001));
}

void tst_store_access::insertIsAudited()
{
    const qint64 vId = zrInsertBell(*FConnection, QStringLiteral("A1B2C3"), QStringLiteral("14"));
    const QList<QJsonArray> vLines = zrAuditLines(*FStation);
    QCOMPARE(vLines.size(), 1);
    QCOMPARE(vLines.at(0).size(), 1);
    const QJsonObject vEntry = vLines.at(0).at(0).toObject();
    const QString vKey = QStringLiteral("usInserted$T_BELL$%1").arg(vId);
    QCOMPARE(vEntry.keys(), QStringList{vKey});
    const QJsonObject vImage = vEntry.value(vKey).toObject();
    QCOMPARE(vImage.value(QStringLiteral("BEL_ZRID")).toInteger(), vId);
    QCOMPARE(vImage.value(QStringLiteral("BEL_CHIP")).toString(), QStringLiteral("A1B2C3"));
    QCOMPARE(vImage.value(QStringLiteral("BEL_LEFT")).toDouble(), 0.5);
    QVERIFY(vImage.value(QStringLiteral("DEVICE_NO_POWER")).isString());
    QCOMPARE(vImage.size(), 23);
    QCOMPARE(FConnection->zrTransactionCount(), 0);
    QVERIFY(!FConnection->zrInTransaction());
}

void tst_store_access::updateRecordsChangedColumnsOnly()
{
    const qint64 vId = zrInsertBell(*FConnection, QStringLiteral("A1B2C3"), QStringLiteral("14"));
    zrExec(*FConnection, QStringLiteral("UPDATE T_BELL SET BEL_COLOR=:C, BEL_SOUND='' WHERE BEL_ZRID=:ID"),
           {{QStringLiteral("C"), QStringLiteral("clBlue")}, {QStringLiteral("ID"), vId}});
    const QList<QJsonArray> vLines = zrAuditLines(*FStation);
    QCOMPARE(vLines.size(), 2);
    const QJsonObject vEntry = vLines.at(1).at(0).toObject();
    const QJsonObject vChange = vEntry.value(QStringLiteral("usModified$T_BELL$%1").arg(vId)).toObject();
    QCOMPARE(vChange.value(QStringLiteral("Before")).toObject(),
             (QJsonObject{{QStringLiteral("BEL_ZRID"), vId}, {QStringLiteral("BEL_COLOR"), QStringLiteral("clRed")}}));
    QCOMPARE(vChange.value(QStringLiteral("After")).toObject(),
             (QJsonObject{{QStringLiteral("BEL_ZRID"), vId}, {QStringLiteral("BEL_COLOR"), QStringLiteral("clBlue")}}));
}

void tst_store_access::updateChangingNothingWritesNoLine()
{
    const qint64 vId = zrInsertBell(*FConnection, QStringLiteral("A1B2C3"), QStringLiteral("14"));
    zrExec(*FConnection, QStringLiteral("UPDATE T_BELL SET BEL_COLOR='clRed' WHERE BEL_ZRID=:ID"),
           {{QStringLiteral("ID"), vId}});
    QCOMPARE(zrAuditLines(*FStation).size(), 1);
    QVERIFY(!FConnection->zrInTransaction());
}

void tst_store_access::updateOfItsOwnConditionColumn()
{
    const qint64 vMap = zrInsertMap(*FConnection, QStringLiteral("Ward 1"));
    const qint64 vFirst = zrInsertBell(*FConnection, QStringLiteral("000001"), QStringLiteral("14"), vMap);
    const qint64 vSecond = zrInsertBell(*FConnection, QStringLiteral("000002"), QStringLiteral("14"), vMap);
    zrExec(*FConnection, QStringLiteral("UPDATE T_BELL SET MAP_ZRID=0 WHERE MAP_ZRID=:MAP_ZRID"),
           {{QStringLiteral("MAP_ZRID"), vMap}});
    const QJsonArray vLast = zrAuditLines(*FStation).last();
    QCOMPARE(vLast.size(), 2);
    QStringList vKeys;
    for (const QJsonValue &vEntry : vLast)
        vKeys << vEntry.toObject().keys();
    vKeys.sort();
    QCOMPARE(vKeys, (QStringList{QStringLiteral("usModified$T_BELL$%1").arg(vFirst),
                                 QStringLiteral("usModified$T_BELL$%1").arg(vSecond)}));
    const QJsonObject vAfter =
        vLast.at(0).toObject().begin().value().toObject().value(QStringLiteral("After")).toObject();
    QCOMPARE(vAfter.value(QStringLiteral("MAP_ZRID")).toInteger(), 0);
    // The bells have left the map, so it can go.
    zrExec(*FConnection, QStringLiteral("DELETE FROM T_MAP WHERE MAP_ZRID=:ID"), {{QStringLiteral("ID"), vMap}});
    QCOMPARE(zrCount(*FConnection, QStringLiteral("SELECT COUNT(*) FROM T_MAP")), qint64(1));
}

void tst_store_access::deleteIsAudited()
{
    const qint64 vId = zrInsertBell(*FConnection, QStringLiteral("A1B2C3"), QStringLiteral("14"));
    zrExec(*FConnection, QStringLiteral("DELETE FROM T_BELL WHERE BEL_ZRID=:ID"), {{QStringLiteral("ID"), vId}});
    const QJsonObject vEntry = zrAuditLines(*FStation).last().at(0).toObject();
    const QJsonObject vImage = vEntry.value(QStringLiteral("usDeleted$T_BELL$%1").arg(vId)).toObject();
    QCOMPARE(vImage.value(QStringLiteral("BEL_CHIP")).toString(), QStringLiteral("A1B2C3"));
    QCOMPARE(zrCount(*FConnection, QStringLiteral("SELECT COUNT(*) FROM T_BELL")), qint64(0));
}

void tst_store_access::deleteMatchingNothingRecordsNothing()
{
    auto vQuery = FConnection->NewQuery();
    vQuery->setSQL(QStringLiteral("DELETE FROM T_BELL WHERE BEL_ZRID=:ID"));
    vQuery->setParam(QStringLiteral("ID"), 4711);
    vQuery->zrExecSQL();
    QVERIFY(!FStation->zrReadText(QStringLiteral("data/LOG_DATA.txt")).contains(QLatin1String("usDeleted")));
    QCOMPARE(FConnection->zrTransactionCount(), 0);
}

void tst_store_access::refusedStatements_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("detail");
    QTest::newRow("select") << QStringLiteral("SELECT * FROM T_MAP")
                            << QStringLiteral("TFDQueryHelper.zrExecSQL01:  SELECT * FROM T_MAP ");
    QTest::newRow("two lines") << QStringLiteral("SELECT *\nFROM T_MAP")
                               << QStringLiteral("TFDQueryHelper.zrExecSQL01:  SELECT * \n FROM T_MAP ");
    QTest::newRow("audit table")
        << QStringLiteral("INSERT INTO ZR_LOG (LOG_ZRID, LOG_HISTORY) VALUES (1, '')")
        << QStringLiteral("TFDQueryHelper.zrExecSQL01:  INSERT INTO ZR_LOG (LOG_ZRID, LOG_HISTORY) VALUES (1, '') ");
    QTest::newRow("returning") << QStringLiteral(
                                      "INSERT INTO T_MAP (MAP_ZRID, MAP_NAME) VALUES (5, 'x') RETURNING MAP_ZRID")
                               << QStringLiteral("TFDQueryHelper.zrExecSQL.TODO01:  INSERT INTO T_MAP (MAP_ZRID, "
                                                 "MAP_NAME) VALUES (5, 'x') RETURNING MAP_ZRID ");
}

void tst_store_access::refusedStatements()
{
    QFETCH(QString, sql);
    QFETCH(QString, detail);
    auto vQuery = FConnection->NewQuery();
    vQuery->setSQL(sql);
    try {
        vQuery->zrExecSQL();
        QFAIL("no error");
    } catch (const ZRException &vError) {
        QCOMPARE(vError.detail(), detail);
        QCOMPARE(vError.message(), QStringLiteral("ZRException\r") + detail);
    }
    QCOMPARE(FConnection->zrTransactionCount(), 0);
    QVERIFY(!FConnection->zrInTransaction());
    QCOMPARE(zrCount(*FConnection, QStringLiteral("SELECT COUNT(*) FROM T_MAP")), qint64(1));
}

void tst_store_access::insertIntoTwoColumnKeyTableFails()
{
    zrExec(*FConnection, QStringLiteral("CREATE TABLE T_PAIR (A INTEGER NOT NULL, B INTEGER NOT NULL, "
                                        "CONSTRAINT PAIR_PK PRIMARY KEY (A, B))"));
    try {
        zrExec(*FConnection, QStringLiteral("INSERT INTO T_PAIR (A, B) VALUES (1, 2)"));
        QFAIL("no error");
    } catch (const ZRException &vError) {
        QCOMPARE(vError.detail(), QStringLiteral("TFDConnectionHelper.zrDBPKField"));
    }
    QCOMPARE(zrCount(*FConnection, QStringLiteral("SELECT COUNT(*) FROM T_PAIR")), qint64(0));
}

void tst_store_access::keysRefuse_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("constraint");
    QTest::newRow("same chip and key code")
        << QStringLiteral(
               "INSERT INTO T_BELL SELECT 9, BEL_CHIP, BEL_KEY, BEL_KEY16, BEL_GROUP, BEL_TYPE, BEL_PAIRCODE, "
               "BEL_SECTION, BEL_RECEIVE, BEL_SEND, BEL_MAIN_DISPLAY, BEL_PC_DISPLAY1, BEL_PC_DISPLAY2, "
               "BEL_COLOR, BEL_SOUND, BEL_LEFT, BEL_TOP, BEL_WIDTH, BEL_HEIGHT, MAP_ZRID, BEL_MANAGER_NAME, "
               "DEVICE_NO_POWER, DEVICE_LOW_BATTERY FROM T_BELL")
        << QStringLiteral("BEL_UK_CHIP_KEY16");
    QTest::newRow("second map without a name")
        << QStringLiteral("INSERT INTO T_MAP (MAP_ZRID, MAP_NAME) VALUES (7, '')") << QStringLiteral("MAP_UK_NAME");
    QTest::newRow("map of a bell") << QStringLiteral("DELETE FROM T_MAP WHERE MAP_ZRID=0")
                                   << QStringLiteral("BEL_FK_MAPID");
    QTest::newRow("unknown map") << QStringLiteral("UPDATE T_BELL SET MAP_ZRID=77") << QStringLiteral("BEL_FK_MAPID");
    QTest::newRow("text left unset") << QStringLiteral("INSERT INTO T_MAP (MAP_ZRID) VALUES (8)")
                                     << QStringLiteral("MAP_NAME");
}

void tst_store_access::keysRefuse()
{
    QFETCH(QString, sql);
    QFETCH(QString, constraint);
    zrInsertBell(*FConnection, QStringLiteral("A1B2C3"), QStringLiteral("14"));
    const int vLines = int(zrAuditLines(*FStation).size());
    try {
        zrExec(*FConnection, sql);
        QFAIL("no error");
    } catch (const ZRDatabaseError &vError) {
        QVERIFY2(vError.message().contains(constraint), qPrintable(vError.message()));
    }
    QCOMPARE(FConnection->zrTransactionCount(), 0);
    QCOMPARE(zrAuditLines(*FStation).size(), vLines);
    QCOMPARE(zrCount(*FConnection, QStringLiteral("SELECT COUNT(*) FROM T_BELL")), qint64(1));
    QCOMPARE(zrCount(*FConnection, QStringLiteral("SELECT COUNT(*) FROM T_MAP")), qint64(1));
}

void tst_store_access::textRoundTrips_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("single quote") << QStringLiteral("O'Brien's bed");
    QTest::newRow("double quote") << QStringLiteral("say \"help\"");
    QTest::newRow("backslash and quote") << QStringLiteral("a\\\"b");
    QTest::newRow("line break") << QStringLiteral("first\r\nsecond");
    QTest::newRow("non-Latin") << QStringLiteral("병실 3 Zürich ľ");
    QTest::newRow("sql") << QStringLiteral("'); DROP TABLE X;--");
}

void tst_store_access::textRoundTrips()
{
    QFETCH(QString, text);
    const qint64 vId = zrInsertBell(*FConnection, QStringLiteral("A1B2C3"), QStringLiteral("14"), 0, text);
    auto vQuery = FConnection->NewQuery();
    vQuery->setSQL(QStringLiteral("SELECT BEL_PC_DISPLAY1 FROM T_BELL WHERE BEL_ZRID=:ID"));
    vQuery->setParam(QStringLiteral("ID"), vId);
    vQuery->open();
    QCOMPARE(vQuery->fieldByName(QStringLiteral("BEL_PC_DISPLAY1")).toString(), text);
    const QJsonObject vImage = zrAuditLines(*FStation).last().at(0).toObject().begin().value().toObject();
    QCOMPARE(vImage.value(QStringLiteral("BEL_PC_DISPLAY1")).toString(), text);
}

void tst_store_access::statementErrorRollsBackEveryLevel()
{
    FConnection->zrStartTransaction();
    FConnection->zrStartTransaction();
    zrInsertBell(*FConnection, QStringLiteral("000001"), QStringLiteral("14"));
    QCOMPARE(FConnection->zrTransactionCount(), 2);
    QVERIFY_THROWS_EXCEPTION(ZRDatabaseError,
                             zrInsertBell(*FConnection, QStringLiteral("000001"), QStringLiteral("14")));
    QCOMPARE(FConnection->zrTransactionCount(), 0);
    QVERIFY(!FConnection->zrInTransaction());
    QVERIFY(FConnection->zrPendingChanges().isEmpty());
    // The closing calls of the caller find nothing left to do.
    FConnection->zrCommit();
    FConnection->zrCommit();
    QCOMPARE(zrCount(*FConnection, QStringLiteral("SELECT COUNT(*) FROM T_BELL")), qint64(0));
    zrInsertMap(*FConnection, QStringLiteral("Ward"));
    const QList<QJsonArray> vLines = zrAuditLines(*FStation);
    QCOMPARE(vLines.size(), 1);
    QVERIFY(vLines.at(0).at(0).toObject().keys().at(0).startsWith(QLatin1String("usInserted$T_MAP$")));
}

void tst_store_access::nestedLevelsCommitOnce()
{
    ZRConnection vOther;
    ZRSchema::zrConnected(vOther, FParams);
    FConnection->zrStartTransaction();
    zrInsertBell(*FConnection, QStringLiteral("000001"), QStringLiteral("14"));
    zrInsertBell(*FConnection, QStringLiteral("000002"), QStringLiteral("14"));
    QCOMPARE(FConnection->zrTransactionCount(), 1);
    QCOMPARE(zrCount(vOther, QStringLiteral("SELECT COUNT(*) FROM T_BELL")), qint64(0));
    QVERIFY(zrAuditLines(*FStation).isEmpty());
    FConnection->zrCommit(QStringLiteral("T_BELL_AIUD"));
    QCOMPARE(zrCount(vOther, QStringLiteral("SELECT COUNT(*) FROM T_BELL")), qint64(2));
    const QList<QJsonArray> vLines = zrAuditLines(*FStation);
    QCOMPARE(vLines.size(), 1);
    QCOMPARE(vLines.at(0).size(), 2);
}

void tst_store_access::readOnlyLevelTakesAWriteInside()
{
    ZRConnection vOther;
    ZRSchema::zrConnected(vOther, FParams);
    FConnection->zrStartTransaction(ZRConnection::ZRAccess::ReadOnly);
    // One committed state: another attachment's commit is not seen by the reads after it.
    zrInsertBell(vOther, QStringLiteral("000001"), QStringLiteral("14"));
    QCOMPARE(zrCount(*FConnection, QStringLiteral("SELECT COUNT(*) FROM T_BELL")), qint64(0));
    QVERIFY_THROWS_EXCEPTION(
        ZRError, FConnection->zrRun(QStringLiteral("INSERT INTO T_MAP (MAP_ZRID, MAP_NAME) VALUES (77, 'Ward')")));
    QVERIFY(FConnection->zrInTransaction());
    // A level that writes (a memo left while the view reads) is written, with the outermost commit.
    FConnection->zrStartTransaction();
    zrInsertBell(*FConnection, QStringLiteral("000002"), QStringLiteral("14"));
    FConnection->zrCommit();
    QCOMPARE(FConnection->zrTransactionCount(), 1);
    QCOMPARE(zrCount(*FConnection, QStringLiteral("SELECT COUNT(*) FROM T_BELL")), qint64(2));
    QCOMPARE(zrCount(vOther, QStringLiteral("SELECT COUNT(*) FROM T_BELL")), qint64(1));
    FConnection->zrCommit(QStringLiteral("T_BELL_AIUD"));
    QCOMPARE(zrCount(vOther, QStringLiteral("SELECT COUNT(*) FROM T_BELL")), qint64(2));
}

void tst_store_access::threadsKeepTheirOwnNesting()
{
    constexpr int vRounds = 25;
    std::atomic<int> vFaults{0};
    QStringList vErrors;
    QMutex vLock;
    auto vWork = [&](const QString &aChipPrefix) {
        try {
            ZRConnection vConnection;
            ZRSchema::zrConnected(vConnection, FParams);
            for (int i = 0; i < vRounds; ++i) {
                vConnection.zrStartTransaction();
                vConnection.zrStartTransaction();
                zrInsertBell(vConnection, aChipPrefix + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                             QStringLiteral("14"));
                if (vConnection.zrTransactionCount() != 2)
                    ++vFaults;
                vConnection.zrCommit();
                if (vConnection.zrTransactionCount() != 1)
                    ++vFaults;
                vConnection.zrCommit(QStringLiteral("T_BELL_AIUD"));
                if (vConnection.zrTransactionCount() != 0 || vConnection.zrInTransaction())
                    ++vFaults;
            }
        } catch (const ZRError &vError) {
            QMutexLocker vLocker(&vLock);
            vErrors << vError.message();
        }
    };
    std::thread vFirst(vWork, QStringLiteral("AA"));
    std::thread vSecond(vWork, QStringLiteral("BB"));
    vFirst.join();
    vSecond.join();
    QCOMPARE(vErrors, QStringList());
    QCOMPARE(vFaults.load(), 0);
    QCOMPARE(zrCount(*FConnection, QStringLiteral("SELECT COUNT(*) FROM T_BELL")), qint64(2 * vRounds));
    QCOMPARE(zrAuditLines(*FStation).size(), 2 * vRounds);
}

void tst_store_access::catalogueReads()
{
    QCOMPARE(FConnection->TableColumns(QStringLiteral("T_MAP")).split(QLatin1Char(',')).size(), 3);
    QVERIFY(FConnection->TableColumns(QStringLiteral("T_MAP")).contains(QLatin1String("MAP_NAME")));
    QCOMPARE(FConnection->zrTableFields(QStringLiteral("t_map")),
             (QStringList{QStringLiteral("MAP_ZRID"), QStringLiteral("MAP_NAME"), QStringLiteral("MAP_IMAGE")}));
    QCOMPARE(FConnection->zrDBPKField(QStringLiteral("T_BELL")), QStringLiteral("BEL_ZRID"));
    QCOMPARE(FConnection->zrDBPKField(QStringLiteral("RDB$RELATION_FIELDS")), QStringLiteral("RDB$FIELD_NAME"));
    auto vQuery = FConnection->NewQuery();
    vQuery->setSQL(QStringLiteral("SELECT BAS_KEY, BAS_ALIAS FROM T_BELLALIAS ORDER BY BAS_KEY"));
    QCOMPARE(vQuery->zrDBPkFieldsList(), QStringLiteral("BAS_KEY"));
    QCOMPARE(vQuery->zrDBFieldsList(), (QStringList{QStringLiteral("BAS_KEY"), QStringLiteral("BAS_ALIAS")}));
    QVERIFY(FConnection->IsAlive());
}

void tst_store_access::auditLineIsStoredWithTheChange()
{
    const qint64 vId = zrInsertMap(*FConnection, QStringLiteral("Ward 3"));
    const ZRResultSet vLog = FConnection->zrRun(QStringLiteral("SELECT LOG_ZRID, LOG_HISTORY FROM ZR_LOG"));
    QCOMPARE(vLog.Rows.size(), 1);
    QCOMPARE(vLog.Rows.first().at(0).toLongLong(), qint64(1000000001));
    // The stored line is the text log's line: its time, a blank and the change list.
    const QString vStored = vLog.Rows.first().at(1).toString();
    const QStringList vText =
        FStation->zrReadText(QStringLiteral("data/LOG_DATA.txt")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(vText.size(), 1);
    QCOMPARE(vStored.mid(18), vText.first().mid(18));
    QVERIFY(vStored.contains(QStringLiteral("usInserted$T_MAP$%1").arg(vId)));
    QVERIFY(QDateTime::fromString(QStringLiteral("20") + vStored.left(17), QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                .isValid());
}

void tst_store_access::rolledBackChangeLeavesNoAudit()
{
    {
        ZRTransaction vTransaction(*FConnection);
        zrInsertMap(*FConnection, QStringLiteral("Ward 4"));
        // Left without its commit.
    }
    QCOMPARE(zrCount(*FConnection, QStringLiteral("SELECT COUNT(*) FROM ZR_LOG")), qint64(0));
    QCOMPARE(zrCount(*FConnection, QStringLiteral("SELECT COUNT(*) FROM T_MAP WHERE MAP_NAME='Ward 4'")), qint64(0));
    QVERIFY(FStation->zrReadText(QStringLiteral("data/LOG_DATA.txt")).isEmpty());
}

namespace {

QVariantMap zrRestRow(qint64 aId)
{
    return {{QStringLiteral("RTP_ZRID"), aId},
            {QStringLiteral("RTP_BRANCH"), QStringLiteral("Ward \"3\"")},
            {QStringLiteral("RTP_DEVICE"), QStringLiteral("KDE")},
            {QStringLiteral("RTP_ACTION"), QStringLiteral("D-NewCall")},
            {QStringLiteral("RTP_DATETIME"), QStringLiteral("26-12-31 10:00:00")},
            {QStringLiteral("RTP_DATA"), QStringLiteral("[{\"CAL_ZRID\":7,\"CAL_DISPLAY1\":\"B\u00e9d\"}]")},
            {QStringLiteral("RTP_POSTED"), QStringLiteral("X")}};
}

// The image of one audit entry with its key column left out.
QJsonObject zrImageWithout(const QJsonArray &aLine, int aAt, const QString &aKey)
{
    QJsonObject vImage = aLine.at(aAt).toObject().begin().value().toObject();
    vImage.remove(aKey);
    return vImage;
}

} // namespace

void tst_store_access::insertWithTheCommitIsTheAuditedInsert()
{
    // The same row once through the audited insert, once with the commit: same row, same entry.
    const qint64 vFirst = FConnection->NextId(QStringLiteral("GEN_COMMON8"));
    const qint64 vSecond = FConnection->NextId(QStringLiteral("GEN_COMMON8"));
    QVariantMap vParams = zrRestRow(vFirst);
    QStringList vColumns;
    QStringList vValues;
    for (auto i = vParams.cbegin(); i != vParams.cend(); ++i) {
        vColumns << i.key();
        vValues << QLatin1Char(':') + i.key();
    }
    {
        ZRTransaction vTransaction(*FConnection);
        zrExec(*FConnection,
               QStringLiteral("INSERT INTO T_RESTPOST (%1) VALUES (%2)")
                   .arg(vColumns.join(QLatin1Char(',')), vValues.join(QLatin1Char(','))),
               vParams);
        FConnection->zrInsertWithCommit(QStringLiteral("T_RESTPOST"), zrRestRow(vSecond));
        vTransaction.zrCommit();
    }
    const ZRResultSet vRows = FConnection->zrRun(QStringLiteral("SELECT * FROM T_RESTPOST ORDER BY RTP_ZRID"));
    QCOMPARE(vRows.Rows.size(), 2);
    QCOMPARE(vRows.Rows.at(1).at(0).toLongLong(), vSecond);
    QCOMPARE(vRows.Rows.at(0).mid(1), vRows.Rows.at(1).mid(1));
    const QList<QJsonArray> vLines = zrAuditLines(*FStation);
    QCOMPARE(vLines.size(), 1);
    QCOMPARE(vLines.at(0).size(), 2);
    QCOMPARE(vLines.at(0).at(1).toObject().keys(),
             QStringList{QStringLiteral("usInserted$T_RESTPOST$%1").arg(vSecond)});
    QCOMPARE(zrImageWithout(vLines.at(0), 1, QStringLiteral("RTP_ZRID")),
             zrImageWithout(vLines.at(0), 0, QStringLiteral("RTP_ZRID")));
    QCOMPARE(zrCount(*FConnection, QStringLiteral("SELECT COUNT(*) FROM ZR_LOG")), qint64(1));
}

void tst_store_access::insertWithTheCommitRolledBackLeavesNothing()
{
    {
        ZRTransaction vTransaction(*FConnection);
        FConnection->zrInsertWithCommit(QStringLiteral("T_RESTPOST"), zrRestRow(5));
        // Left without its commit.
    }
    // The next commit writes only its own row.
    FConnection->zrInsertWithCommit(QStringLiteral("T_RESTPOST"), zrRestRow(6));
    QCOMPARE(FConnection->zrTransactionCount(), 0);
    const ZRResultSet vRows = FConnection->zrRun(QStringLiteral("SELECT RTP_ZRID FROM T_RESTPOST"));
    QCOMPARE(vRows.Rows.size(), 1);
    QCOMPARE(vRows.Rows.first().at(0).toLongLong(), qint64(6));
    const QList<QJsonArray> vLines = zrAuditLines(*FStation);
    QCOMPARE(vLines.size(), 1);
    QCOMPARE(vLines.at(0).size(), 1);
}

void tst_store_access::insertWithTheCommitRefusesUnknownColumns()
{
    QVariantMap vRow = zrRestRow(5);
    vRow.insert(QStringLiteral("RTP_DATA) VALUES (1); DELETE FROM T_MAP; --"), 1);
    QVERIFY_THROWS_EXCEPTION(ZRException, FConnection->zrInsertWithCommit(QStringLiteral("T_RESTPOST"), vRow));
    QVERIFY_THROWS_EXCEPTION(ZRException,
                             FConnection->zrInsertWithCommit(QStringLiteral("T_RESTPOST; --"), zrRestRow(5)));
    QCOMPARE(zrCount(*FConnection, QStringLiteral("SELECT COUNT(*) FROM T_RESTPOST")), qint64(0));
    QCOMPARE(FConnection->zrTransactionCount(), 0);
}

namespace {

// Another attachment changing the map's name at once, as a second station would.
void zrRenameElsewhere(const ZRConnectionParams &aParams, qint64 aId, const QString &aName)
{
    ZRConnection vOther;
    vOther.zrAttach(aParams);
    vOther.zrRun(QStringLiteral("UPDATE T_MAP SET MAP_NAME=:NAME WHERE MAP_ZRID=:ID"),
                 {{QStringLiteral("NAME"), aName}, {QStringLiteral("ID"), aId}});
}

} // namespace

void tst_store_access::conflictIsRetriedInAFreshTransaction()
{
    const qint64 vId = zrInsertMap(*FConnection, QStringLiteral("Ward 5"));
    QStringList vSeen;
    zrRetryOnConflict(*FConnection, QStringLiteral("changed elsewhere"), [&] {
        ZRTransaction vTransaction(*FConnection);
        // The snapshot is taken; the other station's change commits after it.
        vSeen << FConnection->zrRun(QStringLiteral("SELECT MAP_NAME FROM T_MAP WHERE MAP_ZRID=:ID"), {{"ID", vId}})
                     .Rows.first()
                     .at(0)
                     .toString();
        if (vSeen.size() == 1)
            zrRenameElsewhere(FParams, vId, QStringLiteral("Ward 5 East"));
        zrExec(*FConnection, QStringLiteral("UPDATE T_MAP SET MAP_NAME=MAP_NAME || ' (seen)' WHERE MAP_ZRID=:ID"),
               {{QStringLiteral("ID"), vId}});
        vTransaction.zrCommit();
    });
    QCOMPARE(vSeen, (QStringList{"Ward 5", "Ward 5 East"}));
    QCOMPARE(FConnection->zrRun(QStringLiteral("SELECT MAP_NAME FROM T_MAP WHERE MAP_ZRID=:ID"), {{"ID", vId}})
                 .Rows.first()
                 .at(0)
                 .toString(),
             QStringLiteral("Ward 5 East (seen)"));
    QCOMPARE(FConnection->zrTransactionCount(), 0);
}

void tst_store_access::secondConflictIsToldInPlainWords()
{
    const qint64 vId = zrInsertMap(*FConnection, QStringLiteral("Ward 6"));
    int vTries = 0;
    QString vMessage;
    long vCode = 0;
    try {
        zrRetryOnConflict(*FConnection, QStringLiteral("The map was changed elsewhere"), [&] {
            ZRTransaction vTransaction(*FConnection);
            FConnection->zrRun(QStringLiteral("SELECT MAP_NAME FROM T_MAP WHERE MAP_ZRID=:ID"), {{"ID", vId}});
            zrRenameElsewhere(FParams, vId, QStringLiteral("Ward 6-%1").arg(++vTries));
            zrExec(*FConnection, QStringLiteral("UPDATE T_MAP SET MAP_NAME='mine' WHERE MAP_ZRID=:ID"),
                   {{QStringLiteral("ID"), vId}});
            vTransaction.zrCommit();
        });
    } catch (const ZRDatabaseError &vError) {
        vMessage = vError.message();
        vCode = vError.zrCode();
    }
    QCOMPARE(vTries, 2);
    QCOMPARE(vMessage, QStringLiteral("ZRException\rThe map was changed elsewhere"));
    QVERIFY(ZRDatabaseError(QString(), vCode).zrIsUpdateConflict());
    QCOMPARE(FConnection->zrTransactionCount(), 0);
    QCOMPARE(zrCount(*FConnection, QStringLiteral("SELECT COUNT(*) FROM T_MAP WHERE MAP_NAME='Ward 6-2'")), qint64(1));
}

void tst_store_access::conflictInsideAnOpenTransactionGoesUp()
{
    const qint64 vId = zrInsertMap(*FConnection, QStringLiteral("Ward 7"));
    int vTries = 0;
    bool vConflict = false;
    ZRTransaction vOuter(*FConnection);
    FConnection->zrRun(QStringLiteral("SELECT MAP_NAME FROM T_MAP WHERE MAP_ZRID=:ID"), {{"ID", vId}});
    zrRenameElsewhere(FParams, vId, QStringLiteral("Ward 7 West"));
    try {
        zrRetryOnConflict(*FConnection, QStringLiteral("changed elsewhere"), [&] {
            ++vTries;
            zrExec(*FConnection, QStringLiteral("UPDATE T_MAP SET MAP_NAME='mine' WHERE MAP_ZRID=:ID"),
                   {{QStringLiteral("ID"), vId}});
        });
    } catch (const ZRDatabaseError &vError) {
        vConflict = vError.zrIsUpdateConflict();
    }
    QCOMPARE(vTries, 1);
    QVERIFY(vConflict);
}

QTEST_GUILESS_MAIN(tst_store_access)
#include "tst_access.moc"
