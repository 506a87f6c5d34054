#include "ZRTestCall.h"
#include "ZRTestDatabase.h"

#include "store/ZRConnection.h"
#include "store/ZRQuery.h"
#include "store/ZRSchema.h"
#include "views/ZRCallCounts.h"
#include "views/ZRViewStatements.h"

#include <QtTest>

namespace {

// The rows of aSQL over the range, as "first column=second column".
QStringList zrRun(ZRConnection &aConnection, const QString &aSQL, const QDate &aFrom, const QDate &aTo)
{
    const ZRViewStatements::ZRDayRange vRange = ZRViewStatements::ZRDayRange::zrOf(aFrom, aTo);
    auto vQuery = aConnection.NewQuery();
    vQuery->setSQL(aSQL);
    vQuery->setParam(QStringLiteral("FROM_TIME"), vRange.FROM_TIME);
    vQuery->setParam(QStringLiteral("TO_TIME"), vRange.TO_TIME);
    vQuery->open();
    QStringList vRows;
    for (const ZRRecord &vRecord : vQuery->records())
        vRows << vRecord.value(0).toString().trimmed() + QLatin1Char('=') + vRecord.value(1).toString().trimmed();
    return vRows;
}

} // namespace

class tst_views_statements : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void logRange_data();
    void logRange();
    void logColumns();
    void logPage();
    void charts();
    void openCallCount();

private:
    std::unique_ptr<ZRTestDatabase> FDatabase;
    ZRConnection FConnection;
};

void tst_views_statements::initTestCase()
{
    ZR_REQUIRE_SERVER();
    FDatabase = std::make_unique<ZRTestDatabase>();
    ZRSchema::zrConnected(FConnection, FDatabase->zrCreate());
    // Around 2024-05-06: an open call of last month, completed calls inside and around a week,
    // a pending one of last month, and a final one on the week's last evening.
    zrInsertCall(FConnection, 1, QStringLiteral("24-04-02 10:00:00"));
    zrInsertCall(FConnection, 2, QStringLiteral("24-04-30 23:59:59"), {{"CAL_STATUS", "2"}});
    zrInsertCall(FConnection, 3, QStringLiteral("24-05-01 00:00:00"), {{"CAL_STATUS", "2"}});
    zrInsertCall(FConnection, 4, QStringLiteral("24-05-03 08:15:00"), {{"CAL_STATUS", "4"}});
    zrInsertCall(FConnection, 5, QStringLiteral("24-05-03 08:45:00"),
                 {{"CAL_STATUS", "6"},
                  {"CAL_COMPLETE_TIME", "24-05-03 08:50:00"},
                  {"CAL_DISPLAY1", "Room 5"},
                  {"CAL_DISPLAY2", " bed 2"}});
    zrInsertCall(FConnection, 6, QStringLiteral("24-04-20 12:00:00"), {{"CAL_STATUS", "3"}});
    zrInsertCall(FConnection, 7, QStringLiteral("24-05-06 23:59:59"), {{"CAL_STATUS", "2"}});
    zrInsertCall(FConnection, 8, QStringLiteral("24-05-07 00:00:00"), {{"CAL_STATUS", "2"}});
}

void tst_views_statements::cleanupTestCase()
{
    FConnection.zrDisconnect();
}

void tst_views_statements::logRange_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("ids");
    // Open and pending calls whatever their date, newest first; completed ones by their date.
    QTest::newRow("the week") << QDate(2024, 5, 1) << QDate(2024, 5, 6) << QStringList{"7", "6", "5", "4", "3", "1"};
    QTest::newRow("one day") << QDate(2024, 5, 3) << QDate(2024, 5, 3) << QStringList{"6", "5", "4", "1"};
    QTest::newRow("the day before") << QDate(2024, 4, 30) << QDate(2024, 4, 30) << QStringList{"6", "2", "1"};
    QTest::newRow("nothing completed") << QDate(2024, 3, 1) << QDate(2024, 3, 2) << QStringList{"6", "1"};
}

void tst_views_statements::logRange()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, ids);
    QStringList vIds;
    for (const QString &vRow : zrRun(FConnection, ZRViewStatements::zrLogSQL(), from, to))
        vIds << vRow.section(QLatin1Char('='), 0, 0);
    QCOMPARE(vIds, ids);
}

void tst_views_statements::logColumns()
{
    auto vQuery = FConnection.NewQuery();
    vQuery->setSQL(ZRViewStatements::zrLogSQL());
    const ZRViewStatements::ZRDayRange vRange =
        ZRViewStatements::ZRDayRange::zrOf(QDate(2024, 5, 3), QDate(2024, 5, 3));
    vQuery->setParam(QStringLiteral("FROM_TIME"), vRange.FROM_TIME);
    vQuery->setParam(QStringLiteral("TO_TIME"), vRange.TO_TIME);
    vQuery->open();
    QVERIFY(vQuery->locate(QStringLiteral("CAL_ZRID"), 5));
    QCOMPARE(vQuery->fieldByName(QStringLiteral("CAL_DISPLAY")).toString(), QStringLiteral("Room 5 bed 2"));
    QCOMPARE(vQuery->fieldByName(QStringLiteral("CAL_CALL_TIME")).toString(), QStringLiteral("05-03 08:45:00"));
    QCOMPARE(vQuery->fieldByName(QStringLiteral("CAL_COMPLETE_TIME")).toString(), QStringLiteral("05-03 08:50:00"));
    QCOMPARE(vQuery->fields().first().Name, QStringLiteral("CAL_ZRID"));
}

