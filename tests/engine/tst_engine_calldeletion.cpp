#include "ZRTestCall.h"
#include "ZRTestDatabase.h"
#include "common/ZRException.h"
#include "engine/calls/ZRCallDeletion.h"
#include "store/ZRConnection.h"
#include "store/ZREventListener.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Deleting calls from the history on a real database: audited, in one transaction, with the
// calls' event.
class tst_engine_calldeletion : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ZRTestDatabase> FDatabase;
    ZRConnectionParams FParams;
    std::unique_ptr<ZRConnection> FConnection;

    void calls(int aCount)
    {
        FConnection->zrRun(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN\n"
                                          "  WHILE (I <= %1) DO BEGIN\n"
                                          "    INSERT INTO T_DATE_LIST (CAL_ZRID, CAL_BELL_CHIP, CAL_BELL_KEY16, "
                                          "CAL_STATUS, CAL_SECTION, CAL_CALL_TIME, CAL_RECALL_TIME, CAL_DISPLAY1, "
                                          "CAL_DISPLAY2, CAL_ACTION_TIME, CAL_RECEIVE_TIME, CAL_RECEIVE_USER, "
                                          "CAL_STATE_BEFORERECEIVE, CAL_COMPLETE_TIME, CAL_COMPLETE_USER, "
                                          "CAL_COMPLETE_MEMO, CAL_COMPLETE_BELL_CHIP, CAL_COMPLETE_BELL_KEY, "
                                          "CAL_COMPLETE_BELL_DISPLAY1, CAL_COMPLETE_BELL_DISPLAY2, "
                                          "CAL_CALVETRA_SECTION01, CAL_CALVETRA_SECTION02, CAL_CALVETRA_SECTION03, "
                                          "CAL_CALVETRA_SECTION04, CAL_CALVETRA_SECTION05)\n"
                                          "    VALUES (:I, 'A00001', '14', MOD(:I, 2), '', '26-12-30 10:00:00', '', "
                                          "'Room ' || :I, '', '26-12-30 10:00:00', '', '', '0', '', '', '', '', '', "
                                          "'', '', '', '', '', '', '');\n"
                                          "    I = I + 1;\n"
                                          "  END\n"
                                          "END")
                               .arg(aCount),
                           QVariantMap(), false);
    }

    QList<qint64> left()
    {
        QList<qint64> vIds;
        for (const ZRRecord &vRow :
             FConnection->zrRun(QStringLiteral("SELECT CAL_ZRID FROM T_DATE_LIST ORDER BY CAL_ZRID")).Rows)
            vIds << vRow.at(0).toLongLong();
        return vIds;
    }

    // The ids the newest audit line says were deleted.
    QList<qint64> audited()
    {
        const ZRResultSet vLog =
            FConnection->zrRun(QStringLiteral("SELECT FIRST 1 LOG_HISTORY FROM ZR_LOG ORDER BY LOG_ZRID DESC"));
        QList<qint64> vIds;
        if (vLog.Rows.isEmpty())
            return vIds;
        const QString vLine = vLog.Rows.at(0).at(0).toString();
        for (const QJsonValue vChange :
             QJsonDocument::fromJson(vLine.mid(vLine.indexOf(QLatin1Char('['))).toUtf8()).array())
            for (const QString &vKey : vChange.toObject().keys())
                if (vKey.startsWith(QLatin1String("usDeleted$T_DATE_LIST$")))
                    vIds << vKey.section(QLatin1Char('$'), 2).toLongLong();
        std::sort(vIds.begin(), vIds.end());
        return vIds;
    }

private slots:
    void init()
    {
        ZR_REQUIRE_SERVER();
        FDatabase = std::make_unique<ZRTestDatabase>();
        FParams = FDatabase->zrCreate();
        FConnection = std::make_unique<ZRConnection>();
        FConnection->zrAttach(FParams);
    }

    void cleanup()
    {
        FConnection.reset();
        FDatabase.reset();
    }

    // More ids than one statement takes: all go in one commit, one audit line, one event.
    void deletesCallsById()
    {
        calls(1300);
        ZRConnection vOther;
        vOther.zrAttach(FParams);
        ZREventListener vListener;
        vListener.zrStart(vOther, {QStringLiteral("ZRFB_T_DATE_LIST_AIUD")});
        QTRY_VERIFY(vListener.zrIsReady());
        QSignalSpy vAlerts(&vListener, &ZREventListener::zrAlerted);
        QList<qint64> vIds;
        for (qint64 vId = 2; vId <= 1300; vId += 1)
            if (vId != 700)
                vIds << vId;
        const qint64 vLogsBefore =
            FConnection->zrRun(QStringLiteral("SELECT COUNT(*) FROM ZR_LOG")).Rows.at(0).at(0).toLongLong();
        ZRCallDeletion::zrDeleteCalls(*FConnection, vIds);
        QCOMPARE(left(), (QList<qint64>{1, 700}));
        QCOMPARE(FConnection->zrRun(QStringLiteral("SELECT COUNT(*) FROM ZR_LOG")).Rows.at(0).at(0).toLongLong(),
                 vLogsBefore + 1);
        QCOMPARE(audited(), vIds);
        QTRY_COMPARE(vAlerts.size(), 1);
        QCOMPARE(vAlerts.at(0).at(1).toInt(), 1);
        QCOMPARE(FConnection->zrTransactionCount(), 0);
        vListener.zrStop();
    }

    void deletesWhatMeetsACondition_data()
    {
        QTest::addColumn<QString>("aCondition");
        QTest::addColumn<QVariantMap>("aParams");
        QTest::addColumn<QList<qint64>>("aLeft");
        QTest::newRow("odd statuses") << "CAL_STATUS = :STATUS" << QVariantMap{{"STATUS", "1"}}
                                      << QList<qint64>{2, 4, 6};
        QTest::newRow("a subquery") << "CAL_ZRID IN (SELECT B.BEL_ZRID + 5 FROM T_BELL B) OR CAL_ZRID > :ABOVE"
                                    << QVariantMap{{"ABOVE", 4}} << QList<qint64>{1, 2, 3, 4};
        QTest::newRow("none") << "CAL_DISPLAY1 = :DISPLAY" << QVariantMap{{"DISPLAY", "Room 99"}}
                              << QList<qint64>{1, 2, 3, 4, 5, 6};
        QTest::newRow("empty condition") << " " << QVariantMap() << QList<qint64>{1, 2, 3, 4, 5, 6};
    }

    void deletesWhatMeetsACondition()
    {
        QFETCH(QString, aCondition);
        QFETCH(QVariantMap, aParams);
        QFETCH(QList<qint64>, aLeft);
        calls(6);
        ZRCallDeletion::zrDeleteWhere(*FConnection, aCondition, aParams);
        QCOMPARE(left(), aLeft);
    }

    // A statement that fails leaves every call, also those of statements before it.
    void failureDeletesNothing()
    {
        calls(4);
        ZRTransaction vTransaction(*FConnection);
        ZRCallDeletion::zrDeleteCalls(*FConnection, {1});
        QVERIFY_THROWS_EXCEPTION(ZRError,
                                 ZRCallDeletion::zrDeleteWhere(*FConnection, QStringLiteral("NO_SUCH = 1"), {}));
        QCOMPARE(FConnection->zrTransactionCount(), 0);
        QCOMPARE(left(), (QList<qint64>{1, 2, 3, 4}));
    }
};

QTEST_GUILESS_MAIN(tst_engine_calldeletion)
#include "tst_engine_calldeletion.moc"
