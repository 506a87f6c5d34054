#include "ZRPagerSim.h"
#include "fixtures/ZRTestClock.h"
#include "paging/ZRPagingService.h"

#include <QTest>

using namespace ZRPagingFrame;

namespace {
const ZRPagingTimes Times{200, 50, 1000};

struct ZRServiceRig
{
    ZRServiceRig()
        : FService(
              zrSettings(FSim.zrPath()), [this](const QString &aLine) { FLog.append(aLine); }, Times)
    {
        FService.zrStart();
    }
    static ZRPagingSettings zrSettings(const QString &aPort)
    {
        ZRPagingSettings vSettings;
        vSettings.FPortName = aPort;
        vSettings.FControlStation = true;
        vSettings.FEscalation = ZRPagingSettings::zrParseEscalation("PagingEscalation", "0:101,60:102,180:199");
        vSettings.FTextLength = 20;
        return vSettings;
    }
    ZRPagingCall zrCall(qint64 aId, const QString &aText) const { return {aId, FStart, {}, aText}; }
    QStringList zrPaged() const
    {
        QStringList vPaged;
        for (const ZRBlock &vBlock : FSim.FAccepted)
            vPaged.append(QString::fromLatin1(vBlock.FRecords.at(0).FData + '|' + vBlock.FRecords.at(1).FData + '|' +
                                              vBlock.FRecords.at(2).FData));
        return vPaged;
    }

    ZRTestClock FClock;
    const QDateTime FStart = ZRClock::zrNow();
    ZRPagerSim FSim{false};
    QStringList FLog;
    ZRPagingService FService;
};
} // namespace

class TstPagingService : public QObject
{
    Q_OBJECT

private slots:
    void ladderStopsWhenTheCallCloses()
    {
        ZRServiceRig vRig;
        vRig.FService.zrUpdate({vRig.zrCall(1, "Room 2 bed 1")});
        QTRY_COMPARE(vRig.zrPaged(), QStringList{"101|Room 2 bed 1 0:00|1"});
        vRig.FClock.zrAdvanceSeconds(61);
        vRig.FService.zrUpdate({vRig.zrCall(1, "Room 2 bed 1")});
        QTRY_COMPARE(vRig.zrPaged().size(), 2);
        QCOMPARE(vRig.zrPaged().at(1), QStringLiteral("102|Room 2 bed 1 1:01|2"));
        // Received at 100 s: the last rung is never paged, and a later call still is.
        vRig.FClock.zrAdvanceSeconds(40);
        vRig.FService.zrUpdate({});
        vRig.FClock.zrAdvanceSeconds(100);
        vRig.FService.zrUpdate({{2, ZRClock::zrNow(), {}, "Room 3 bed 2 and a long text"}});
        QTRY_COMPARE(vRig.zrPaged().size(), 3);
        QCOMPARE(vRig.zrPaged().at(2), QStringLiteral("101|Room 3 bed 2 and a l|1"));
        QTRY_COMPARE(vRig.FService.zrPending(), 0);
        QCOMPARE(vRig.FLog.filter("Paging sent: ").size(), 3);
    }

    void outageDropsOnlyClosedCalls()
    {
        ZRServiceRig vRig;
        QTRY_VERIFY(vRig.FService.zrUp());
        vRig.FSim.FSilent = true;
        vRig.FService.zrUpdate({vRig.zrCall(3, "Room 3"), vRig.zrCall(4, "Room 4")});
        QTRY_VERIFY_WITH_TIMEOUT(!vRig.FService.zrUp(), 10000);
        // Call 3 completes during the outage: its page is dropped, call 4's waits.
        vRig.FService.zrUpdate({vRig.zrCall(4, "Room 4")});
        QCOMPARE(vRig.FLog.filter("Paging dropped").size(), 1);
        QVERIFY(vRig.FLog.filter("Paging dropped").front().contains("call 3"));
        vRig.FSim.FSilent = false;
        QTRY_COMPARE_WITH_TIMEOUT(vRig.FService.zrPending(), 0, 10000);
        QCOMPARE(vRig.zrPaged(), QStringList{"101|Room 4 0:00|1"});
    }
};

QTEST_GUILESS_MAIN(TstPagingService)
#include "tst_paging_service.moc"
