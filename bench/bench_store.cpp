// The cost of a database change: one audited single-row update with its commit and event,
// next to the same update done plainly, and drawing an identifier; over loopback TCP to the
// private server (STATION_FB_PORT, STATION_FB_PASSWORD, STATION_FB_DIR from
// scripts/firebird-server env) and through the embedded engine. Prints median and p99.
#include "ZRTestBell.h"
#include "common/ZRStationFolder.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"
#include "store/ZRSchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Six Google Benchmark cases run three operations over two transports, the TCP ones first. Each
// goes through zrMeasure, which fetches the transport's shared ZRBenchDatabase, times the work
// itself and leaves the median in gMedians. The first case of a transport creates its database,
// before its timed loop begins. Both update cases rewrite one and the same T_BELL row. After the
// run, main pairs the audited and plain medians of each transport and prints their ratio.
enum class ZRTransport { Tcp, Embedded };

// One database per transport for the whole run.
class ZRBenchDatabase
{
public:
    static ZRBenchDatabase *zrGet(ZRTransport aTransport, std::string *aWhyNot)
    {
        static std::map<ZRTransport, std::unique_ptr<ZRBenchDatabase>> vDatabases;
        auto &vSlot = vDatabases[aTransport];
        // A failed check leaves the slot empty, so each later TCP case checks again and gets the
        // same reason.
        if (!vSlot) {
            const QString vServerDir = qEnvironmentVariable("STATION_FB_DIR");
            // An unset or non-numeric port reads as 0, which the check below treats as no server.
            // The embedded transport needs neither variable.
            const int vPort = qEnvironmentVariableIntValue("STATION_FB_PORT");
            if (aTransport == ZRTransport::Tcp && (vPort <= 0 || vServerDir.isEmpty())) {
                *aWhyNot = "no private server: eval \"$(scripts/firebird-server env)\" after starting it";
                return nullptr;
            }
            vSlot.reset(new ZRBenchDatabase(aTransport, vServerDir, vPort));
        }
        return vSlot.get();
    }

    ZRConnection FConnection;
    qint64 FBellId = 0;

private:
    // Creates the database file in a unique folder, connects to it and inserts the one bell the
    // updates work on. Without a server folder the system's temporary folder is used.
    ZRBenchDatabase(ZRTransport aTransport, const QString &aServerDir, int aPort)
        : FDir(QDir(aServerDir.isEmpty() ? QDir::tempPath() : aServerDir).filePath(QStringLiteral("bench-XXXXXX")))
    {
        ZRConnectionParams vParams;
        vParams.Database = QDir(FDir.path()).absoluteFilePath(QStringLiteral("QUOR_ZAV.FDB"));
        if (aTransport == ZRTransport::Tcp) {
            vParams.Port = aPort;
            const QString vPassword = qEnvironmentVariable("STATION_FB_PASSWORD");
            // An unset password keeps the default of ZRConnectionParams.
            if (!vPassword.isEmpty())
                vParams.Password = vPassword;
        } else {
            // Only the cleared server name marks the embedded case; port and password stay at
            // their defaults.
            vParams.Server.clear();
        }
        ZRSchema::zrCreateDatabase(vParams);
        ZRSchema::zrConnected(FConnection, vParams);
        ZRTestBellRow vRow;
        vRow.BEL_CHIP = QStringLiteral("A1B2C3");
        vRow.BEL_KEY = QStringLiteral(" 1");
        vRow.BEL_PC_DISPLAY1 = QStringLiteral("Room 1");
        vRow.DEVICE_NO_POWER = QStringLiteral("0");
        vRow.DEVICE_LOW_BATTERY = QStringLiteral("0");
        FBellId = zrInsertTestBell(FConnection, vRow, ZRTestBellWrite::Plain);
    }

    QTemporaryDir FDir;
};

// Keyed by the name given at registration, such as "audited tcp". main builds the same strings, so
// a name changed in one place only drops the ratio without a message. Skipped cases add no entry.
std::map<std::string, double> gMedians;

// Times every iteration itself so that median and p99 can be reported.
template <typename TWork>
void zrMeasure(benchmark::State &aState, ZRTransport aTransport, const std::string &aName, TWork &&aWork)
{
    std::string vWhyNot;
    ZRBenchDatabase *vDatabase = ZRBenchDatabase::zrGet(aTransport, &vWhyNot);
    if (!vDatabase) {
        aState.SkipWithError(vWhyNot.c_str());
        // After SkipWithError the range yields no iterations, so the empty body never runs.
        for (auto _ : aState) {
        }
        return;
    }
    std::vector<double> vSamples;
    vSamples.reserve(4096);
    int vRound = 0;
    QElapsedTimer vTimer;
    for (auto _ : aState) {
        // Only aWork lies between start and reading; storing the sample is not counted.
        vTimer.start();
        aWork(*vDatabase, vRound++);
        const double vMs = double(vTimer.nsecsElapsed()) / 1e6;
        // The library expects seconds, while the samples and counters are in milliseconds.
        aState.SetIterationTime(vMs / 1000.0);
        vSamples.push_back(vMs);
    }
    std::sort(vSamples.begin(), vSamples.end());
    // With 1000 samples the median is the sorted element at index 500 and p99 the one at 1000 * 99
    // / 100 = 990.
    const double vMedian = vSamples[vSamples.size() / 2];
    const double vP99 = vSamples[std::min(vSamples.size() - 1, vSamples.size() * 99 / 100)];
    aState.counters["median_ms"] = vMedian;
    aState.counters["p99_ms"] = vP99;
    gMedians[aName] = vMedian;
}

