#include "ZRTestDatabase.h"
#include "fixtures/ZRTestStation.h"

#include "common/ZRException.h"
#include "store/ZRConnection.h"
#include "store/ZRDataModule.h"
#include "store/ZREventListener.h"
#include "store/ZRQuery.h"
#include "store/ZRSchema.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {
constexpr int zrWait = 20000;

void zrCommitEvent(ZRConnection &aConnection, const QString &aName)
{
    aConnection.zrStartTransaction();
    aConnection.zrCommit(aName);
}

// A listening connection with the station's three events and a writing one.
struct ZRListeningPair
{
    explicit ZRListeningPair(const ZRConnectionParams &aParams)
    {
        ZRSchema::zrConnected(Listening, aParams);
        ZRSchema::zrConnected(Writing, aParams);
    }
    // Started once the test has posted what should come before.
    bool zrListen()
    {
        Listener.zrStart(Listening, ZRDataModule::zrEventNames());
        return QTest::qWaitFor([this] { return Listener.zrIsReady(); }, zrWait);
    }
    QString zrAlert(int aIndex) const { return Alerts.at(aIndex).at(0).toString(); }

    ZRConnection Listening;
    ZRConnection Writing;
    ZREventListener Listener;
    QSignalSpy Alerts{&Listener, &ZREventListener::zrAlert};
};
} // namespace

class tst_store_events : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZR_REQUIRE_SERVER(); }
    void init();
    void cleanup();

    void committedEventReachesAnotherConnection();
    void eventsBeforeTheStartAreNotReported();
    void onlyTheOutermostCommitDelivers();
    void updateChangingNothingStillRaisesItsEvent();
    void eventFromAnotherProcess();
    void embeddedConnectionsShareEvents();
    void dispatchRefreshesInsideATransaction_data();
    void dispatchRefreshesInsideATransaction();
    void failedRefreshStillClosesItsTransaction();
    void ownCommitRefreshesAtOnceAndItsEventReadsNothing();
    void unknownEventIsAnError();
    void oneDataModulePerProcess();

private:
    std::unique_ptr<ZRTestStation> FStation;
    std::unique_ptr<ZRTestDatabase> FDatabase;
    ZRConnectionParams FParams;
};

void tst_store_events::init()
{
    FStation = std::make_unique<ZRTestStation>();
    FDatabase = std::make_unique<ZRTestDatabase>();
    FParams = FDatabase->zrCreate();
}

void tst_store_events::cleanup()
{
    FDatabase.reset();
    FStation.reset();
}

void tst_store_events::committedEventReachesAnotherConnection()
{
    ZRListeningPair vPair(FParams);
    QVERIFY(vPair.zrListen());
    QVERIFY(vPair.Listener.zrIsActive());
    auto vQuery = vPair.Writing.NewQuery();
    vQuery->setSQL(QStringLiteral("INSERT INTO T_MAP (MAP_ZRID, MAP_NAME) VALUES (5, 'Ward')"));
    vPair.Writing.zrStartTransaction();
    vQuery->zrExecSQL();
    vPair.Writing.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
    QTRY_COMPARE_WITH_TIMEOUT(vPair.Alerts.size(), 1, zrWait);
    QCOMPARE(vPair.zrAlert(0), QStringLiteral("ZRFB_T_DATE_LIST_AIUD"));
    // Queued again: the next one arrives as well.
    zrCommitEvent(vPair.Writing, QStringLiteral("DEVICE_STATUS_AIUD"));
    QTRY_COMPARE_WITH_TIMEOUT(vPair.Alerts.size(), 2, zrWait);
    QCOMPARE(vPair.zrAlert(1), QStringLiteral("ZRFB_DEVICE_STATUS_AIUD"));
}

void tst_store_events::eventsBeforeTheStartAreNotReported()
{
    ZRListeningPair vPair(FParams);
    zrCommitEvent(vPair.Writing, QStringLiteral("T_DATE_LIST_AIUD"));
    zrCommitEvent(vPair.Writing, QStringLiteral("T_DATE_LIST_AIUD"));
    // The server's first answer (the counts so far) comes before the next post counts.
    QVERIFY(vPair.zrListen());
    zrCommitEvent(vPair.Writing, QStringLiteral("T_BELL_AIUD"));
    QTRY_COMPARE_WITH_TIMEOUT(vPair.Alerts.size(), 1, zrWait);
    QCOMPARE(vPair.zrAlert(0), QStringLiteral("ZRFB_T_BELL_AIUD"));
}

