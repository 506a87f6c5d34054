#include "ZRTestDatabase.h"

#include <QProcess>
#include <QTest>

#include <csignal>

class tst_store_signals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZR_REQUIRE_SERVER(); }
    void signalEndsAnAttachedStation_data();
    void signalEndsAnAttachedStation();
};

void tst_store_signals::signalEndsAnAttachedStation_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void tst_store_signals::signalEndsAnAttachedStation()
{
    QFETCH(int, signal);
    ZRTestDatabase vDatabase;
    const ZRConnectionParams vParams = vDatabase.zrCreate();
    QProcess vStation;
    vStation.start(QStringLiteral(STORE_QUIT_PROBE),
                   {vParams.Server, QString::number(vParams.Port), vParams.Database, vParams.Password});
    QVERIFY(vStation.waitForStarted(20000));
    QByteArray vOutput;
    QTRY_VERIFY_WITH_TIMEOUT((vOutput += vStation.readAllStandardOutput()).contains("ready") ||
                                 vStation.state() == QProcess::NotRunning,
                             20000);
    QVERIFY2(vStation.state() == QProcess::Running, vStation.readAllStandardError().constData());
    ::kill(pid_t(vStation.processId()), signal);
    QVERIFY2(vStation.waitForFinished(20000), "the signal did not end the station");
    const QByteArray vWhy = "exit status " + QByteArray::number(int(vStation.exitStatus())) + ", code " +
                            QByteArray::number(vStation.exitCode()) + ": " + vStation.readAllStandardError();
    QVERIFY2(vStation.exitStatus() == QProcess::NormalExit && vStation.exitCode() == 0, vWhy.constData());
    QVERIFY((vOutput + vStation.readAllStandardOutput()).contains("ended"));
}

QTEST_GUILESS_MAIN(tst_store_signals)
#include "tst_signals.moc"
