// The statistics window opened on one week, one year and ten years of calls, over a database
// holding 1 000 000 calls (a call every 90 seconds from 2024-01-01): the time from choosing the
// period until the first page of the list, the summary and the chart are shown, the next page
// when the grid scrolls to its end, and the memory the process holds. Prints the median of three
// runs; needs the private server of scripts/firebird-server. Prints figures, never fails. The
// history is written without the calls' dealing seconds and the schema upgrade fills them, timed.
#include "ZRTestDatabase.h"
#include "fixtures/ZRTestClock.h"
#include "fixtures/ZRTestSettings.h"
#include "fixtures/ZRTestStation.h"
#include "statistics/Tf_Statistics.h"
#include "statistics/ZRStatisticsChart.h"
#include "statistics/ZRStatisticsRows.h"
#include "statistics/ZRStatisticsSql.h"
#include "statistics/ZRStatisticsSummary.h"
#include "store/ZRConnection.h"
#include "store/ZRSchema.h"
#include "store/ZRSchemaUpgrade.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int cHistory = 1000000;
// The newest generated call.
const QDate cLastDay(2026, 11, 8);

struct ZRBenchDatabase
{
    ZRTestDatabase Database;
    ZRConnection Connection;

    ZRBenchDatabase()
    {
        Connection.zrAttach(Database.zrCreate());
        // The history as a database written before the calls kept their dealing seconds: the
        // upgrade below fills them.
        Connection.zrRun(QStringLiteral("DROP TRIGGER ") + ZRSchema::zrDealingSecondsTrigger().Name);
        Connection.zrRun(QStringLiteral("ALTER TABLE T_DATE_LIST DROP CAL_DEALING_SECONDS"));
        constexpr int cBlock = 100000;
        for (int vDone = 0; vDone < cHistory; vDone += cBlock) {
            // A call every 90 seconds from 2024-01-01, most answered within two minutes.
            Connection.zrRun(
                QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE I INTEGER = %1; DECLARE T TIMESTAMP; DECLARE C CHAR(17); BEGIN\n"
                    "  WHILE (I < %2) DO BEGIN\n"
                    "    T = DATEADD(SECOND, I * 90, TIMESTAMP '2024-01-01 00:00:00');\n"
                    "    C = SUBSTRING(CAST(T AS VARCHAR(30)) FROM 3 FOR 17);\n"
                    "    INSERT INTO T_DATE_LIST (CAL_ZRID, CAL_BELL_CHIP, CAL_BELL_KEY16, CAL_STATUS, CAL_SECTION,\n"
                    "      CAL_CALL_TIME, CAL_RECALL_TIME, CAL_DISPLAY1, CAL_DISPLAY2, CAL_ACTION_TIME,\n"
                    "      CAL_RECEIVE_TIME, CAL_RECEIVE_USER, CAL_STATE_BEFORERECEIVE, CAL_COMPLETE_TIME,\n"
                    "      CAL_COMPLETE_USER, CAL_COMPLETE_MEMO, CAL_COMPLETE_BELL_CHIP, CAL_COMPLETE_BELL_KEY,\n"
                    "      CAL_COMPLETE_BELL_DISPLAY1, CAL_COMPLETE_BELL_DISPLAY2, CAL_CALVETRA_SECTION01,\n"
                    "      CAL_CALVETRA_SECTION02, CAL_CALVETRA_SECTION03, CAL_CALVETRA_SECTION04,\n"
                    "      CAL_CALVETRA_SECTION05)\n"
                    "    VALUES (:I + 1, 'A00001', '14', IIF(MOD(:I, 10) = 0, '0', '2'), '', :C, '',\n"
                    "      'Room ' || MOD(:I, 40), 'bed 1', :C, '', '', '0',\n"
                    "      IIF(MOD(:I, 10) = 0, '', SUBSTRING(CAST(DATEADD(SECOND, 20 + MOD(:I * 7, 280), :T)\n"
                    "        AS VARCHAR(30)) FROM 3 FOR 17)),\n"
                    "      '', '', 'A00001', '2', 'Nurse', '', '', '', '', '', '');\n"
                    "    I = I + 1;\n"
                    "  END\n"
                    "END")
                    .arg(vDone)
                    .arg(vDone + cBlock),
                QVariantMap(), false);
        }
        QElapsedTimer vUpgrade;
        vUpgrade.start();
        zrDoDataBaseUpdate(Connection);
        std::printf("Schema upgrade of %d calls (dealing seconds filled): %.1f s\n", cHistory,
                    double(vUpgrade.elapsed()) / 1000.0);
    }
};

// Resident and peak resident memory of the process in MiB.
std::pair<double, double> memory()
{
    QFile vStatus(QStringLiteral("/proc/self/status"));
    double vRss = 0, vPeak = 0;
    if (vStatus.open(QIODevice::ReadOnly)) {
        for (const QByteArray &vLine : vStatus.readAll().split('\n')) {
            const QList<QByteArray> vParts = vLine.simplified().split(' ');
            if (vParts.size() >= 2 && vParts.at(0) == "VmRSS:")
                vRss = vParts.at(1).toDouble() / 1024;
            if (vParts.size() >= 2 && vParts.at(0) == "VmHWM:")
                vPeak = vParts.at(1).toDouble() / 1024;
        }
    }
    return {vRss, vPeak};
}

