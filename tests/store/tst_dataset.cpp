#include "ZRTestDatabase.h"
#include "fixtures/ZRTestStation.h"

#include "common/ZRException.h"
#include "store/ZRConnection.h"
#include "store/ZRDataSet.h"
#include "store/ZREventListener.h"
#include "store/ZRQuery.h"
#include "store/ZRSchema.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

class tst_store_dataset : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZR_REQUIRE_SERVER(); }
    void init();
    void cleanup();

    void editsStayCachedUntilSaved();
    void saveWritesEveryKindOfEdit();
    void unchangedValuesWriteNothing();
    void blobsCompareByteByByte();
    void failedSaveRollsBackAndKeepsTheEdits();
    void refreshKeepsThePosition();
    void sharedSaveKeepsEditsUntilCommitted();

private:
    QStringList zrMapNames();
    QList<QJsonArray> zrAuditLines() const;
    qint64 zrAddMap(const QString &aName);

    std::unique_ptr<ZRTestStation> FStation;
    std::unique_ptr<ZRTestDatabase> FDatabase;
    std::unique_ptr<ZRConnection> FConnection;
    std::unique_ptr<ZRQuery> FQuery;
    std::unique_ptr<ZRDataSet> FDataSet;
    ZRConnectionParams FParams;
};

void tst_store_dataset::init()
{
    FStation = std::make_unique<ZRTestStation>();
    FDatabase = std::make_unique<ZRTestDatabase>();
    FParams = FDatabase->zrCreate();
    FConnection = std::make_unique<ZRConnection>();
    ZRSchema::zrConnected(*FConnection, FParams);
    FQuery = FConnection->NewQuery();
    FQuery->setSQL(QStringLiteral("SELECT * FROM T_MAP WHERE MAP_ZRID<>0 ORDER BY MAP_ZRID"));
    FDataSet = std::make_unique<ZRDataSet>(*FQuery);
}

void tst_store_dataset::cleanup()
{
    FDataSet.reset();
    FQuery.reset();
    FConnection.reset();
    FDatabase.reset();
    FStation.reset();
}

QStringList tst_store_dataset::zrMapNames()
{
    QStringList vNames;
    for (const ZRRecord &vRow :
         FConnection->zrRun(QStringLiteral("SELECT MAP_NAME FROM T_MAP WHERE MAP_ZRID<>0 ORDER BY MAP_ZRID")).Rows)
        vNames << vRow.at(0).toString();
    return vNames;
}

