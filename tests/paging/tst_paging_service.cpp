#include "ZRPagerSim.h"
#include "ZRTestCall.h"
#include "ZRTestDatabase.h"
#include "common/ZRTimeText.h"
#include "fixtures/ZRTestClock.h"
#include "paging/ZRPagingQueue.h"
#include "paging/ZRPagingService.h"
#include "store/ZRConnection.h"
#include "store/ZRSchema.h"

#include <QTest>

#include <memory>

using ZRPagingFrame::ZRBlock;

namespace {
// Short, so that the tests of silence do not wait long for each time-out.
const ZRPagingTimes Times{200, 50, 1000, 20};
// For the tests that count pages: an answer that is merely late on a loaded machine must not
// count as silence, which sends the block once more.
const ZRPagingTimes Patient{5000, 50, 30000, 20};

ZRPagingSettings zrSettings(const QString &aPort, bool aControl)
{
    ZRPagingSettings vSettings;
    vSettings.FPortName = aPort;
    vSettings.FControlStation = aControl;
    vSettings.FEscalation = ZRPagingSettings::zrParseEscalation("PagingEscalation", "10:101,60:102,180:199");
    vSettings.FSectionEscalation.insert("ICU", ZRPagingSettings::zrParseEscalation("PagingEscalation_ICU", "0:301"));
    vSettings.FTextLength = 20;
    return vSettings;
}

// A station's database with its calls, the paging system on a pty, and the service between them
// fed from the database as the station feeds it.
struct ZRServiceRig
{
    explicit ZRServiceRig(bool aControl = true, ZRPagingTimes aTimes = Times)
        : FControl(aControl)
        , FTimes(aTimes)
        , FSim(!aControl)
    {
        ZRSchema::zrConnected(FConnection, FDatabase.zrCreate());
        FQueue = std::make_unique<ZRPagingQueue>(FConnection);
        zrRestart();
    }
    // The station starts (again) on the same database.
    void zrRestart()
    {
        FService.reset();
        FService = std::make_unique<ZRPagingService>(
            zrSettings(FSim.zrPath(), FControl), FQueue.get(), [this](const QString &aLine) { FLog.append(aLine); },
            FTimes);
        FService->zrStart();
    }
    void zrOpenCall(qint64 aId, const QString &aDisplay, const QString &aSection = QString())
    {
        zrInsertCall(FConnection, aId, ZRTimeText::zrFromDateTime(ZRClock::zrNow()),
                     {{"CAL_DISPLAY1", aDisplay}, {"CAL_SECTION", aSection}});
    }
    void zrSetStatus(qint64 aId, const QString &aStatus)
    {
        FConnection.zrRun("UPDATE T_DATE_LIST SET CAL_STATUS=:S WHERE CAL_ZRID=:ID", {{"S", aStatus}, {"ID", aId}});
    }
    void zrTick() { FService->zrUpdate(FQueue->zrOpenCalls()); }
    // The paging system falls silent, then calls aFirst and aSecond open and reach their
    // first step (at 10 s).
    void zrPageIntoSilence(qint64 aFirst, qint64 aSecond)
    {
        QTRY_VERIFY(FService->zrUp());
        FSim.FSim.FSilent = true;
        zrOpenCall(aFirst, QStringLiteral("Room %1").arg(aFirst));
        zrOpenCall(aSecond, QStringLiteral("Room %1").arg(aSecond));
        FClock.zrAdvanceSeconds(10);
        zrTick();
    }
    // "address|text|priority" of every page the paging system accepted, in order.
    QStringList zrPaged() const
    {
        QStringList vPaged;
        for (const ZRBlock &vBlock : FSim.FSim.FAccepted) {
            QStringList vFields;
            for (const ZRPagingFrame::ZRRecord &vRecord : vBlock.FRecords)
                vFields.append(QString::fromLatin1(vRecord.FData));
            vPaged.append(vFields.join('|'));
        }
        return vPaged;
    }
    QStringList zrRows()
    {
        QStringList vRows;
        for (const ZRRecord &vRow :
             FConnection.zrRun("SELECT CAL_ZRID, PGP_STEP, PGP_POSTED, PGP_RESULT FROM T_PAGEPOST ORDER BY PGP_ZRID")
                 .Rows)
            vRows.append(QStringLiteral("%1:%2:%3:%4")
                             .arg(vRow.at(0).toString(), vRow.at(1).toString(), vRow.at(2).toString().trimmed(),
                                  vRow.at(3).toString().trimmed()));
        return vRows;
    }

    const bool FControl;
    const ZRPagingTimes FTimes;
    ZRTestClock FClock;
    ZRTestDatabase FDatabase;
    ZRConnection FConnection;
    std::unique_ptr<ZRPagingQueue> FQueue;
    ZRPagerSim FSim;
    QStringList FLog;
    std::unique_ptr<ZRPagingService> FService;
};
} // namespace