void tst_store_events::onlyTheOutermostCommitDelivers()
{
    ZRListeningPair vPair(FParams);
    QVERIFY(vPair.zrListen());
    vPair.Writing.zrStartTransaction();
    vPair.Writing.zrStartTransaction();
    vPair.Writing.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
    vPair.Writing.zrStartTransaction();
    vPair.Writing.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
    QVERIFY(vPair.Writing.zrInTransaction());
    vPair.Writing.zrCommit(QStringLiteral("T_BELL_AIUD"));
    QTRY_COMPARE_WITH_TIMEOUT(vPair.Alerts.size(), 2, zrWait);
    QCOMPARE(vPair.zrAlert(0), QStringLiteral("ZRFB_T_BELL_AIUD"));
    QCOMPARE(vPair.zrAlert(1), QStringLiteral("ZRFB_T_DATE_LIST_AIUD"));
    // A rolled-back transaction posts nothing.
    vPair.Writing.zrStartTransaction();
    vPair.Writing.zrStartTransaction();
    vPair.Writing.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
    vPair.Writing.zrRollBack();
    zrCommitEvent(vPair.Writing, QStringLiteral("DEVICE_STATUS_AIUD"));
    QTRY_COMPARE_WITH_TIMEOUT(vPair.Alerts.size(), 3, zrWait);
    QCOMPARE(vPair.zrAlert(2), QStringLiteral("ZRFB_DEVICE_STATUS_AIUD"));
}

void tst_store_events::updateChangingNothingStillRaisesItsEvent()
{
    ZRListeningPair vPair(FParams);
    QVERIFY(vPair.zrListen());
    auto vQuery = vPair.Writing.NewQuery();
    vQuery->setSQL(QStringLiteral("UPDATE T_MAP SET MAP_NAME='' WHERE MAP_ZRID=0"));
    vPair.Writing.zrStartTransaction();
    vQuery->zrExecSQL();
    vPair.Writing.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
    QTRY_COMPARE_WITH_TIMEOUT(vPair.Alerts.size(), 1, zrWait);
    QVERIFY(FStation->zrReadText(QStringLiteral("data/LOG_DATA.txt")).isEmpty());
    QVERIFY(!vPair.Writing.zrInTransaction());
}

void tst_store_events::eventFromAnotherProcess()
{
    ZRListeningPair vPair(FParams);
    QVERIFY(vPair.zrListen());
    QProcess vPoster;
    vPoster.start(QStringLiteral(STORE_EVENT_POSTER), {FParams.Server, QString::number(FParams.Port), FParams.Database,
                                                       FParams.Password, QStringLiteral("T_DATE_LIST_AIUD")});
    QVERIFY(vPoster.waitForFinished(zrWait));
    QCOMPARE(vPoster.exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(vPair.Alerts.size(), 1, zrWait);
    QCOMPARE(vPair.zrAlert(0), QStringLiteral("ZRFB_T_DATE_LIST_AIUD"));
}

void tst_store_events::embeddedConnectionsShareEvents()
{
    const ZRConnectionParams vParams = FDatabase->zrEmbeddedParams(QStringLiteral("EMBEDDED.FDB"));
    {
        ZRConnection vCreate;
        vCreate.zrCreate(vParams);
    }
    ZRListeningPair vPair(vParams);
    QVERIFY(vPair.zrListen());
    zrCommitEvent(vPair.Writing, QStringLiteral("T_BELL_AIUD"));
    QTRY_COMPARE_WITH_TIMEOUT(vPair.Alerts.size(), 1, zrWait);
}

void tst_store_events::dispatchRefreshesInsideATransaction_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("expected");
    QTest::newRow("calls") << QStringLiteral("T_DATE_LIST_AIUD") << QStringLiteral("calls in 1");
    QTest::newRow("device status") << QStringLiteral("DEVICE_STATUS_AIUD") << QStringLiteral("status in 1,bells in 0");
    QTest::newRow("bells") << QStringLiteral("T_BELL_AIUD") << QString();
    QTest::newRow("maps") << QStringLiteral("T_MAP_AIUD") << QStringLiteral("maps in 1");
    QTest::newRow("aliases") << QStringLiteral("T_BELLALIAS_AIUD") << QStringLiteral("aliases in 1");
}

