#include "ZRTestCall.h"
#include "ZRTestDatabase.h"
#include "common/ZRTimeText.h"
#include "statistics/ZRStatisticsChart.h"
#include "statistics/ZRStatisticsRows.h"
#include "statistics/ZRStatisticsSql.h"
#include "statistics/ZRStatisticsSummary.h"
#include "store/ZRConnection.h"

#include <QTest>

#include <memory>

using ZRStatisticsChart::ZRChartType;

// The statistics' rows, figures and charts on a real database.
class tst_statistics_data : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ZRTestDatabase> FDatabase;
    std::unique_ptr<ZRConnection> FConnection;
    qint64 FNextId = 1;

    void call(const QString &aCallTime, const QVariantMap &aValues = {})
    {
        zrInsertCall(*FConnection, FNextId++, aCallTime, aValues);
    }

    // A call completed aSeconds after it was made, with status aStatus.
    void dealt(const QString &aCallTime, qint64 aSeconds, const QString &aStatus, const QVariantMap &aValues = {})
    {
        QVariantMap vValues = aValues;
        const QDateTime vCall = ZRTimeText::zrToDateTime(aCallTime);
        vValues.insert(QStringLiteral("CAL_STATUS"), aStatus);
        vValues.insert(QStringLiteral("CAL_COMPLETE_TIME"), ZRTimeText::zrFromDateTime(vCall.addSecs(aSeconds)));
        call(aCallTime, vValues);
    }

    static ZRStatisticsSelection week()
    {
        ZRStatisticsSelection vSelection;
        vSelection.DateFrom = QDate(2026, 12, 24);
        vSelection.DateTo = QDate(2026, 12, 31);
        vSelection.DealingSeconds = 60;
        return vSelection;
    }

    QList<ZRStatisticsRow> listed(const ZRStatisticsSelection &aSelection)
    {
        return ZRStatisticsRows::zrReadPage(*FConnection, aSelection, nullptr, 1000).Rows;
    }

