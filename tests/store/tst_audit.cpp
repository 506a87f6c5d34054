#include "ZRTestDatabase.h"
#include "fixtures/ZRTestStation.h"

#include "store/ZRConnection.h"
#include "store/ZRSchema.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {

constexpr int zrWait = 60000;

qint64 zrCount(ZRConnection &aConnection, const QString &aSQL)
{
    return aConnection.zrRun(aSQL).Rows.at(0).at(0).toLongLong();
}

// The map ids each audit line names, one set per line.
QSet<qint64> zrAuditedMaps(const QStringList &aLines)
{
    static const QRegularExpression cInserted(QStringLiteral("usInserted\\$T_MAP\\$(\\d+)"));
    QSet<qint64> vIds;
    for (const QString &vLine : aLines)
        for (const QRegularExpressionMatch &vMatch : cInserted.globalMatch(vLine))
            vIds << vMatch.captured(1).toLongLong();
    return vIds;
}

} // namespace

class tst_store_audit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZR_REQUIRE_SERVER(); }
    void killBetweenCommitsKeepsChangeAndAuditTogether_data();
    void killBetweenCommitsKeepsChangeAndAuditTogether();
};

void tst_store_audit::killBetweenCommitsKeepsChangeAndAuditTogether_data()
{
    QTest::addColumn<int>("rows"); // how many rows are committed before the kill, at least
    QTest::newRow("early") << 5;
    QTest::newRow("in a burst") << 200;
}

void tst_store_audit::killBetweenCommitsKeepsChangeAndAuditTogether()
{
    QFETCH(int, rows);
    ZRTestStation vStation;
    ZRTestDatabase vDatabase;
    const ZRConnectionParams vParams = vDatabase.zrCreate();
    ZRConnection vConnection;
    ZRSchema::zrConnected(vConnection, vParams);

    QProcess vWriter;
    vWriter.start(QStringLiteral(STORE_AUDIT_WRITER), {vParams.Server, QString::number(vParams.Port), vParams.Database,
                                                       vParams.Password, vStation.zrPath()});
    QVERIFY(vWriter.waitForStarted(zrWait));
    QTRY_VERIFY_WITH_TIMEOUT(zrCount(vConnection, QStringLiteral("SELECT COUNT(*) FROM T_MAP")) > rows, zrWait);
    // No chance to finish what it was doing.
    ::kill(pid_t(vWriter.processId()), SIGKILL);
    QVERIFY(vWriter.waitForFinished(zrWait));

    // One snapshot for both tables: a commit the server was finishing for the killed writer is
    // seen in both or in neither.
    ZRTransaction vRead(vConnection);
    QSet<qint64> vMaps;
    // The writer's rows; the schema's own map 0 is no change of it.
    for (const ZRRecord &vRow :
         vConnection.zrRun(QStringLiteral("SELECT MAP_ZRID FROM T_MAP WHERE MAP_NAME STARTING WITH 'Ward '")).Rows)
        vMaps << vRow.at(0).toLongLong();
    QStringList vStored;
    for (const ZRRecord &vRow : vConnection.zrRun(QStringLiteral("SELECT LOG_HISTORY FROM ZR_LOG")).Rows)
        vStored << vRow.at(0).toString();
    // Every committed row has its audit line and every audit line its row, whenever the kill came.
    QVERIFY(vMaps.size() >= rows);
    QCOMPARE(vStored.size(), vMaps.size());
    QCOMPARE(zrAuditedMaps(vStored), vMaps);
    // The text log copies the committed lines; the last may be missing, never one of its own.
    QString vFile = vStation.zrReadText(QStringLiteral("data/LOG_DATA.txt"));
    // A line the kill cut short is no line.
    vFile.truncate(vFile.lastIndexOf(QLatin1Char('\n')) + 1);
    const QStringList vText = vFile.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(vMaps.contains(zrAuditedMaps(vText)));
    QVERIFY(vText.size() >= vStored.size() - 1);
}

QTEST_GUILESS_MAIN(tst_store_audit)
#include "tst_audit.moc"
