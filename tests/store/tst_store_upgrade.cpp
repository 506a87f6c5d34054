/*
 * Runs the database upgrade against Firebird test databases and checks what it leaves in the
 * schema, the rows and the audit log. A typical test builds a first-generation database, connects,
 * calls zrDoDataBaseUpdate, and reads the result back through SQL or the ZRSchemaPrint listings.
 * The expected schema comes from a database newly created beside the upgraded one, so the two ways
 * to reach the present layout are held against each other. Databases and connections are local to
 * a test, and the database is declared first so that its connections are destroyed before it. The
 * station, with its log file, is shared by the whole run.
 */
#include "ZRFirstGeneration.h"
#include "ZRSchemaPrint.h"
#include "ZRTestBell.h"
#include "ZRTestCall.h"
#include "ZRTestDatabase.h"
#include "ZRTestProxy.h"
#include "fixtures/ZRTestStation.h"

#include "common/ZRException.h"
#include "common/ZRTimeText.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"
#include "store/ZRSchema.h"
#include "store/ZRSchemaUpgrade.h"

#include <QTest>

using ZRFirstGeneration::ZRShape;

// QFETCH and addColumn pass test data through Qt's metatype system, which has to know the enum.
// The macro must stand at global scope, outside the anonymous namespace, and ahead of the first
// use.
Q_DECLARE_METATYPE(ZRShape)

namespace {

QString zrText(ZRConnection &aConnection, const QString &aSQL, const QVariantMap &aParams = QVariantMap())
{
    const ZRResultSet vResult = aConnection.zrRun(aSQL, aParams);
    return vResult.Rows.isEmpty() ? QStringLiteral("<none>") : vResult.Rows.at(0).at(0).toString();
}

// Everything a run of the upgrade could change.
QStringList zrState(ZRConnection &aConnection, const ZRTestStation &aStation)
{
    QStringList vState = ZRSchemaPrint::zrSchema(aConnection);
    vState << ZRSchemaPrint::zrRetiredColumns(aConnection) << ZRSchemaPrint::zrVersions(aConnection);
    // The key column passed with each table gives the rows a fixed order; without one, two
    // listings of unchanged data could differ.
    vState << ZRSchemaPrint::zrRows(aConnection, QStringLiteral("T_BELL"), QStringLiteral("BEL_ZRID"));
    vState << ZRSchemaPrint::zrRows(aConnection, QStringLiteral("T_DATE_LIST"), QStringLiteral("CAL_ZRID"));
    // T_MAP is absent until the upgrade has run, so this snapshot suits only upgraded or new
    // databases. remoteStationNeverUpgrades takes its own, smaller one for that reason.
    vState << ZRSchemaPrint::zrRows(aConnection, QStringLiteral("T_MAP"), QStringLiteral("MAP_ZRID"));
    vState << ZRSchemaPrint::zrRows(aConnection, QStringLiteral("T_BELLALIAS"), QStringLiteral("BAS_KEY"));
    // The log belongs to the state because a run that rewrites rows with their old values would
    // leave the tables equal and could still show up as new audit text.
    vState << aStation.zrReadText(QStringLiteral("data/LOG_DATA.txt"));
    return vState;
}

} // namespace

class tst_store_upgrade : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before the other slots, and a failure or skip raised here keeps them from
    // running.
    void initTestCase() { ZR_REQUIRE_SERVER(); }

    void upgradeEndsInTheNewSchema_data();
    void upgradeEndsInTheNewSchema();
    void callTimesAndTextsAreMoved_data();
    void callTimesAndTextsAreMoved();
    void dealingSecondsOfAStoppedStartAreFilledAgain();
    void bellTypesAndPairCodesAreFilled_data();
    void bellTypesAndPairCodesAreFilled();
    void oldestCallsGetTheSmallestIds();
    void secondRunChangesNothing_data();
    void secondRunChangesNothing();
    void movesAreAuditedOnceTheKeyExists();
    void remoteStationNeverUpgrades();
    void failingStepStopsAndNextRunCarriesOn();

private:
    // A first-generation database, connected and upgraded once.
    void zrUpgraded(ZRTestDatabase &aDatabase, ZRConnection &aConnection, ZRShape aShape = ZRShape::fgOldest);

    // Lives as long as the test object, so log text written by one test is still there for the
    // next. Tests that depend on the log's whole content set it first.
    ZRTestStation FStation;
};