// Until the window has shown what it read; false after two minutes.
bool settled(Tf_Statistics &aForm)
{
    QElapsedTimer vWait;
    vWait.start();
    do
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    while ((aForm.zrIsReading() || aForm.findChild<QLabel *>(QStringLiteral("lbl_Reading"))->isVisible()) &&
           vWait.elapsed() < 120000);
    return !aForm.zrIsReading();
}

double median(std::vector<double> aValues)
{
    std::sort(aValues.begin(), aValues.end());
    return aValues.empty() ? 0 : aValues.at(aValues.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication vApp(argc, argv);
    QString vReason;
    if (!ZRTestDatabase::zrServerAvailable(&vReason)) {
        std::fprintf(stderr, "bench_statistics: %s\n", qPrintable(vReason));
        return 0;
    }
    ZRTestStation vStation;
    ZRTestClock vClock(QDateTime(cLastDay, QTime(12, 0)));
    ZRBenchDatabase vDatabase;
    ZRTestSettings vSettings;
    // Where the time of a year goes: each statement the window runs, on its own.
    {
        ZRStatisticsSelection vYear;
        vYear.DateTo = cLastDay;
        vYear.DateFrom = cLastDay.addDays(-365);
        vYear.DealingSeconds = 30;
        const auto vTime = [](const char *aWhat, const std::function<void()> &aWork) {
            QElapsedTimer vTimer;
            vTimer.start();
            aWork();
            std::printf("  a year, %-22s %8.1f ms\n", aWhat, double(vTimer.nsecsElapsed()) / 1e6);
        };
        ZRConnection &vConnection = vDatabase.Connection;
        vTime("first page", [&] { ZRStatisticsRows::zrReadPage(vConnection, vYear); });
        vTime("summary", [&] { ZRStatisticsSummary::zrRead(vConnection, vYear); });
        vTime("chart by date",
              [&] { ZRStatisticsChart::zrRead(vConnection, vYear, ZRStatisticsChart::ZRChartType::ctDate); });
        vTime("summary in 4 parts",
              [&] { ZRStatisticsSummary::zrReadOnOwnConnections(vConnection.zrParams(), vYear, 4); });
        vTime("chart by date, 4 parts", [&] {
            ZRStatisticsChart::zrReadOnOwnConnections(vConnection.zrParams(), vYear,
                                                      ZRStatisticsChart::ZRChartType::ctDate, 4);
        });
        vTime("chart by hour",
              [&] { ZRStatisticsChart::zrRead(vConnection, vYear, ZRStatisticsChart::ZRChartType::ctTime); });
        vTime("count of the period", [&] {
            vConnection.zrRun(
                QStringLiteral("SELECT COUNT(*) FROM T_DATE_LIST WHERE CAL_CALL_TIME >= :F AND "
                               "CAL_CALL_TIME < :B"),
                {{QStringLiteral("F"), vYear.zrCallTimeFrom()}, {QStringLiteral("B"), vYear.zrCallTimeBelow()}});
        });
        std::printf("  plan of a page: %s\n",
                    qPrintable(vConnection.zrPlan(
                        QStringLiteral("SELECT CAL_ZRID FROM T_DATE_LIST WHERE %1 ORDER BY CAL_CALL_TIME DESC, "
                                       "CAL_ZRID DESC ROWS 201")
                            .arg(ZRStatisticsSql::zrGrid(vYear).Condition))));
    }
    const auto [vRssBefore, vPeakBefore] = memory();
    std::printf("Statistics window at %d calls of history (median of 3 runs)\n", cHistory);
    std::printf("  memory before the window: %.0f MiB resident\n", vRssBefore);
    for (const int vDays : {7, 365, 3650}) {
        std::vector<double> vOpen, vNext;
        int vListed = 0;
        QString vCount;
        for (int vRun = 0; vRun < 3; ++vRun) {
            Tf_Statistics vForm(vDatabase.Connection, vSettings.Settings);
            // The window opens on the last seven days; a longer period is chosen after that.
            QElapsedTimer vTimer;
            vTimer.start();
            vForm.show();
            bool vSettled = settled(vForm);
            if (vDays != 7) {
                vTimer.restart();
                vForm.findChild<QDateEdit *>(QStringLiteral("edt_DateFrom_Statistics01"))
                    ->setDate(cLastDay.addDays(-vDays));
                vSettled = settled(vForm);
            }
            if (!vSettled) {
                std::printf("  %5d days: no answer within two minutes\n", vDays);
                break;
            }
            vOpen.push_back(double(vTimer.nsecsElapsed()) / 1e6);
            auto *vGrid = vForm.findChild<QTableView *>(QStringLiteral("dgrd_Statistics01"));
            const int vRows = vGrid->model()->rowCount();
            vTimer.restart();
            vGrid->verticalScrollBar()->setValue(vGrid->verticalScrollBar()->maximum());
            QApplication::processEvents();
            if (vGrid->model()->rowCount() > vRows)
                vNext.push_back(double(vTimer.nsecsElapsed()) / 1e6);
            vListed = vGrid->model()->rowCount();
            vCount = vForm.findChild<QLabel *>(QStringLiteral("lbl_CallCount"))->text();
        }
        const auto [vRss, vPeak] = memory();
        std::printf("  %5d days: %8s calls counted, opened in %8.1f ms (goal for a year 2000), next page %6.1f ms, "
                    "%d rows held; %.0f MiB resident, peak %.0f MiB\n",
                    vDays, qPrintable(vCount), median(vOpen), median(vNext), vListed, vRss, vPeak);
    }
    return 0;
}