private slots:
    void init()
    {
        ZR_REQUIRE_SERVER();
        FDatabase = std::make_unique<ZRTestDatabase>();
        const ZRConnectionParams vParams = FDatabase->zrCreate();
        FConnection = std::make_unique<ZRConnection>();
        FConnection->zrAttach(vParams);
        FNextId = 1;
    }

    void cleanup()
    {
        FConnection.reset();
        FDatabase.reset();
    }

    void periodAndTimeOfDay()
    {
        call(QStringLiteral("26-12-23 12:00:00")); // before the period
        call(QStringLiteral("26-12-24 00:00:00"));
        call(QStringLiteral("26-12-31 23:59:30")); // inside a range ending "23:59"
        call(QStringLiteral("27-01-01 00:00:00")); // after it
        const QList<ZRStatisticsRow> vRows = listed(week());
        QCOMPARE(vRows.size(), 2);
        QCOMPARE(vRows.at(0).CAL_CALL_TIME, QStringLiteral("26-12-31 23:59:30")); // newest first
        QCOMPARE(vRows.at(1).ICALC_CALL_DATE, QStringLiteral("26-12-24"));

        ZRStatisticsSelection vMorning = week();
        vMorning.TimeFrom = QStringLiteral("00:00");
        vMorning.TimeTo = QStringLiteral("11:59");
        QCOMPARE(listed(vMorning).size(), 1);
    }

    void computedFields_data()
    {
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("dealingTime");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("responseInfo");
        const auto vMap = [](std::initializer_list<std::pair<const char *, QVariant>> aPairs) {
            QVariantMap vValues;
            for (const auto &vPair : aPairs)
                vValues.insert(QLatin1String(vPair.first), vPair.second);
            return vValues;
        };
        QTest::newRow("open call") << vMap({{"CAL_DISPLAY1", "Room 1"}}) << "Room 1"
                                   << "" << qint64(0) << "";
        QTest::newRow("both displays, five hours") << vMap({{"CAL_DISPLAY1", " Room 2 "},
                                                            {"CAL_DISPLAY2", "bed 1 "},
                                                            {"CAL_STATUS", "2"},
                                                            {"CAL_COMPLETE_TIME", "26-12-25 15:03:09"},
                                                            {"CAL_COMPLETE_BELL_CHIP", "1A2B3C"},
                                                            {"CAL_COMPLETE_BELL_KEY", "3"}})
                                                   << "Room 2-bed 1"
                                                   << "05:03:09" << qint64(5 * 3600 + 189) << "(1A2B3C-3)";
        QTest::newRow("hours beyond a day")
            << vMap({{"CAL_STATUS", "4"}, {"CAL_COMPLETE_TIME", "26-12-30 13:00:01"}}) << ""
            << "123:00:01" << qint64(123 * 3600 + 1) << "";
        QTest::newRow("completion that is no time")
            << vMap({{"CAL_STATUS", "2"}, {"CAL_COMPLETE_TIME", "garbage"}}) << ""
            << "00:00:00" << qint64(0) << "";
    }

    void computedFields()
    {
        QFETCH(QVariantMap, values);
        call(QStringLiteral("26-12-25 10:00:00"), values);
        const QList<ZRStatisticsRow> vRows = listed(week());
        QCOMPARE(vRows.size(), 1);
        QTEST(vRows.at(0).ICALC_DISPLAY, "display");
        QTEST(vRows.at(0).ICALC_DEALINGTIME, "dealingTime");
        QTEST(vRows.at(0).CAL_DEALINGSECONDS, "seconds");
        QTEST(vRows.at(0).ICALC_RESPONSE_INFO, "responseInfo");
    }

    void summaryOfTenCalls()
    {
        // Three in time, two late, five not dealt with.
        for (int i = 0; i < 3; ++i)
            dealt(QStringLiteral("26-12-25 10:0%1:00").arg(i), 30, QStringLiteral("2"));
        for (int i = 0; i < 2; ++i)
            dealt(QStringLiteral("26-12-25 11:0%1:00").arg(i), 120, QStringLiteral("5"));
        for (int i = 0; i < 5; ++i)
            call(QStringLiteral("26-12-25 12:0%1:00").arg(i));
        const ZRStatisticsSummary vAll = ZRStatisticsSummary::zrRead(*FConnection, week());
        QCOMPARE(vAll.Count, 10);
        QCOMPARE(vAll.Before, 3);
        QCOMPARE(vAll.After, 2);
        QCOMPARE(vAll.NotDealing, 5);
        QCOMPARE(QString::number(vAll.BeforePercent, 'f', 2), QStringLiteral("30.00"));
        QCOMPARE(QString::number(vAll.AfterPercent, 'f', 2), QStringLiteral("20.00"));
        QCOMPARE(QString::number(vAll.NotDealingPercent, 'f', 2), QStringLiteral("50.00"));
        // Open calls count 0 seconds: (3*30 + 2*120) / 10 = 33.
        QCOMPARE(vAll.Average, QStringLiteral("00:00:33"));
        QCOMPARE(vAll.Median, QStringLiteral("00:00:30"));
        QCOMPARE(vAll.Percentile90, QStringLiteral("00:02:00"));

        ZRStatisticsSelection vTreated = week();
        vTreated.Method = ZRDealingMethod::dmTreated;
        const ZRStatisticsSummary vOnlyTreated = ZRStatisticsSummary::zrRead(*FConnection, vTreated);
        QCOMPARE(vOnlyTreated.Count, 5);
        QCOMPARE(vOnlyTreated.Average, QStringLiteral("00:01:06")); // larger than over all calls
    }

    void summaryWithoutRows()
    {
        call(QStringLiteral("27-01-05 10:00:00")); // outside the period
        const ZRStatisticsSummary vNone = ZRStatisticsSummary::zrRead(*FConnection, week());
        QCOMPARE(vNone.Count, 0);
        QCOMPARE(vNone.BeforePercent, 0.0);
        QVERIFY(vNone.Average.isEmpty());
    }

    void methods_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("statuses");
        QTest::newRow("all calls") << int(ZRDealingMethod::dmAllCalls) << "012345678";
        QTest::newRow("treated") << int(ZRDealingMethod::dmTreated) << "2345";
        QTest::newRow("treated in time") << int(ZRDealingMethod::dmTreatedInTime) << "23";
        QTest::newRow("treated late") << int(ZRDealingMethod::dmTreatedLate) << "45";
        QTest::newRow("by pc") << int(ZRDealingMethod::dmTreatedByPC) << "45";
        QTest::newRow("not treated") << int(ZRDealingMethod::dmNotTreated) << "01";
    }

    void methods()
    {
        QFETCH(int, method);
        QFETCH(QString, statuses);
        // One call a status; "2" and "3" in time, "4" and "5" late; "6", "7", "8" only under all calls.
        for (int vStatus = 0; vStatus <= 8; ++vStatus) {
            const QString vTime = QStringLiteral("26-12-26 10:00:0%1").arg(vStatus);
            if (vStatus == 0 || vStatus == 1 || vStatus == 8)
                call(vTime, {{QStringLiteral("CAL_STATUS"), QString::number(vStatus)}});
            else
                dealt(vTime, vStatus <= 3 ? 10 : 100, QString::number(vStatus));
        }
        ZRStatisticsSelection vSelection = week();
        vSelection.Method = method;
        QString vListed;
        for (const ZRStatisticsRow &vRow : listed(vSelection))
            vListed.prepend(vRow.CAL_STATUS);
        QCOMPARE(vListed, statuses);

        // The chart counts the same calls on the server.
        const auto vChart = ZRStatisticsChart::zrRead(*FConnection, vSelection, ZRChartType::ctDate);
        const int vCharted = vChart.isEmpty() ? 0 : vChart.at(0).second;
        QCOMPARE(vCharted, int(statuses.size()));
    }

    void aliasMethod()
    {
        FConnection->zrRun(QStringLiteral("UPDATE T_BELLALIAS SET BAS_ALIAS = 'Toilet' WHERE BAS_KEY = ' 1'"));
        FConnection->zrRun(
            QStringLiteral("INSERT INTO T_BELL (BEL_ZRID, BEL_CHIP, BEL_KEY, BEL_KEY16, BEL_GROUP, BEL_TYPE, "
                           "BEL_PAIRCODE, BEL_SECTION, BEL_RECEIVE, BEL_SEND, BEL_MAIN_DISPLAY, BEL_PC_DISPLAY1, "
                           "BEL_PC_DISPLAY2, BEL_COLOR, BEL_SOUND, BEL_LEFT, BEL_TOP, BEL_WIDTH, BEL_HEIGHT, MAP_ZRID, "
                           "BEL_MANAGER_NAME) VALUES (1, 'A00001', '1', '14', 'A00001', '1', '1', '', 'O', 'X', "
                           "'', '', '', 'clRed', '', 0, 0, 0, 0, 0, '')"));
        call(QStringLiteral("26-12-26 10:00:00"));
        call(QStringLiteral("26-12-26 10:00:01"), {{QStringLiteral("CAL_BELL_CHIP"), QStringLiteral("B00002")}});
        QVERIFY(ZRStatisticsRows::zrAliases(*FConnection).contains(QStringLiteral("Toilet")));

        ZRStatisticsSelection vSelection = week();
        vSelection.Method = ZRDealingMethod::dmFirstAlias;
        vSelection.Alias = QStringLiteral("Toilet");
        QCOMPARE(listed(vSelection).size(), 1);
        QCOMPARE(ZRStatisticsChart::zrRead(*FConnection, vSelection, ZRChartType::ctDate).value(0).second, 1);
    }

    // Pages follow one another in the list's order, with calls of one second split across them.
    void pagesFollowInOrder()
    {
        for (int i = 0; i < 450; ++i)
            call(QStringLiteral("26-12-25 10:%1:%2")
                     .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                     .arg(i % 60 / 2 * 2, 2, 10, QLatin1Char('0')));
        QList<qint64> vIds;
        QList<int> vSizes;
        ZRStatisticsPage vPage = ZRStatisticsRows::zrReadPage(*FConnection, week(), nullptr, 200);
        for (;;) {
            vSizes << int(vPage.Rows.size());
            for (const ZRStatisticsRow &vRow : std::as_const(vPage.Rows)) {
                if (!vIds.isEmpty())
                    QVERIFY(vRow.CAL_ZRID < vIds.last()); // newest first, ties by id
                vIds << vRow.CAL_ZRID;
            }
            if (!vPage.More)
                break;
            const ZRStatisticsRow vLast = vPage.Rows.constLast();
            vPage = ZRStatisticsRows::zrReadPage(*FConnection, week(), &vLast, 200);
        }
        QCOMPARE(vSizes, (QList<int>{200, 200, 50}));
        QCOMPARE(vIds.size(), 450);
        QCOMPARE(vIds.first(), qint64(450));
        // The server walks the descending index in the list's order: no sort of the period.
        const ZRStatisticsWhere vWhere = ZRStatisticsSql::zrGrid(week());
        const QString vPlan = FConnection->zrPlan(
            QStringLiteral(
                "SELECT CAL_ZRID FROM T_DATE_LIST WHERE %1 ORDER BY CAL_CALL_TIME DESC, CAL_ZRID DESC ROWS 201")
                .arg(vWhere.Condition));
        QVERIFY2(vPlan.contains(QLatin1String("ORDER CAL_IX_CALL_TIME_DESC")), qPrintable(vPlan));
    }

    void restoredMethod_data()
    {
        QTest::addColumn<int>("earlier");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("restored");
        QTest::newRow("fixed stays") << 4 << "calls treated by pc" << 4;
        QTest::newRow("alias found by text") << 7 << "Toilet" << 6;
        QTest::newRow("vanished alias") << 6 << "Gone" << 0;
    }

    void restoredMethod()
    {
        QFETCH(int, earlier);
        QFETCH(QString, text);
        const QStringList vEntries = ZRDealingMethod::zrEntries({QStringLiteral("Toilet")});
        QTEST(ZRDealingMethod::zrRestoredIndex(earlier, text, vEntries), "restored");
    }

    void chartKeywordIsOneWholeText()
    {
        call(QStringLiteral("26-12-26 10:00:00"), {{QStringLiteral("CAL_DISPLAY1"), QStringLiteral("a, b")}});
        call(QStringLiteral("26-12-26 10:00:01"), {{QStringLiteral("CAL_DISPLAY1"), QStringLiteral("a")}});
        call(QStringLiteral("26-12-26 10:00:02"), {{QStringLiteral("CAL_COMPLETE_MEMO"), QStringLiteral("100% it's")}});
        ZRStatisticsSelection vSelection = week();
        vSelection.Keyword = QStringLiteral(" a, b ");
        QCOMPARE(ZRStatisticsChart::zrRead(*FConnection, vSelection, ZRChartType::ctDate).value(0).second, 1);
        // Wildcards and quotes are plain characters of the keyword.
        vSelection.Keyword = QStringLiteral("0% it'");
        QCOMPARE(ZRStatisticsChart::zrRead(*FConnection, vSelection, ZRChartType::ctDate).value(0).second, 1);
        vSelection.Keyword = QStringLiteral("_");
        QVERIFY(ZRStatisticsChart::zrRead(*FConnection, vSelection, ZRChartType::ctDate).isEmpty());
    }

    void chartByDateAndHour()
    {
        call(QStringLiteral("26-12-24 08:15:00"));
        call(QStringLiteral("26-12-24 08:45:00"));
        call(QStringLiteral("26-12-30 23:59:30"));
        call(QStringLiteral("26-12-30 13:00:00"));
        ZRStatisticsSelection vSelection = week();
        vSelection.TimeFrom = QStringLiteral("08:00");
        vSelection.TimeTo = QStringLiteral("12:00");
        // The time of day does not narrow the date chart; days without calls have no column.
        const auto vDates = ZRStatisticsChart::zrRead(*FConnection, vSelection, ZRChartType::ctDate);
        QCOMPARE(vDates,
                 (QList<QPair<QString, int>>{{QStringLiteral("26-12-24"), 2}, {QStringLiteral("26-12-30"), 2}}));

        const auto vHours = ZRStatisticsChart::zrRead(*FConnection, vSelection, ZRChartType::ctTime);
        QCOMPARE(vHours.size(), 24);
        QCOMPARE(vHours.at(0), (QPair<QString, int>(QStringLiteral("00"), 0)));
        QCOMPARE(vHours.at(8).second, 2);
        QCOMPARE(vHours.at(13).second, 0); // outside the time of day
        QCOMPARE(vHours.at(23).first, QStringLiteral("23"));
    }
};

QTEST_GUILESS_MAIN(tst_statistics_data)
#include "tst_statistics_data.moc"