// The old layout has to be in place before the connection opens, and the upgrade then runs on that
// same connection. It stays open for the caller, who can check that it works with the new schema
// without reconnecting.
void tst_store_upgrade::zrUpgraded(ZRTestDatabase &aDatabase, ZRConnection &aConnection, ZRShape aShape)
{
    ZRFirstGeneration::zrBuild(aDatabase.zrParams(), aShape);
    ZRSchema::zrConnected(aConnection, aDatabase.zrParams());
    zrDoDataBaseUpdate(aConnection);
}

void tst_store_upgrade::upgradeEndsInTheNewSchema_data()
{
    QTest::addColumn<ZRShape>("shape");
    QTest::addColumn<QStringList>("retired");
    // Old columns are kept under an UNUSE_ prefix, not dropped. They have to be nullable, since
    // the inserts of the present program do not name them and a NOT NULL column without a default
    // would refuse the row.
    QStringList vOldest{
        QStringLiteral("T_BELL.UNUSE_BEL_EXKEY|nullable"),
        QStringLiteral("T_BELL.UNUSE_BEL_EXKEY16|nullable"),
        QStringLiteral("T_BELL.UNUSE_BEL_ID|nullable"),
        QStringLiteral("T_BELL.UNUSE_BEL_INDEX|nullable"),
        QStringLiteral("T_BELL.UNUSE_BEL_MANAGER|nullable"),
        QStringLiteral("T_DATE_LIST.UNUSE_CAL_COMPLETE_BELL_KEY16|nullable"),
        QStringLiteral("T_DATE_LIST.UNUSE_DAT_ACTION_TIME|nullable"),
        QStringLiteral("T_DATE_LIST.UNUSE_DAT_CALL_TIME|nullable"),
        QStringLiteral("T_DATE_LIST.UNUSE_DAT_CANCEL_TIME|nullable"),
        QStringLiteral("T_DATE_LIST.UNUSE_DAT_DATE|nullable"),
        QStringLiteral("T_DATE_LIST.UNUSE_DAT_DATETIME|nullable"),
        QStringLiteral("T_DATE_LIST.UNUSE_DAT_DEALING_TIME|nullable"),
        QStringLiteral("T_DATE_LIST.UNUSE_DAT_DISPLAY1|nullable"),
        QStringLiteral("T_DATE_LIST.UNUSE_DAT_DISPLAY2|nullable"),
        QStringLiteral("T_DATE_LIST.UNUSE_DAT_INDEX|nullable"),
        QStringLiteral("T_DATE_LIST.UNUSE_DAT_MEMO|nullable"),
        QStringLiteral("T_DATE_LIST.UNUSE_DAT_PART|nullable"),
        QStringLiteral("T_DATE_LIST.UNUSE_DAT_RECALL_TIME|nullable"),
    };
    // The lists are compared position by position, and QString sorts by character code, where
    // digits and letters come before the bar. "UNUSE_BEL_EXKEY16|nullable" therefore moves ahead
    // of "UNUSE_BEL_EXKEY|nullable", although it is written after it above.
    vOldest.sort();
    QTest::newRow("oldest layout") << ZRShape::fgOldest << vOldest;
    QTest::newRow("as last shipped, with the old foreign key") << ZRShape::fgLastShipped << vOldest;
    QTest::newRow("oldest layout, whole action time texts") << ZRShape::fgWholeActionTime << vOldest;
}