void tst_views_statements::logPage()
{
    QStringList vIds;
    for (const QString &vRow :
         zrRun(FConnection, ZRViewStatements::zrLogSQL(QString(), 3), QDate(2024, 5, 1), QDate(2024, 5, 6)))
        vIds << vRow.section(QLatin1Char('='), 0, 0);
    QCOMPARE(vIds, (QStringList{"7", "6", "5"}));
    // A page walks the id index newest first; some calls by their ids are sorted, not found by
    // walking every call ever made.
    const QString vPage = FConnection.zrPlan(ZRViewStatements::zrLogSQL(QString(), 100));
    QVERIFY2(vPage.contains(QLatin1String("ORDER CAL_IX_ZRID_DESC")), qPrintable(vPage));
    QVERIFY2(!vPage.contains(QLatin1String("SORT")), qPrintable(vPage));
    const QString vSome =
        FConnection.zrPlan(ZRViewStatements::zrLogSQL(QStringLiteral(" AND V_LOG.CAL_ZRID IN (1, 5)")));
    QVERIFY2(!vSome.contains(QLatin1String("ORDER CAL_IX_ZRID_DESC")), qPrintable(vSome));
}

void tst_views_statements::charts()
{
    const QDate vFrom(2024, 5, 1);
    const QDate vTo(2024, 5, 6);
    const ZRViewStatements::ZRDayRange vRange = ZRViewStatements::ZRDayRange::zrOf(vFrom, vTo);
    ZRCallCounts vCounts;
    vCounts.zrSetAll(
        FConnection.zrRun(ZRViewStatements::zrChartCountsSQL(), {{QStringLiteral("FROM_TIME"), vRange.FROM_TIME},
                                                                 {QStringLiteral("TO_TIME"), vRange.TO_TIME}}));
    const auto vText = [](const QList<ZRCountChartLook::ZRColumn> &aColumns) {
        QStringList vList;
        for (const auto &vColumn : aColumns)
            vList << vColumn.Category + QLatin1Char('=') + QString::number(vColumn.Count);
        return vList;
    };
    // Hours and days without calls have no column.
    QCOMPARE(vText(vCounts.zrHourColumns()), (QStringList{"00=1", "08=2", "23=1"}));
    QCOMPARE(vText(vCounts.zrDateColumns()), (QStringList{"24-05-01=1", "24-05-03=2", "24-05-06=1"}));
    QCOMPARE(vCounts.zrTotal(), 4);

    // Today's counts read again replace that day's only.
    ZRResultSet vToday;
    vToday.Fields = {{QStringLiteral("THE_DATE")}, {QStringLiteral("THE_HOUR")}, {QStringLiteral("CALLCOUNT")}};
    vToday.Rows = {{QStringLiteral("24-05-06"), QStringLiteral("23"), 3},
                   {QStringLiteral("24-05-06"), QStringLiteral("xx"), 1}};
    vCounts.zrSetDay(QStringLiteral("24-05-06"), vToday);
    QCOMPARE(vText(vCounts.zrHourColumns()), (QStringList{"00=1", "08=2", "23=3"}));
    QCOMPARE(vText(vCounts.zrDateColumns()), (QStringList{"24-05-01=1", "24-05-03=2", "24-05-06=4"}));
    QCOMPARE(vCounts.zrTotal(), 7);

    // From an hour on: that hour and later replaced, earlier hours and other hour texts kept.
    ZRResultSet vLastHours;
    vLastHours.Fields = vToday.Fields;
    vLastHours.Rows = {{QStringLiteral("24-05-06"), QStringLiteral("23"), 5}};
    vCounts.zrSetDay(QStringLiteral("24-05-06"), vToday, QString());
    ZRResultSet vMorning;
    vMorning.Fields = vToday.Fields;
    vMorning.Rows = {{QStringLiteral("24-05-06"), QStringLiteral("08"), 2}};
    vCounts.zrSetDay(QStringLiteral("24-05-06"), vMorning, QStringLiteral("08"));
    QCOMPARE(vText(vCounts.zrDateColumns()), (QStringList{"24-05-01=1", "24-05-03=2", "24-05-06=3"}));
    vCounts.zrSetDay(QStringLiteral("24-05-06"), vLastHours, QStringLiteral("22"));
    QCOMPARE(vText(vCounts.zrHourColumns()), (QStringList{"00=1", "08=4", "23=5"}));
    QCOMPARE(vText(vCounts.zrDateColumns()), (QStringList{"24-05-01=1", "24-05-03=2", "24-05-06=8"}));
}

void tst_views_statements::openCallCount()
{
    auto vQuery = FConnection.NewQuery();
    vQuery->setSQL(ZRViewStatements::zrOpenCallCountSQL());
    vQuery->open();
    // The pending call 6 is not counted.
    QCOMPARE(vQuery->value(0, QStringLiteral("CALLCOUNT")).toLongLong(), 1);
}

QTEST_GUILESS_MAIN(tst_views_statements)
#include "tst_views_statements.moc"
