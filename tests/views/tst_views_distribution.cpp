#include "engine/calls/ZRCallView.h"
#include "views/ZRStackDistribution.h"

#include <QtTest>

namespace {

// The calls on screen in this order: chip, key, display 1, display 2, status.
ZRCallList zrCalls(const QList<QStringList> &aRows)
{
    ZRResultSet vSet;
    for (const char *vName : {"CAL_ZRID", "CAL_BELL_CHIP", "CAL_BELL_KEY16", "CAL_DISPLAY1", "CAL_DISPLAY2",
                              "CAL_STATUS", "CAL_CALL_TIME", "CAL_COMPLETE_TIME", "BEL_COLOR"})
        vSet.Fields << ZRField{QLatin1String(vName),
                               vName == QLatin1String("CAL_ZRID") ? ZRFieldKind::fkInteger : ZRFieldKind::fkText};
    qint64 vId = 100;
    for (const QStringList &vRow : aRows)
        vSet.Rows << ZRRecord{++vId,      vRow.at(0),          vRow.at(1), vRow.at(2), vRow.at(3),
                              vRow.at(4), "24-05-06 07:00:00", "",         "clRed"};
    return ZRCallList(vSet);
}

} // namespace

class tst_views_distribution : public QObject
{
    Q_OBJECT

private slots:
    void singleMode_data();
    void singleMode();
    void chipGroup();
    void chipGroupStopsWhenBlocksAreFull();
};

void tst_views_distribution::singleMode_data()
{
    QTest::addColumn<int>("calls");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("shown");
    QTest::newRow("fewer calls than blocks") << 3 << 7 << 3;
    QTest::newRow("an eighth call in seven blocks is not shown") << 8 << 7 << 7;
    QTest::newRow("no blocks") << 2 << 0 << 0;
}

void tst_views_distribution::singleMode()
{
    QFETCH(int, calls);
    QFETCH(int, blocks);
    QFETCH(int, shown);
    QList<QStringList> vRows;
    for (int i = 0; i < calls; ++i)
        vRows << QStringList{QStringLiteral("C%1").arg(i), "14", QStringLiteral("Room %1").arg(i), "bed", "0"};
    const QList<ZRBlockCall> vFills = zrDistributeCalls(zrCalls(vRows), blocks, false);
    QCOMPARE(vFills.size(), shown);
    for (int i = 0; i < shown; ++i) {
        QCOMPARE(vFills.at(i).CAL_ZRID, 101 + i);
        QCOMPARE(vFills.at(i).Display1, QStringLiteral("Room %1").arg(i));
        QCOMPARE(vFills.at(i).Display2, QStringLiteral("bed"));
        QVERIFY(vFills.at(i).CAL_ZRIDs.isEmpty());
    }
}

void tst_views_distribution::chipGroup()
{
    // Two keys of one chip share a block; its id and times are those of the first in the order.
    const QList<ZRBlockCall> vFills = zrDistributeCalls(zrCalls({{"AAAAAA", "14", "Room 1", " bed 1", "1"},
                                                                 {"BBBBBB", "14", "Room 2", "", "0"},
                                                                 {"AAAAAA", "24", "Room 1", " bed 2", "0"}}),
                                                        7, true);
    QCOMPARE(vFills.size(), 2);
    QCOMPARE(vFills.at(0).CAL_ZRID, 101);
    QCOMPARE(vFills.at(0).Display1, QStringLiteral("Room 1 bed 1\rRoom 1 bed 2"));
    QCOMPARE(vFills.at(0).Display2, QString());
    QCOMPARE(vFills.at(0).CAL_ZRIDs, (QStringList{"101", "103"}));
    QCOMPARE(vFills.at(0).CAL_Statuses, (QStringList{"1", "0"}));
    QCOMPARE(vFills.at(1).Display1, QStringLiteral("Room 2"));
}

void tst_views_distribution::chipGroupStopsWhenBlocksAreFull()
{
    const QList<ZRBlockCall> vFills = zrDistributeCalls(
        zrCalls({{"AAAAAA", "14", "A", "", "0"}, {"BBBBBB", "14", "B", "", "0"}, {"AAAAAA", "24", "A2", "", "0"}}), 2,
        true);
    QCOMPARE(vFills.size(), 2);
    QCOMPARE(vFills.at(0).CAL_ZRIDs, QStringList{"101"});
}

QTEST_GUILESS_MAIN(tst_views_distribution)
#include "tst_views_distribution.moc"