void tst_store_upgrade::upgradeEndsInTheNewSchema()
{
    QFETCH(ZRShape, shape);
    QFETCH(QStringList, retired);
    ZRTestDatabase vDatabase;
    ZRConnection vOld;
    zrUpgraded(vDatabase, vOld, shape);
    ZRConnection vNew;
    // Connecting to an empty database is enough to give it the present schema. A change to that
    // schema thus needs no edit here, as long as the upgrade makes it too.
    ZRSchema::zrConnected(vNew, vDatabase.zrCreate(QStringLiteral("NEW.FDB")));
    QCOMPARE(ZRSchemaPrint::zrSchema(vOld), ZRSchemaPrint::zrSchema(vNew));
    // The schema listings can be equal only if they leave the retired columns out, so those are
    // checked on their own.
    QCOMPARE(ZRSchemaPrint::zrRetiredColumns(vOld), retired);
    QCOMPARE(ZRSchemaPrint::zrRows(vOld, QStringLiteral("T_MAP"), QStringLiteral("MAP_ZRID")),
             ZRSchemaPrint::zrRows(vNew, QStringLiteral("T_MAP"), QStringLiteral("MAP_ZRID")));
    QCOMPARE(ZRSchemaPrint::zrRows(vOld, QStringLiteral("T_BELLALIAS"), QStringLiteral("BAS_KEY")),
             ZRSchemaPrint::zrRows(vNew, QStringLiteral("T_BELLALIAS"), QStringLiteral("BAS_KEY")));
    // Its first start made the installation id, and nobody holds the hosting lease.
    QCOMPARE(zrText(vOld, QStringLiteral("SELECT CHAR_LENGTH(CNF_INSTALLATION) FROM ZR_CONFIG")), QStringLiteral("36"));
    QCOMPARE(zrText(vOld, QStringLiteral("SELECT '[' || HST_TOKEN || ']' FROM ZR_HOST WHERE HST_ZRID=0")),
             QStringLiteral("[]"));
    // The station's own writers supply no retired column, and their audited writes find the new
    // keys on the connection that upgraded.
    zrInsertCall(vOld, 1, QStringLiteral("26-12-31 05:00:00"),
                 {{QStringLiteral("CAL_BELL_CHIP"), QStringLiteral("D00004")}});
    const std::unique_ptr<ZRQuery> vQuery = vOld.NewQuery();
    vQuery->setSQL(QStringLiteral("UPDATE T_DATE_LIST SET CAL_STATUS='4' WHERE CAL_ZRID=1"));
    vQuery->zrExecSQL();
    // The closing quote is part of the search text: without it, "$1" would also match a longer id
    // such as 10000001.
    QVERIFY(
        FStation.zrReadText(QStringLiteral("data/LOG_DATA.txt")).contains(QLatin1String("usModified$T_DATE_LIST$1\"")));
}

void tst_store_upgrade::callTimesAndTextsAreMoved_data()
{
    QTest::addColumn<ZRShape>("shape");
    QTest::addColumn<int>("datIndex");
    QTest::addColumn<QString>("callTime");
    QTest::addColumn<QString>("recallTime");
    QTest::addColumn<QString>("completeTime");
    QTest::addColumn<QString>("display1");
    QTest::addColumn<QString>("memo");
    // Both layouts must lead to the same moved values, so the four calls are listed once and run
    // for each, which makes eight rows. The layout in the row name keeps the names distinct.
    for (const ZRShape vShape : {ZRShape::fgOldest, ZRShape::fgWholeActionTime}) {
        const char *vLayout = vShape == ZRShape::fgOldest ? "time of day" : "whole action time";
        QTest::addRow("%s: recalled and cancelled", vLayout)
            << vShape << 1 << QStringLiteral("21-06-18 16:00:22") << QStringLiteral("21-06-18 16:05:00")
            << QStringLiteral("21-06-18 16:10:30") << QStringLiteral("Room 3") << QStringLiteral("done");
        QTest::addRow("%s: blank recall, no display", vLayout)
            << vShape << 3 << QStringLiteral("21-06-18 16:00:22") << QString() << QStringLiteral("21-06-18 16:01:00")
            << QString() << QString();
        QTest::addRow("%s: open, null times", vLayout)
            << vShape << 4 << QStringLiteral("22-01-02 03:04:05") << QString() << QString() << QStringLiteral("Room 4")
            << QString();
        // The apostrophe checks that the memo is moved as a value; pasted into an SQL literal, it
        // would end the text early.
        QTest::addRow("%s: empty recall, quoted memo", vLayout)
            << vShape << 2 << QStringLiteral("21-06-17 09:15:00") << QString() << QStringLiteral("21-06-17 09:20:00")
            << QString() << QStringLiteral("it's fixed");
    }
}