QList<QJsonArray> tst_store_dataset::zrAuditLines() const
{
    QList<QJsonArray> vLines;
    for (const QString &vLine :
         FStation->zrReadText(QStringLiteral("data/LOG_DATA.txt")).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        vLines << QJsonDocument::fromJson(vLine.mid(18).toUtf8()).array();
    return vLines;
}

qint64 tst_store_dataset::zrAddMap(const QString &aName)
{
    const qint64 vId = FConnection->NextId(QStringLiteral("GEN_COMMON8"));
    FConnection->zrRun(QStringLiteral("INSERT INTO T_MAP (MAP_ZRID, MAP_NAME) VALUES (:ID, :NAME)"),
                       {{QStringLiteral("ID"), vId}, {QStringLiteral("NAME"), aName}});
    return vId;
}

void tst_store_dataset::editsStayCachedUntilSaved()
{
    zrAddMap(QStringLiteral("Ward 1"));
    zrAddMap(QStringLiteral("Ward 2"));
    FDataSet->open();
    QCOMPARE(FDataSet->rowCount(), 2);
    QCOMPARE(FDataSet->columnCount(), 3);
    QCOMPARE(FDataSet->headerData(1, Qt::Horizontal).toString(), QStringLiteral("MAP_NAME"));
    QVERIFY(!FDataSet->zrHasChanges());
    QVERIFY(FDataSet->setData(FDataSet->index(0, 1), QStringLiteral("Ward A")));
    QCOMPARE(FDataSet->zrStatus(0), ZRUpdateStatus::usModified);
    FDataSet->zrDelete(1);
    QCOMPARE(FDataSet->rowCount(), 1);
    const int vNew = FDataSet->zrAppend();
    QCOMPARE(FDataSet->zrStatus(vNew), ZRUpdateStatus::usInserted);
    QVERIFY(FDataSet->zrHasChanges());
    QCOMPARE(zrMapNames(), (QStringList{QStringLiteral("Ward 1"), QStringLiteral("Ward 2")}));
    FDataSet->zrCancelUpdates();
    QCOMPARE(FDataSet->rowCount(), 2);
    QVERIFY(!FDataSet->zrHasChanges());
    QCOMPARE(FDataSet->zrValue(0, QStringLiteral("MAP_NAME")).toString(), QStringLiteral("Ward 1"));
}

void tst_store_dataset::saveWritesEveryKindOfEdit()
{
    const qint64 vFirst = zrAddMap(QStringLiteral("Ward 1"));
    const qint64 vSecond = zrAddMap(QStringLiteral("Ward 2"));
    FDataSet->open();
    FDataSet->zrSetValue(0, QStringLiteral("MAP_NAME"), QStringLiteral("O'Brien's \"ward\""));
    FDataSet->zrDelete(1);
    const int vRow = FDataSet->zrAppend();
    const qint64 vThird = FConnection->NextId(QStringLiteral("GEN_COMMON8"));
    FDataSet->zrSetValue(vRow, QStringLiteral("MAP_ZRID"), vThird);
    FDataSet->zrSetValue(vRow, QStringLiteral("MAP_NAME"), QStringLiteral("병동 3"));
    FDataSet->zrSetValue(vRow, QStringLiteral("MAP_IMAGE"), QByteArray("\x89PNG\r\n\x1a\n\0\x01", 10));

    ZRConnection vListening;
    ZRSchema::zrConnected(vListening, FParams);
    ZREventListener vListener;
    QSignalSpy vAlerts(&vListener, &ZREventListener::zrAlert);
    vListener.zrStart(vListening, {QStringLiteral("ZRFB_T_MAP_AIUD")});
    QTRY_VERIFY_WITH_TIMEOUT(vListener.zrIsReady(), 20000);

    FDataSet->zrSaveToDataBase(QStringLiteral("T_MAP_AIUD"));
    QVERIFY(!FDataSet->zrHasChanges());
    QCOMPARE(zrMapNames(), (QStringList{QStringLiteral("O'Brien's \"ward\""), QStringLiteral("병동 3")}));
    QCOMPARE(
        FConnection
            ->zrRun(QStringLiteral("SELECT MAP_IMAGE FROM T_MAP WHERE MAP_ZRID=:ID"), {{QStringLiteral("ID"), vThird}})
            .Rows.at(0)
            .at(0)
            .toByteArray(),
        QByteArray("\x89PNG\r\n\x1a\n\0\x01", 10));
    // One audit line in the order of the edits.
    const QList<QJsonArray> vLines = zrAuditLines();
    QCOMPARE(vLines.size(), 1);
    QStringList vKeys;
    for (const QJsonValue &vEntry : vLines.at(0))
        vKeys << vEntry.toObject().keys().at(0);
    QCOMPARE(vKeys, (QStringList{QStringLiteral("usModified$T_MAP$%1").arg(vFirst),
                                 QStringLiteral("usDeleted$T_MAP$%1").arg(vSecond),
                                 QStringLiteral("usInserted$T_MAP$%1").arg(vThird)}));
    const QJsonObject vInserted = vLines.at(0).at(2).toObject().begin().value().toObject();
    // The picture by its size and hash: its bytes stay in the database.
    QCOMPARE(vInserted.value(QStringLiteral("MAP_IMAGE")).toString(),
             QStringLiteral("[blob 10 bytes sha256:%1]")
                 .arg(QString::fromLatin1(
                     QCryptographicHash::hash(QByteArray("\x89PNG\r\n\x1a\n\0\x01", 10), QCryptographicHash::Sha256)
                         .toHex())));
    QTRY_COMPARE_WITH_TIMEOUT(vAlerts.size(), 1, 20000);
}

void tst_store_dataset::unchangedValuesWriteNothing()
{
    zrAddMap(QStringLiteral("Ward 1"));
    FDataSet->open();
    FDataSet->zrSetValue(0, QStringLiteral("MAP_NAME"), QStringLiteral("Ward 2"));
    FDataSet->zrSetValue(0, QStringLiteral("MAP_NAME"), QStringLiteral("Ward 1"));
    QCOMPARE(FDataSet->zrStatus(0), ZRUpdateStatus::usModified);
    FDataSet->zrSaveToDataBase(QStringLiteral("T_MAP_AIUD"));
    QVERIFY(zrAuditLines().isEmpty());
    QVERIFY(!FDataSet->zrHasChanges());
    QVERIFY(!FConnection->zrInTransaction());
}

void tst_store_dataset::blobsCompareByteByByte()
{
    const qint64 vId = zrAddMap(QStringLiteral("Ward 1"));
    FConnection->zrRun(QStringLiteral("UPDATE T_MAP SET MAP_IMAGE=:IMG WHERE MAP_ZRID=:ID"),
                       {{QStringLiteral("IMG"), QByteArray(5000, 'a')}, {QStringLiteral("ID"), vId}});
    FDataSet->open();
    FDataSet->zrSetValue(0, QStringLiteral("MAP_IMAGE"), QByteArray(5000, 'a'));
    FDataSet->zrSaveToDataBase(QString());
    QVERIFY(zrAuditLines().isEmpty());
    QByteArray vChanged(5000, 'a');
    vChanged[4999] = 'b';
    FDataSet->zrSetValue(0, QStringLiteral("MAP_IMAGE"), vChanged);
    FDataSet->zrSaveToDataBase(QString());
    const QList<QJsonArray> vLines = zrAuditLines();
    QCOMPARE(vLines.size(), 1);
    const QJsonObject vChange =
        vLines.at(0).at(0).toObject().value(QStringLiteral("usModified$T_MAP$%1").arg(vId)).toObject();
    QCOMPARE(vChange.value(QStringLiteral("After")).toObject().keys(),
             (QStringList{QStringLiteral("MAP_IMAGE"), QStringLiteral("MAP_ZRID")}));
}

void tst_store_dataset::failedSaveRollsBackAndKeepsTheEdits()
{
    zrAddMap(QStringLiteral("Ward 1"));
    FDataSet->open();
    FDataSet->zrSetValue(0, QStringLiteral("MAP_NAME"), QStringLiteral("Ward 9"));
    for (int i = 0; i < 2; ++i) {
        const int vRow = FDataSet->zrAppend();
        FDataSet->zrSetValue(vRow, QStringLiteral("MAP_ZRID"), FConnection->NextId(QStringLiteral("GEN_COMMON8")));
        FDataSet->zrSetValue(vRow, QStringLiteral("MAP_NAME"), QStringLiteral("Twice"));
    }
    try {
        FDataSet->zrSaveToDataBase(QStringLiteral("T_MAP_AIUD"));
        QFAIL("saved a duplicate name");
    } catch (const ZRError &vError) {
        QVERIFY2(vError.message().startsWith(QLatin1String("TDataSetHelper.zrApplyUpdates: ")),
                 qPrintable(vError.message()));
        QVERIFY2(vError.message().contains(QLatin1String("MAP_UK_NAME")), qPrintable(vError.message()));
    }
    QCOMPARE(zrMapNames(), QStringList{QStringLiteral("Ward 1")});
    QVERIFY(zrAuditLines().isEmpty());
    QVERIFY(FDataSet->zrHasChanges());
    QCOMPARE(FConnection->zrTransactionCount(), 0);
    // Mended, the same edits go through.
    FDataSet->zrSetValue(2, QStringLiteral("MAP_NAME"), QStringLiteral("Once"));
    FDataSet->zrSaveToDataBase(QStringLiteral("T_MAP_AIUD"));
    QCOMPARE(zrMapNames(), (QStringList{QStringLiteral("Ward 9"), QStringLiteral("Twice"), QStringLiteral("Once")}));
}

void tst_store_dataset::refreshKeepsThePosition()
{
    zrAddMap(QStringLiteral("Ward 1"));
    const qint64 vSecond = zrAddMap(QStringLiteral("Ward 2"));
    FDataSet->open();
    FDataSet->zrSetCurrentRow(1);
    ZRConnection vOther;
    ZRSchema::zrConnected(vOther, FParams);
    vOther.zrRun(QStringLiteral("DELETE FROM T_MAP WHERE MAP_NAME='Ward 1'"));
    FDataSet->RefreshKeepingPosition();
    QCOMPARE(FDataSet->rowCount(), 1);
    QCOMPARE(FDataSet->zrCurrentRow(), 0);
    QCOMPARE(FDataSet->zrValue(0, QStringLiteral("MAP_ZRID")).toLongLong(), vSecond);
    zrAddMap(QStringLiteral("Ward 0"));
    FConnection->zrRun(QStringLiteral("UPDATE T_MAP SET MAP_ZRID=1 WHERE MAP_NAME='Ward 0'"));
    FDataSet->RefreshKeepingPosition();
    QCOMPARE(FDataSet->zrCurrentRow(), 1);
    // Gone: back to the first record.
    vOther.zrRun(QStringLiteral("DELETE FROM T_MAP WHERE MAP_ZRID=:ID"), {{QStringLiteral("ID"), vSecond}});
    QSignalSpy vMoves(FDataSet.get(), &ZRDataSet::zrCurrentRowChanged);
    FDataSet->RefreshKeepingPosition();
    QCOMPARE(FDataSet->zrCurrentRow(), 0);
    QCOMPARE(vMoves.size(), 1);
}

void tst_store_dataset::sharedSaveKeepsEditsUntilCommitted()
{
    const qint64 vGone = zrAddMap(QStringLiteral("Ward 1"));
    zrAddMap(QStringLiteral("Ward 2"));
    FDataSet->open();
    FDataSet->zrDelete(0);
    FDataSet->zrSetValue(0, QStringLiteral("MAP_NAME"), QStringLiteral("Ward 9"));
    QCOMPARE(FDataSet->zrGetDeletedRecords().size(), 1);
    QCOMPARE(FDataSet->zrGetDeletedRecords().at(0).at(0).toLongLong(), vGone);
    {
        // Written, but the transaction that spans them is given up.
        ZRTransaction vTransaction(*FConnection);
        FDataSet->zrApplyUpdates();
        QCOMPARE(FConnection->zrTransactionCount(), 1);
    }
    QCOMPARE(zrMapNames(), (QStringList{QStringLiteral("Ward 1"), QStringLiteral("Ward 2")}));
    QVERIFY(FDataSet->zrHasChanges());
    QCOMPARE(FDataSet->zrGetDeletedRecords().size(), 1);
    {
        ZRTransaction vTransaction(*FConnection);
        FDataSet->zrApplyUpdates();
        vTransaction.zrCommit(QStringLiteral("T_MAP_AIUD"));
    }
    FDataSet->zrCommitUpdates();
    QCOMPARE(zrMapNames(), QStringList{QStringLiteral("Ward 9")});
    QVERIFY(!FDataSet->zrHasChanges());
    QVERIFY(FDataSet->zrGetDeletedRecords().isEmpty());
}

QTEST_GUILESS_MAIN(tst_store_dataset)
#include "tst_dataset.moc"
