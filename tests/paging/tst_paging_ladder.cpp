#include "paging/ZRPagingLadder.h"

#include <QTest>

namespace {
const QDateTime Start(QDate(2024, 5, 6), QTime(7, 8, 9));

ZRPagingSettings zrSettings()
{
    ZRPagingSettings vSettings;
    vSettings.FEscalation = ZRPagingSettings::zrParseEscalation("PagingEscalation", "0:101,60:102,180:199");
    vSettings.FSectionEscalation.insert("ICU", ZRPagingSettings::zrParseEscalation("PagingEscalation_ICU", "30:301"));
    return vSettings;
}
} // namespace

class TstPagingLadder : public QObject
{
    Q_OBJECT

private slots:
    // Each history: the second the call ends (-1: never) and the section; the pages are the
    // addresses paged over 300 s, ticked every second.
    void history_data()
    {
        QTest::addColumn<int>("endAt");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("pages");
        QTest::newRow("never answered") << -1 << "" << QStringList{"101", "102", "199"};
        QTest::newRow("received after the first rung") << 30 << "" << QStringList{"101"};
        QTest::newRow("completed between the rungs") << 120 << "" << QStringList{"101", "102"};
        QTest::newRow("section override") << -1 << "ICU" << QStringList{"301"};
        QTest::newRow("answered before the override's rung") << 10 << "ICU" << QStringList{};
    }
    void history()
    {
        QFETCH(int, endAt);
        QFETCH(QString, section);
        QFETCH(QStringList, pages);
        ZRPagingLadder vLadder(zrSettings());
        vLadder.zrOpen(1, Start, section, "Room 2 bed 1");
        QStringList vPaged;
        QList<int> vPriorities;
        for (int vSecond = 0; vSecond <= 300; ++vSecond) {
            if (vSecond == endAt)
                vLadder.zrEnd(1);
            for (const ZRPage &vPage : vLadder.zrDue(Start.addSecs(vSecond))) {
                vPaged.append(vPage.FAddress);
                vPriorities.append(vPage.FPriority);
                QCOMPARE(vPage.FStep, vPaged.size() - 1);
            }
        }
        QCOMPARE(vPaged, pages);
        for (qsizetype i = 0; i < vPriorities.size(); ++i)
            QCOMPARE(vPriorities.at(i), int(i) + 1);
    }

    void lateTickPagesEveryMissedRungInOrder()
    {
        ZRPagingLadder vLadder(zrSettings());
        vLadder.zrOpen(2, Start.addSecs(5), "", "Late");
        vLadder.zrOpen(1, Start, "", "Early");
        const QList<ZRPage> vPages = vLadder.zrDue(Start.addSecs(200));
        QStringList vOrder;
        for (const ZRPage &vPage : vPages)
            vOrder.append(QStringLiteral("%1:%2").arg(vPage.FCallId).arg(vPage.FAddress));
        QCOMPARE(vOrder, (QStringList{"1:101", "2:101", "1:102", "2:102", "1:199", "2:199"}));
        QVERIFY(vLadder.zrDue(Start.addSecs(400)).isEmpty());
        // Opening the same call again starts no second ladder.
        vLadder.zrOpen(1, Start.addSecs(300), "", "Early");
        QVERIFY(vLadder.zrDue(Start.addSecs(1000)).isEmpty());
    }

    void callFoundOpenAtStartGetsItsCurrentRung()
    {
        ZRPagingLadder vLadder(zrSettings());
        vLadder.zrOpen(1, Start, "", "Room", Start.addSecs(100));
        vLadder.zrOpen(2, Start.addSecs(99), "", "Fresh", Start.addSecs(100));
        QStringList vOrder;
        for (const ZRPage &vPage : vLadder.zrDue(Start.addSecs(100)))
            vOrder.append(QStringLiteral("%1:%2:%3").arg(vPage.FCallId).arg(vPage.FAddress).arg(vPage.FPriority));
        QCOMPARE(vOrder, (QStringList{"1:102:2", "2:101:1"}));
        vOrder.clear();
        for (const ZRPage &vPage : vLadder.zrDue(Start.addSecs(180)))
            vOrder.append(QStringLiteral("%1:%2").arg(vPage.FCallId).arg(vPage.FAddress));
        QCOMPARE(vOrder, (QStringList{"2:102", "1:199"}));
    }

    void pageTextCarriesTheWaitingTime()
    {
        QCOMPARE(ZRPagingLadder::zrPageText("Room 2\n bed 1", 185), QStringLiteral("Room 2 bed 1 3:05"));
        ZRPagingLadder vLadder(zrSettings());
        vLadder.zrOpen(1, Start, "", "Room 2 bed 1");
        QCOMPARE(vLadder.zrDue(Start.addSecs(61)).back().FText, QStringLiteral("Room 2 bed 1 1:01"));
    }
};

QTEST_APPLESS_MAIN(TstPagingLadder)
#include "tst_paging_ladder.moc"