// Finds the call by its retired index, because CAL_ZRID is handed out by the upgrade and is not
// known beforehand. An expected QString() matches a null column as well as an empty one, since
// both read as an empty text.
void tst_store_upgrade::callTimesAndTextsAreMoved()
{
    QFETCH(ZRShape, shape);
    QFETCH(int, datIndex);
    QFETCH(QString, callTime);
    QFETCH(QString, recallTime);
    QFETCH(QString, completeTime);
    QFETCH(QString, display1);
    QFETCH(QString, memo);
    ZRTestDatabase vDatabase;
    ZRConnection vConnection;
    zrUpgraded(vDatabase, vConnection, shape);
    const ZRResultSet vRow = vConnection.zrRun(
        QStringLiteral("SELECT CAL_CALL_TIME, CAL_RECALL_TIME, CAL_COMPLETE_TIME, CAL_ACTION_TIME, CAL_DISPLAY1, "
                       "CAL_COMPLETE_MEMO, CAL_CALVETRA_SECTION01, CAL_SECTION, CAL_DEALING_SECONDS FROM T_DATE_LIST "
                       "WHERE UNUSE_DAT_INDEX=:I"),
        {{QStringLiteral("I"), datIndex}});
    // Rows.at(0) needs a row to exist; QCOMPARE leaves the function when the count is wrong, so
    // the access below is not reached.
    QCOMPARE(vRow.Rows.size(), 1);
    const ZRRecord &vCall = vRow.Rows.at(0);
    QCOMPARE(vCall.at(0).toString(), callTime);
    QCOMPARE(vCall.at(1).toString(), recallTime);
    QCOMPARE(vCall.at(2).toString(), completeTime);
    // The old action time is the cancel time here, or the call time where a whole text has none.
    const bool vCallTimeAction = shape == ZRShape::fgWholeActionTime && completeTime.isEmpty();
    // Call 4 has no cancel time: in the whole-text layout its action time becomes 22-01-02
    // 03:04:05, its call time, and in the time-of-day layout it stays empty.
    QCOMPARE(vCall.at(3).toString(), vCallTimeAction ? callTime : completeTime);
    QCOMPARE(vCall.at(4).toString(), display1);
    QCOMPARE(vCall.at(5).toString(), memo);
    QCOMPARE(vCall.at(6), QVariant(QString()));
    QCOMPARE(vCall.at(7), QVariant(QString()));
    // The seconds the statistics count, worked out for the calls there were.
    QCOMPARE(vCall.at(8).toLongLong(),
             completeTime.isEmpty() ? 0 : ZRTimeText::zrSecondsBetween(callTime, completeTime));
}

// A start stopped before the dealing seconds were committed left no trigger: the next start fills
// them again.
void tst_store_upgrade::dealingSecondsOfAStoppedStartAreFilledAgain()
{
    ZRTestDatabase vDatabase;
    ZRConnection vConnection;
    zrUpgraded(vDatabase, vConnection);
    const QString vSeconds = QStringLiteral("SELECT CAL_ZRID, CAL_DEALING_SECONDS FROM T_DATE_LIST ORDER BY 1");
    const QStringList vFilled = ZRSchemaPrint::zrLines(vConnection, vSeconds);
    // Call 1 ran from 16:00:22 to 16:10:30, which is 10 minutes 8 seconds or 608. Without this
    // check, a first upgrade that filled nothing would leave only zeros, and the comparison after
    // the reset would pass without proving a refill.
    QVERIFY(vFilled.join(QLatin1Char(' ')).contains(QLatin1String("|608")));
    // The missing trigger is the sign by which the next run knows that the seconds are not
    // finished. It is dropped before the zeros are written, so it cannot act on that update.
    vConnection.zrRun(QStringLiteral("DROP TRIGGER ") + ZRSchema::zrDealingSecondsTrigger().Name);
    vConnection.zrRun(QStringLiteral("UPDATE T_DATE_LIST SET CAL_DEALING_SECONDS = 0"));
    zrDoDataBaseUpdate(vConnection);
    QCOMPARE(ZRSchemaPrint::zrLines(vConnection, vSeconds), vFilled);
    // The trigger must be back, or a later start would take the seconds for unfinished again.
    QVERIFY(ZRSchema::zrTriggerExists(vConnection, ZRSchema::zrDealingSecondsTrigger().Name));
}

