#include "ZRTestDatabase.h"
#include "fixtures/ZRTestStation.h"

#include "common/ZRException.h"
#include "store/ZRConnection.h"
#include "store/ZRDatabaseError.h"
#include "store/ZRHostLease.h"
#include "store/ZRSchema.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr int cWait = 30000;

ZRHostHolder zrHolder(const QString &aMachine)
{
    return {aMachine, QStringLiteral("/var/lib/station"), 4242};
}

// No renewal within a test: what the row holds is what the test made.
const ZRHostLeaseTiming cNoRenewal{20s, 1h};

} // namespace

class tst_store_hostlease : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZR_REQUIRE_SERVER(); }

    void init()
    {
        FDatabase = std::make_unique<ZRTestDatabase>();
        FParams = FDatabase->zrCreate();
        FConnection = std::make_unique<ZRConnection>();
        ZRSchema::zrConnected(*FConnection, FParams);
    }
    void cleanup()
    {
        FConnection.reset();
        FDatabase.reset();
    }

    void secondHostIsRefusedWithTheHoldersMachine()
    {
        ZRHostLease vFirst(FParams, cNoRenewal, zrHolder(QStringLiteral("ward-a")));
        try {
            ZRHostLease vSecond(FParams, cNoRenewal, zrHolder(QStringLiteral("ward-b")));
            QFAIL("a second hosting station took the lease");
        } catch (const ZRError &vError) {
            const QString vMessage = vError.message();
            QVERIFY2(vMessage.contains(QLatin1String("machine \"ward-a\"")), qPrintable(vMessage));
            QVERIFY2(vMessage.contains(QLatin1String("process 4242")), qPrintable(vMessage));
            QVERIFY2(vMessage.contains(QLatin1String("this station does not start")), qPrintable(vMessage));
        }
        QCOMPARE(zrHolderColumn(QStringLiteral("HST_MACHINE")), QStringLiteral("ward-a"));
        QCOMPARE(zrHolderColumn(QStringLiteral("HST_TOKEN")), vFirst.zrToken());
    }

    void endedHostLetsGo()
    {
        {
            ZRHostLease vFirst(FParams, cNoRenewal, zrHolder(QStringLiteral("ward-a")));
        }
        QCOMPARE(zrHolderColumn(QStringLiteral("HST_TOKEN")), QString());
        ZRHostLease vNext(FParams, cNoRenewal, zrHolder(QStringLiteral("ward-b")));
        QCOMPARE(zrHolderColumn(QStringLiteral("HST_MACHINE")), QStringLiteral("ward-b"));
    }

    void leaseNotRenewedRunsOut()
    {
        // A host that crashed: its row stays, and nothing renews it.
        FConnection->zrRun(QStringLiteral("UPDATE ZR_HOST SET HST_TOKEN='crashed', HST_MACHINE='ward-a', "
                                          "HST_EXPIRES=DATEADD(1 MINUTE TO CURRENT_TIMESTAMP) WHERE HST_ZRID=0"));
        QVERIFY_THROWS_EXCEPTION(ZRError, ZRHostLease(FParams, cNoRenewal, zrHolder(QStringLiteral("ward-b"))));
        FConnection->zrRun(
            QStringLiteral("UPDATE ZR_HOST SET HST_EXPIRES=DATEADD(-1 SECOND TO CURRENT_TIMESTAMP) WHERE HST_ZRID=0"));
        ZRHostLease vReplacement(FParams, cNoRenewal, zrHolder(QStringLiteral("ward-b")));
        QCOMPARE(zrHolderColumn(QStringLiteral("HST_MACHINE")), QStringLiteral("ward-b"));
    }

    void holderRenewsItsLease()
    {
        ZRHostLease vLease(FParams, {20s, 50ms}, zrHolder(QStringLiteral("ward-a")));
        // Ran out while the server was away: the holder's next renewal still holds it.
        zrUpdateHost(QStringLiteral("HST_EXPIRES=DATEADD(-1 SECOND TO CURRENT_TIMESTAMP)"));
        QTRY_VERIFY_WITH_TIMEOUT(zrLeftMSecs() > 10000, cWait);
        QVERIFY_THROWS_EXCEPTION(ZRError, ZRHostLease(FParams, cNoRenewal, zrHolder(QStringLiteral("ward-b"))));
        QCOMPARE(zrHolderColumn(QStringLiteral("HST_TOKEN")), vLease.zrToken());
    }

    void holderWhoseLeaseWasTakenIsTold()
    {
        ZRHostLease vLease(FParams, {20s, 50ms}, zrHolder(QStringLiteral("ward-a")));
        QSignalSpy vLost(&vLease, &ZRHostLease::zrLost);
        // What a replacement does once this lease ran out unrenewed.
        zrUpdateHost(QStringLiteral("HST_TOKEN='replacement', HST_MACHINE='ward-b'"));
        QTRY_COMPARE_WITH_TIMEOUT(vLost.count(), 1, cWait);
        const QString vMessage = vLost.first().first().toString();
        QVERIFY2(vMessage.contains(QLatin1String("machine \"ward-b\" ")), qPrintable(vMessage));
        QVERIFY2(vMessage.contains(QLatin1String("this station ends")), qPrintable(vMessage));
    }

    void oneOfManyAtOnceHosts()
    {
        constexpr int cStations = 8;
        std::atomic_int vHosts{0};
        std::atomic_int vRefused{0};
        std::atomic_bool vGo{false};
        std::vector<std::unique_ptr<ZRHostLease>> vLeases(cStations);
        std::vector<std::thread> vThreads;
        for (int vIndex = 0; vIndex < cStations; ++vIndex) {
            vThreads.emplace_back([&, vIndex] {
                while (!vGo.load()) {
                }
                try {
                    vLeases[vIndex] = std::make_unique<ZRHostLease>(FParams, cNoRenewal,
                                                                    zrHolder(QStringLiteral("ward-%1").arg(vIndex)));
                    ++vHosts;
                } catch (const ZRError &) {
                    ++vRefused;
                }
            });
        }
        vGo = true;
        for (std::thread &vThread : vThreads)
            vThread.join();
        QCOMPARE(vHosts.load(), 1);
        QCOMPARE(vRefused.load(), cStations - 1);
    }

