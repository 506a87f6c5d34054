// The statistics window's refresh (list, summary and date chart) for one week, one year and ten
// years of calls, over a database holding 1 000 000 calls (about 960 a day for three years).
// Prints the median of several runs; needs the private server of scripts/firebird-server.
#include "ZRTestDatabase.h"
#include "statistics/ZRStatisticsChart.h"
#include "statistics/ZRStatisticsRows.h"
#include "statistics/ZRStatisticsSummary.h"
#include "store/ZRConnection.h"

#include <QCoreApplication>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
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
    }
};

ZRBenchDatabase &database()
{
    static auto vDatabase = std::make_unique<ZRBenchDatabase>();
    return *vDatabase;
}

ZRStatisticsSelection selection(int aDays)
{
    ZRStatisticsSelection vSelection;
    vSelection.DateTo = cLastDay;
    vSelection.DateFrom = cLastDay.addDays(-aDays);
    vSelection.DealingSeconds = 120;
    return vSelection;
}

std::map<int, std::vector<double>> gMilliseconds;
std::map<int, qsizetype> gRows;

void BM_Refresh(benchmark::State &aState)
{
    ZRConnection &vConnection = database().Connection;
    const ZRStatisticsSelection vSelection = selection(int(aState.range(0)));
    for (auto _ : aState) {
        const auto vStart = std::chrono::steady_clock::now();
        const QList<ZRStatisticsRow> vRows = ZRStatisticsRows::zrRead(vConnection, vSelection);
        QList<const ZRStatisticsRow *> vPassing;
        vPassing.reserve(vRows.size());
        for (const ZRStatisticsRow &vRow : vRows)
            if (ZRStatisticsRows::zrPassesMethod(vRow, vSelection))
                vPassing.append(&vRow);
        const ZRStatisticsSummary vSummary = ZRStatisticsSummary::zrOf(vPassing, vSelection.DealingSeconds);
        const auto vChart = ZRStatisticsChart::zrRead(vConnection, vSelection, ZRStatisticsChart::ZRChartType::ctDate);
        benchmark::DoNotOptimize(vSummary.Count + vChart.size());
        gMilliseconds[int(aState.range(0))].push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - vStart).count());
        gRows[int(aState.range(0))] = vRows.size();
    }
}
BENCHMARK(BM_Refresh)->Arg(7)->Arg(365)->Arg(3650)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication vApp(argc, argv);
    QString vReason;
    if (!ZRTestDatabase::zrServerAvailable(&vReason)) {
        std::fprintf(stderr, "bench_statistics: %s\n", qPrintable(vReason));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nStatistics refresh at %d calls of history (median of the runs)\n", cHistory);
    for (auto &[vDays, vTimes] : gMilliseconds) {
        std::sort(vTimes.begin(), vTimes.end());
        std::printf("  %5d days: %8lld calls listed, %9.1f ms\n", vDays, static_cast<long long>(gRows[vDays]),
                    vTimes[vTimes.size() / 2]);
    }
    return 0;
}