void tst_store_events::dispatchRefreshesInsideATransaction()
{
    QFETCH(QString, event);
    QFETCH(QString, expected);
    ZRDataModule vModule;
    vModule.zrConnect(FParams);
    QStringList vDone;
    auto vNote = [&](const QString &aWhat) {
        return [&vDone, &vModule, aWhat] {
            vDone << aWhat + QStringLiteral(" in ") + QString::number(vModule.fdc_Common().zrTransactionCount());
        };
    };
    vModule.zrSetRefreshHooks({vNote(QStringLiteral("calls")),
                               vNote(QStringLiteral("status")),
                               vNote(QStringLiteral("bells")),
                               {},
                               vNote(QStringLiteral("maps")),
                               vNote(QStringLiteral("aliases"))});
    vModule.zrRegisterEvents();
    ZRConnection vWriting;
    ZRSchema::zrConnected(vWriting, FParams);
    QTRY_VERIFY_WITH_TIMEOUT(vModule.FDEventAlerter().zrIsReady(), zrWait);
    QSignalSpy vAlerts(&vModule.FDEventAlerter(), &ZREventListener::zrAlert);
    zrCommitEvent(vWriting, event);
    // A marker event after it: once that is seen, the first one was dispatched too. Both may come
    // in one delivery, reported in the order of the names, so the marker need not be the last.
    zrCommitEvent(vWriting, QStringLiteral("T_BELL_AIUD"));
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(vAlerts.cbegin(), vAlerts.cend(),
                                         [](const QList<QVariant> &aAlert) {
                                             return aAlert.at(0).toString() == QLatin1String("ZRFB_T_BELL_AIUD");
                                         }),
                             zrWait);
    QCOMPARE(vDone.join(QLatin1Char(',')), expected);
    QCOMPARE(vModule.fdc_Common().zrTransactionCount(), 0);
    QVERIFY(!vModule.fdc_Common().zrInTransaction());
}

void tst_store_events::failedRefreshStillClosesItsTransaction()
{
    ZRDataModule vModule;
    vModule.zrConnect(FParams);
    ZRRefreshHooks vHooks;
    vHooks.RefreshCalls = [] { throw ZRException(QStringLiteral("view failed")); };
    vModule.zrSetRefreshHooks(vHooks);
    QVERIFY_THROWS_EXCEPTION(ZRException, vModule.FDEventAlerterAlert(QStringLiteral("ZRFB_T_DATE_LIST_AIUD")));
    QVERIFY(!vModule.fdc_Common().zrInTransaction());
    // Through the listener the failure is logged and reported, not thrown into the event loop.
    QSignalSpy vFailures(&vModule, &ZRDataModule::zrAlertFailed);
    vModule.zrRegisterEvents();
    ZRConnection vWriting;
    ZRSchema::zrConnected(vWriting, FParams);
    QTRY_VERIFY_WITH_TIMEOUT(vModule.FDEventAlerter().zrIsReady(), zrWait);
    zrCommitEvent(vWriting, QStringLiteral("T_DATE_LIST_AIUD"));
    QTRY_COMPARE_WITH_TIMEOUT(vFailures.size(), 1, zrWait);
    QCOMPARE(vFailures.at(0).at(0).toString(), QStringLiteral("ZRException\rview failed"));
    QVERIFY(FStation->zrReadText(QStringLiteral("data/LOG.txt")).contains(QLatin1String("view failed")));
}