QString zrColor(int aRound)
{
    // Successive rounds write different colors. A case of 1000 rounds ends on round 999 with
    // clBlue and the next starts on round 0 with clRed, so that update changes the value too.
    return aRound % 2 ? QStringLiteral("clBlue") : QStringLiteral("clRed");
}

void BM_AuditedUpdate(benchmark::State &aState, ZRTransport aTransport, const char *aName)
{
    zrMeasure(aState, aTransport, aName, [](ZRBenchDatabase &aDatabase, int aRound) {
        ZRConnection &vConnection = aDatabase.FConnection;
        // Building the query is part of the measured time, as are the transaction start and the
        // commit.
        auto vQuery = vConnection.NewQuery();
        vQuery->setSQL(QStringLiteral("UPDATE T_BELL SET BEL_COLOR=:COLOR WHERE BEL_ZRID=:ID"));
        vQuery->setParam(QStringLiteral("COLOR"), zrColor(aRound));
        vQuery->setParam(QStringLiteral("ID"), aDatabase.FBellId);
        vConnection.zrStartTransaction();
        vQuery->zrExecSQL();
        vConnection.zrCommit(QStringLiteral("T_BELL_AIUD"));
    });
}

void BM_PlainUpdate(benchmark::State &aState, ZRTransport aTransport, const char *aName)
{
    zrMeasure(aState, aTransport, aName, [](ZRBenchDatabase &aDatabase, int aRound) {
        // No transaction is opened here and no event named, unlike in the audited case.
        aDatabase.FConnection.zrRun(
            QStringLiteral("UPDATE T_BELL SET BEL_COLOR=:COLOR WHERE BEL_ZRID=:ID"),
            {{QStringLiteral("COLOR"), zrColor(aRound)}, {QStringLiteral("ID"), aDatabase.FBellId}});
    });
}

void BM_NextId(benchmark::State &aState, ZRTransport aTransport, const char *aName)
{
    zrMeasure(aState, aTransport, aName, [](ZRBenchDatabase &aDatabase, int) {
        // DoNotOptimize keeps the otherwise unused identifier from being optimized away.
        benchmark::DoNotOptimize(aDatabase.FConnection.NextId(QStringLiteral("GEN_COMMON8")));
    });
}

} // namespace

// UseManualTime makes the library report the times zrMeasure sets; the last argument is the key in
// gMedians.
BENCHMARK_CAPTURE(BM_AuditedUpdate, tcp, ZRTransport::Tcp, "audited tcp")->Iterations(1000)->UseManualTime();
BENCHMARK_CAPTURE(BM_PlainUpdate, tcp, ZRTransport::Tcp, "plain tcp")->Iterations(1000)->UseManualTime();
BENCHMARK_CAPTURE(BM_NextId, tcp, ZRTransport::Tcp, "nextid tcp")->Iterations(1000)->UseManualTime();
BENCHMARK_CAPTURE(BM_AuditedUpdate, embedded, ZRTransport::Embedded, "audited embedded")
    ->Iterations(1000)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_PlainUpdate, embedded, ZRTransport::Embedded, "plain embedded")->Iterations(1000)->UseManualTime();
BENCHMARK_CAPTURE(BM_NextId, embedded, ZRTransport::Embedded, "nextid embedded")->Iterations(1000)->UseManualTime();

int main(int argc, char **argv)
{
    QCoreApplication vApp(argc, argv);
    // The audit lines go to a folder of the run's own.
    QTemporaryDir vStation;
    // Must come before the benchmarks run, as their updates write the audit lines.
    ZRStationFolder::zrSetPath(vStation.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char *vTransport : {"tcp", "embedded"}) {
        const auto vAudited = gMedians.find(std::string("audited ") + vTransport);
        const auto vPlain = gMedians.find(std::string("plain ") + vTransport);
        // A filtered or skipped case leaves its transport without a line, and the test for a
        // positive median guards the division. Medians of 1.50 ms and 0.50 ms would print 3.0.
        if (vAudited != gMedians.end() && vPlain != gMedians.end() && vPlain->second > 0)
            std::printf("audited / plain update, %s: %.2f ms / %.2f ms = %.1f\n", vTransport, vAudited->second,
                        vPlain->second, vAudited->second / vPlain->second);
    }
    return 0;
}