void tst_store_upgrade::bellTypesAndPairCodesAreFilled_data()
{
    QTest::addColumn<QString>("key16");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("pairCode");
    QTest::addColumn<QString>("send");
    QTest::addColumn<QString>("chip");
    // The pair code " 1" has a leading space that belongs to the value; the comparison does not
    // trim it.
    QTest::newRow("call key keeps its key number")
        << QStringLiteral("14") << QStringLiteral("1") << QStringLiteral(" 1") << QStringLiteral("O")
        << QStringLiteral("A00001");
    QTest::newRow("A4 pair cancel") << QStringLiteral("A4") << QStringLiteral("2") << QStringLiteral("17")
                                    << QStringLiteral("X") << QStringLiteral("A00001");
    QTest::newRow("F4 total cancel") << QStringLiteral("F4") << QStringLiteral("5") << QString() << QStringLiteral("X")
                                     << QStringLiteral("B00002");
    QTest::newRow("34 pair cancel") << QStringLiteral("34") << QStringLiteral("2") << QStringLiteral("3")
                                    << QStringLiteral("X") << QStringLiteral("C00003");
}

// Looks a bell up by BEL_KEY16 alone, so a key code in the data may occur only once in the built
// database. The chip would not do: A00001 has both key 14 and key A4.
void tst_store_upgrade::bellTypesAndPairCodesAreFilled()
{
    QFETCH(QString, key16);
    QFETCH(QString, type);
    QFETCH(QString, pairCode);
    QFETCH(QString, send);
    QFETCH(QString, chip);
    ZRTestDatabase vDatabase;
    ZRConnection vConnection;
    zrUpgraded(vDatabase, vConnection);
    const ZRResultSet vRow = vConnection.zrRun(
        QStringLiteral("SELECT BEL_TYPE, BEL_PAIRCODE, BEL_SEND, BEL_CHIP, BEL_GROUP, MAP_ZRID, BEL_SECTION, "
                       "DEVICE_NO_POWER, DEVICE_LOW_BATTERY, BEL_TOP FROM T_BELL WHERE BEL_KEY16=:K"),
        {{QStringLiteral("K"), key16}});
    QCOMPARE(vRow.Rows.size(), 1);
    const ZRRecord &vBell = vRow.Rows.at(0);
    QCOMPARE(vBell.at(0).toString(), type);
    QCOMPARE(vBell.at(1).toString(), pairCode);
    QCOMPARE(vBell.at(2).toString(), send);
    QCOMPARE(vBell.at(3).toString(), chip);
    // The group of an upgraded bell starts out as its own chip.
    QCOMPARE(vBell.at(4).toString(), chip);
    QCOMPARE(vBell.at(5).toLongLong(), 0);
    // Tested with isNull because toString would turn a null into the same empty text as a filled,
    // empty section.
    QVERIFY(!vBell.at(6).isNull());
    QCOMPARE(vBell.at(7).toString(), QStringLiteral("0"));
    QCOMPARE(vBell.at(8).toString(), QStringLiteral("0"));
    QCOMPARE(vBell.at(9).toDouble(), 0.0);
}

// Ids follow the call time, not the old index. Call 2 is from 21-06-17 and comes first, calls 1
// and 3 share 21-06-18 16:00:22 and keep their index order, and call 4 is from 2022, which gives
// 2, 1, 3, 4.
void tst_store_upgrade::oldestCallsGetTheSmallestIds()
{
    ZRTestDatabase vDatabase;
    ZRConnection vConnection;
    zrUpgraded(vDatabase, vConnection);
    QStringList vByTime;
    for (const ZRRecord &vRow :
         vConnection.zrRun(QStringLiteral("SELECT UNUSE_DAT_INDEX FROM T_DATE_LIST ORDER BY CAL_ZRID")).Rows)
        vByTime << vRow.at(0).toString();
    QCOMPARE(vByTime,
             (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}));
    // Checking the smallest id covers them all. An empty table fails too, since its MIN is null
    // and converts to 0.
    QVERIFY(zrText(vConnection, QStringLiteral("SELECT MIN(CAL_ZRID) FROM T_DATE_LIST")).toLongLong() > 10000000);
    // The inner query puts the bells in id order before LIST joins them with commas, so the text
    // shows that bells are numbered by their old index.
    QCOMPARE(zrText(vConnection, QStringLiteral("SELECT LIST(UNUSE_BEL_INDEX) FROM (SELECT UNUSE_BEL_INDEX FROM T_BELL "
                                                "ORDER BY BEL_ZRID)")),
             QStringLiteral("1,2,3,4"));
}