void tst_store_events::ownCommitRefreshesAtOnceAndItsEventReadsNothing()
{
    ZRDataModule vModule;
    vModule.zrConnect(FParams);
    int vRefreshes = 0;
    ZRRefreshHooks vHooks;
    vHooks.RefreshCalls = [&vRefreshes] { ++vRefreshes; };
    vModule.zrSetRefreshHooks(vHooks);
    vModule.zrRegisterEvents();
    QTRY_VERIFY_WITH_TIMEOUT(vModule.FDEventAlerter().zrIsReady(), zrWait);
    QSignalSpy vAlerts(&vModule.FDEventAlerter(), &ZREventListener::zrAlert);

    // This station's own change: on screen before the event loop turns, and not read again when
    // its event arrives.
    zrCommitEvent(vModule.fdc_Common(), QStringLiteral("T_DATE_LIST_AIUD"));
    QCOMPARE(vRefreshes, 1);
    QTRY_COMPARE_WITH_TIMEOUT(vAlerts.size(), 1, zrWait);
    QTest::qWait(100);
    QCOMPARE(vRefreshes, 1);

    // With a hook for them, only the calls the commit changed are read.
    QList<qint64> vChanged;
    vHooks.RefreshChangedCalls = [&vChanged](const QList<qint64> &aCAL_ZRIDs) { vChanged = aCAL_ZRIDs; };
    vModule.zrSetRefreshHooks(vHooks);
    {
        ZRTransaction vTransaction(vModule.fdc_Common());
        auto vInsert = vModule.fdc_Common().NewQuery();
        vInsert->setSQL(QStringLiteral(
            "INSERT INTO T_DATE_LIST (CAL_ZRID, CAL_BELL_CHIP, CAL_BELL_KEY16, CAL_STATUS, CAL_SECTION,\n"
            "  CAL_CALL_TIME, CAL_RECALL_TIME, CAL_DISPLAY1, CAL_DISPLAY2, CAL_ACTION_TIME, CAL_RECEIVE_TIME,\n"
            "  CAL_RECEIVE_USER, CAL_STATE_BEFORERECEIVE, CAL_COMPLETE_TIME, CAL_COMPLETE_USER,\n"
            "  CAL_COMPLETE_MEMO, CAL_COMPLETE_BELL_CHIP, CAL_COMPLETE_BELL_KEY, CAL_COMPLETE_BELL_DISPLAY1,\n"
            "  CAL_COMPLETE_BELL_DISPLAY2, CAL_CALVETRA_SECTION01, CAL_CALVETRA_SECTION02,\n"
            "  CAL_CALVETRA_SECTION03, CAL_CALVETRA_SECTION04, CAL_CALVETRA_SECTION05)\n"
            "VALUES (77, 'A00001', '14', '0', '', '26-12-31 08:00:00', '', '', '', '26-12-31 08:00:00', '',\n"
            "  '', '0', '', '', '', '', '', '', '', '', '', '', '', '')"));
        vInsert->zrExecSQL();
        vTransaction.zrCommit(QStringLiteral("T_DATE_LIST_AIUD"));
    }
    QCOMPARE(vChanged, QList<qint64>{77});
    QCOMPARE(vRefreshes, 1);
    QTRY_COMPARE_WITH_TIMEOUT(vAlerts.size(), 2, zrWait);
    QTest::qWait(100);
    QCOMPARE(vRefreshes, 1);

    // Another station's change still refreshes, once.
    ZRConnection vWriting;
    ZRSchema::zrConnected(vWriting, FParams);
    zrCommitEvent(vWriting, QStringLiteral("T_DATE_LIST_AIUD"));
    QTRY_COMPARE_WITH_TIMEOUT(vRefreshes, 2, zrWait);
    QTest::qWait(100);
    QCOMPARE(vRefreshes, 2);
}

void tst_store_events::unknownEventIsAnError()
{
    ZRDataModule vModule;
    try {
        vModule.FDEventAlerterAlert(QStringLiteral("ZRFB_T_NOTHING_AIUD"));
        QFAIL("no error");
    } catch (const ZRException &vError) {
        QCOMPARE(vError.detail(), QStringLiteral("Undefined FDEventAlerterAlert.AEventName: ZRFB_T_NOTHING_AIUD"));
    }
}

void tst_store_events::oneDataModulePerProcess()
{
    ZRDataModule vFirst;
    try {
        ZRDataModule vSecond;
        QFAIL("a second data module");
    } catch (const ZRError &vError) {
        QCOMPARE(vError.message(), QStringLiteral("Tf_Main.FormCreate: Assigned(f_DataModule)"));
    }
}

QTEST_GUILESS_MAIN(tst_store_events)
#include "tst_events.moc"
