#pragma once

// What the benchmarks share: timing one iteration by hand, the median and the 99th percentile
// of a run kept for a closing summary, and whether the private database server is there.

#include <QString>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ZRBenchFigures {

// Median and 99th percentile in milliseconds by benchmark name and first argument.
inline std::map<std::pair<std::string, int>, std::pair<double, double>> &zrFigures()
{
    static std::map<std::pair<std::string, int>, std::pair<double, double>> vFigures;
    return vFigures;
}

// The figures of one run as counters of the benchmark and for the summary.
inline void zrReport(benchmark::State &aState, const std::string &aName, std::vector<double> aMSecs)
{
    if (aMSecs.empty())
        return;
    std::sort(aMSecs.begin(), aMSecs.end());
    const double vMedian = aMSecs.at(aMSecs.size() / 2);
    const double vP99 = aMSecs.at(std::min(aMSecs.size() - 1, size_t(double(aMSecs.size()) * 0.99)));
    aState.counters["median_ms"] = vMedian;
    aState.counters["p99_ms"] = vP99;
    zrFigures()[{aName, int(aState.range(0))}] = {vMedian, vP99};
}

// {0, 0} when the run left no figures.
inline std::pair<double, double> zrFigure(const std::string &aName, int aArgument)
{
    const auto vAt = zrFigures().find({aName, aArgument});
    return vAt == zrFigures().end() ? std::pair<double, double>{0, 0} : vAt->second;
}

// Runs aWork as the iteration's manual time; answers it in milliseconds.
template <typename F> double zrTimed(benchmark::State &aState, F aWork)
{
    const auto vStart = std::chrono::steady_clock::now();
    aWork();
    const std::chrono::duration<double> vTook = std::chrono::steady_clock::now() - vStart;
    aState.SetIterationTime(vTook.count());
    return vTook.count() * 1000.0;
}

// The server of scripts/firebird-server (STATION_FB_PORT) accepts connections.
inline bool zrServerAnswers()
{
    const int vPort = qEnvironmentVariableIntValue("STATION_FB_PORT");
    if (vPort <= 0)
        return false;
    QTcpSocket vSocket;
    vSocket.connectToHost(QStringLiteral("127.0.0.1"), quint16(vPort));
    return vSocket.waitForConnected(3000);
}

} // namespace ZRBenchFigures