void tst_store_upgrade::secondRunChangesNothing_data()
{
    QTest::addColumn<bool>("firstGeneration");
    QTest::newRow("upgraded first generation") << true;
    QTest::newRow("new database") << false;
}

// For the first-generation row, zrUpgraded has made the first run and the call below is the
// second. For a new database the call below is the first explicit one, and it must already find
// nothing to do.
void tst_store_upgrade::secondRunChangesNothing()
{
    QFETCH(bool, firstGeneration);
    ZRTestDatabase vDatabase;
    ZRConnection vConnection;
    if (firstGeneration) {
        zrUpgraded(vDatabase, vConnection);
    } else {
        ZRSchema::zrConnected(vConnection, vDatabase.zrCreate());
        ZRTestBellRow vRow;
        vRow.BEL_ZRID = 1001;
        vRow.BEL_CHIP = QStringLiteral("A00001");
        vRow.BEL_KEY = QStringLiteral(" 1");
        vRow.BEL_PC_DISPLAY1 = QStringLiteral("Room 1");
        vRow.BEL_COLOR = QStringLiteral("");
        vRow.DEVICE_NO_POWER = QStringLiteral("0");
        vRow.DEVICE_LOW_BATTERY = QStringLiteral("0");
        // Gives the new database a bell, so that the listing has a row in which an unwanted
        // rewrite would show.
        zrInsertTestBell(vConnection, vRow, ZRTestBellWrite::Plain);
    }
    // Must come before the snapshot. It replaces the audit text of the setup with one known line,
    // and anything the next run writes to the log then makes the states differ.
    FStation.zrWriteText(QStringLiteral("data/LOG_DATA.txt"), QStringLiteral("before\n"));
    const QStringList vBefore = zrState(vConnection, FStation);
    zrDoDataBaseUpdate(vConnection);
    QCOMPARE(zrState(vConnection, FStation), vBefore);
}

// A new database already has its keys. Adding one old column to it gives the upgrade a move to
// make on a keyed table, where the audit entry can name the row by its id.
void tst_store_upgrade::movesAreAuditedOnceTheKeyExists()
{
    ZRTestDatabase vDatabase;
    ZRConnection vConnection;
    ZRSchema::zrConnected(vConnection, vDatabase.zrCreate());
    vConnection.zrRun(QStringLiteral("ALTER TABLE T_DATE_LIST ADD DAT_MEMO VARCHAR(200)"));
    zrInsertCall(vConnection, 10000001, QStringLiteral("21-06-18 16:00:22"),
                 {{QStringLiteral("CAL_STATUS"), QStringLiteral("2")},
                  {QStringLiteral("DAT_MEMO"), QStringLiteral("old memo")}});
    // Emptied after the insert and before the upgrade, so that whatever is found below was written
    // by the upgrade.
    FStation.zrWriteText(QStringLiteral("data/LOG_DATA.txt"), QString());
    zrDoDataBaseUpdate(vConnection);
    QCOMPARE(zrText(vConnection, QStringLiteral("SELECT CAL_COMPLETE_MEMO FROM T_DATE_LIST")),
             QStringLiteral("old memo"));
    QCOMPARE(ZRSchemaPrint::zrRetiredColumns(vConnection),
             QStringList{QStringLiteral("T_DATE_LIST.UNUSE_DAT_MEMO|nullable")});
    const QString vAudit = FStation.zrReadText(QStringLiteral("data/LOG_DATA.txt"));
    QVERIFY2(vAudit.contains(QLatin1String("usModified$T_DATE_LIST$10000001")), qPrintable(vAudit));
    QVERIFY(vAudit.contains(QLatin1String("old memo")));
}