private:
    // The lease row changed beside a holder that renews it: a write that meets a renewal is tried
    // again.
    void zrUpdateHost(const QString &aAssignments)
    {
        for (int vTry = 0;; ++vTry) {
            try {
                FConnection->zrRun(QStringLiteral("UPDATE ZR_HOST SET %1 WHERE HST_ZRID=0").arg(aAssignments));
                return;
            } catch (const ZRDatabaseError &) {
                if (vTry == 50)
                    throw;
            }
        }
    }
    QString zrHolderColumn(const QString &aColumn)
    {
        return FConnection->zrRun(QStringLiteral("SELECT %1 FROM ZR_HOST WHERE HST_ZRID=0").arg(aColumn))
            .Rows.at(0)
            .at(0)
            .toString()
            .trimmed();
    }
    qint64 zrLeftMSecs()
    {
        return FConnection
            ->zrRun(QStringLiteral(
                "SELECT DATEDIFF(MILLISECOND FROM CURRENT_TIMESTAMP TO HST_EXPIRES) FROM ZR_HOST WHERE HST_ZRID=0"))
            .Rows.at(0)
            .at(0)
            .toLongLong();
    }

    ZRTestStation FStation;
    std::unique_ptr<ZRTestDatabase> FDatabase;
    ZRConnectionParams FParams;
    std::unique_ptr<ZRConnection> FConnection;
};

QTEST_GUILESS_MAIN(tst_store_hostlease)
#include "tst_hostlease.moc"