class TstPagingService : public QObject
{
    Q_OBJECT

private slots:
    // A call history against the pages the paging system records: the second the call is
    // received ("8") or completed ("3"), none for never; ticked every second for 200 s.
    void ladder_data()
    {
        QTest::addColumn<bool>("control");
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("endAt");
        QTest::addColumn<QString>("endStatus");
        QTest::addColumn<QStringList>("pages");
        for (const bool vControl : {true, false}) {
            const char *vRole = vControl ? "station polls" : "paging system polls";
            QTest::addRow("%s: never answered", vRole)
                << vControl << "" << -1 << ""
                << QStringList{"101|Room 2 0:10|1", "102|Room 2 1:00|2", "199|Room 2 3:00|3"};
            QTest::addRow("%s: answered before the first step", vRole) << vControl << "" << 5 << "3" << QStringList{};
            QTest::addRow("%s: received after step 1", vRole)
                << vControl << "" << 30 << "8" << QStringList{"101|Room 2 0:10|1"};
            QTest::addRow("%s: completed between steps", vRole)
                << vControl << "" << 120 << "3" << QStringList{"101|Room 2 0:10|1", "102|Room 2 1:00|2"};
            QTest::addRow("%s: section override", vRole)
                << vControl << "ICU" << -1 << "" << QStringList{"301|Room 2 0:00|1"};
        }
    }
    void ladder()
    {
        ZR_REQUIRE_SERVER();
        QFETCH(bool, control);
        QFETCH(QString, section);
        QFETCH(int, endAt);
        QFETCH(QString, endStatus);
        QFETCH(QStringList, pages);
        ZRServiceRig vRig(control, Patient);
        vRig.zrOpenCall(1, "Room 2", section);
        for (int vSecond = 0; vSecond <= 200; ++vSecond) {
            if (vSecond == endAt)
                vRig.zrSetStatus(1, endStatus);
            vRig.zrTick();
            QTRY_COMPARE_WITH_TIMEOUT(vRig.FService->zrPending(), 0, 10000);
            vRig.FClock.zrAdvanceSeconds(1);
        }
        QCOMPARE(vRig.zrPaged(), pages);
        QCOMPARE(vRig.FLog.filter("Paging sent: ").size(), pages.size());
        QCOMPARE(vRig.zrRows().size(), pages.size());
        for (const QString &vRow : vRig.zrRows())
            QVERIFY2(vRow.endsWith(":O:sent"), qPrintable(vRow));
    }

    void nakThenAckSendsOnceMore()
    {
        ZR_REQUIRE_SERVER();
        ZRServiceRig vRig(true, Patient);
        vRig.FSim.FSim.FNakNext = 1;
        vRig.zrOpenCall(1, "Room 4");
        vRig.FClock.zrAdvanceSeconds(10);
        vRig.zrTick();
        QTRY_COMPARE(vRig.FService->zrPending(), 0);
        QCOMPARE(vRig.FSim.FSim.FBlocksSeen, 2);
        QCOMPARE(vRig.zrPaged(), QStringList{"101|Room 4 0:10|1"});
    }

    // Silent for 60 s, then back: the pages of the open calls arrive once and in order; the
    // page of a call completed meanwhile never.
    void outageDropsOnlyClosedCalls()
    {
        ZR_REQUIRE_SERVER();
        ZRServiceRig vRig;
        vRig.zrPageIntoSilence(3, 4);
        QTRY_VERIFY_WITH_TIMEOUT(!vRig.FService->zrUp(), 10000);
        vRig.zrSetStatus(3, "3");
        for (int i = 0; i < 60; ++i) {
            vRig.FClock.zrAdvanceSeconds(1);
            vRig.zrTick();
        }
        QCOMPARE(vRig.FLog.filter("Paging dropped").size(), 1);
        QVERIFY(vRig.FLog.filter("Paging dropped").front().contains("call 3"));
        vRig.FSim.FSim.FSilent = false;
        QTRY_COMPARE_WITH_TIMEOUT(vRig.FService->zrPending(), 0, 20000);
        QCOMPARE(vRig.zrPaged(), (QStringList{"101|Room 4 0:10|1", "102|Room 4 1:00|2"}));
        QCOMPARE(vRig.zrRows(), (QStringList{"3:0:O:dropped", "4:0:O:sent", "4:1:O:sent"}));
    }

    // Pages written but not acknowledged before a restart: those of a call still open go out
    // after it, once; that of a call completed meanwhile is dropped; no rung is paged twice.
    void restartSendsPendingPagesOfOpenCalls()
    {
        ZR_REQUIRE_SERVER();
        ZRServiceRig vRig;
        vRig.zrPageIntoSilence(5, 6);
        QCOMPARE(vRig.zrRows(), (QStringList{"5:0:X:", "6:0:X:"}));
        vRig.FService.reset();
        vRig.zrSetStatus(6, "3");
        vRig.FSim.FSim.FSilent = false;
        vRig.FClock.zrAdvanceSeconds(20);
        vRig.zrRestart();
        vRig.zrTick();
        QTRY_COMPARE_WITH_TIMEOUT(vRig.FService->zrPending(), 0, 10000);
        QCOMPARE(vRig.zrPaged(), QStringList{"101|Room 5 0:10|1"});
        QCOMPARE(vRig.zrRows(), (QStringList{"5:0:O:sent", "6:0:O:dropped"}));
        QCOMPARE(vRig.FLog.filter("Paging dropped").size(), 1);
        vRig.FClock.zrAdvanceSeconds(31);
        vRig.zrTick();
        QTRY_COMPARE(vRig.FService->zrPending(), 0);
        QCOMPARE(vRig.zrPaged().size(), 2);
        QCOMPARE(vRig.zrPaged().at(1), QStringLiteral("102|Room 5 1:01|2"));
    }
};

QTEST_GUILESS_MAIN(TstPagingService)
#include "tst_paging_service.moc"