// Reaches the same database under a second loopback address through a proxy, so the connection
// names a server other than the one in the database's own parameters. The upgrade must then return
// without an error and without changing anything.
void tst_store_upgrade::remoteStationNeverUpgrades()
{
    ZRTestDatabase vDatabase;
    ZRFirstGeneration::zrBuild(vDatabase.zrParams());
    ZRTestProxy vProxy(QHostAddress(QStringLiteral("127.0.0.2")), quint16(ZRTestDatabase::zrPort()));
    if (!vProxy.zrStart())
        QSKIP("127.0.0.2 cannot be bound here");
    ZRConnectionParams vParams = vDatabase.zrParams();
    vParams.Server = QStringLiteral("127.0.0.2");
    // Read after zrStart has succeeded, and used together with the changed address so that traffic
    // goes through the proxy.
    vParams.Port = vProxy.zrPort();
    ZRConnection vConnection;
    ZRSchema::zrConnected(vConnection, vParams);
    // Orders the bells by BEL_INDEX, the old name, which still exists only as long as no upgrade
    // has renamed it.
    const auto zrOldState = [&] {
        return ZRSchemaPrint::zrSchema(vConnection) + ZRSchemaPrint::zrVersions(vConnection) +
               ZRSchemaPrint::zrRows(vConnection, QStringLiteral("T_BELL"), QStringLiteral("BEL_INDEX"));
    };
    const QStringList vBefore = zrOldState();
    zrDoDataBaseUpdate(vConnection);
    QCOMPARE(zrOldState(), vBefore);
    QVERIFY(!vConnection.zrTableExists(QStringLiteral("T_MAP")));
}

void tst_store_upgrade::failingStepStopsAndNextRunCarriesOn()
{
    ZRTestDatabase vDatabase;
    ZRFirstGeneration::zrBuild(vDatabase.zrParams());
    ZRConnection vConnection;
    ZRSchema::zrConnected(vConnection, vDatabase.zrParams());
    // A second key F4 on chip B00002: the unique key of chip and key code cannot be added.
    vConnection.zrRun(QStringLiteral("INSERT INTO T_BELL (BEL_INDEX, BEL_ID, BEL_KEY, BEL_KEY16) "
                                     "VALUES (9, 'B00002', '16', 'F4')"));
    try {
        zrDoDataBaseUpdate(vConnection);
        // Reached only when no error was thrown. QFAIL records the failure and returns, so the
        // checks after the catch block are not run on a wrongly upgraded database.
        QFAIL("the upgrade passed over a duplicate bell");
    } catch (const ZRError &vError) {
        // The step, the statement, and the server's own words.
        const QString vMessage = vError.message();
        // The step's number and name are part of the expected text, so inserting or renaming steps
        // ahead of the keys means changing it here.
        QVERIFY2(vMessage.contains(QLatin1String("step 14 (keys)")), qPrintable(vMessage));
        QVERIFY2(vMessage.contains(QLatin1String("ALTER TABLE T_BELL ADD CONSTRAINT BEL_UK_CHIP_KEY16")),
                 qPrintable(vMessage));
        QVERIFY2(vMessage.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY constraint")),
                 qPrintable(vMessage));
    }
    // The failed step must not leave a transaction open, or the statements below would run inside
    // it and the next run would not start from a settled state.
    QCOMPARE(vConnection.zrTransactionCount(), 0);
    QVERIFY(!vConnection.zrInTransaction());
    // Done before the failing key, and not after it.
    QVERIFY(vConnection.zrTableExists(QStringLiteral("T_MAP")));
    QCOMPARE(zrText(vConnection, QStringLiteral("SELECT COUNT(*) FROM T_DATE_LIST WHERE CAL_ZRID IS NULL")),
             QStringLiteral("0"));
    // T_BELL already has its primary key although the unique key after it failed, while
    // T_DATE_LIST has none yet. Work finished earlier in the failing step is therefore kept, and
    // the next run has to accept a step that is half done.
    QCOMPARE(vConnection.zrKeyFields(QStringLiteral("T_BELL")), QStringList{QStringLiteral("BEL_ZRID")});
    QVERIFY(vConnection.zrKeyFields(QStringLiteral("T_DATE_LIST")).isEmpty());

    // The row went in under BEL_INDEX, but the stopped run had already renamed that column, so it
    // is deleted by the new name.
    vConnection.zrRun(QStringLiteral("DELETE FROM T_BELL WHERE UNUSE_BEL_INDEX=9"));
    zrDoDataBaseUpdate(vConnection);
    ZRConnection vNew;
    ZRSchema::zrConnected(vNew, vDatabase.zrCreate(QStringLiteral("NEW.FDB")));
    // Stopping and carrying on must end in the same schema as a run without interruption.
    QCOMPARE(ZRSchemaPrint::zrSchema(vConnection), ZRSchemaPrint::zrSchema(vNew));
}

// Supplies a main with a QCoreApplication and no GUI. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_store_upgrade)
#include "tst_store_upgrade.moc"
