#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "common/ZRStringList.h"
#include "fixtures/ZRTestStation.h"

#include <QtTest>

class tst_Exceptions : public QObject
{
    Q_OBJECT

private slots:
    void messageForms()
    {
        QCOMPARE(ZRException(QStringLiteral("Record Count: x")).message(),
                 QStringLiteral("ZRException\rRecord Count: x"));
        QCOMPARE(ZRException().message(), QStringLiteral("ZRException"));
        QCOMPARE(VDNException(QStringLiteral("oops")).message(), QStringLiteral("VDNException\roops"));
        QCOMPARE(VDNException().message(), QStringLiteral("VDNException"));
        QCOMPARE(QString::fromUtf8(ZRException(QStringLiteral("ä")).what()), QStringLiteral("ZRException\rä"));
    }

    void stringListLookups()
    {
        ZRStringList vList;
        vList.zrAdd(QStringLiteral("a"), QStringLiteral("1"));
        vList.zrAdd(QStringLiteral("b"), QStringLiteral("1"));
        vList.zrAdd(QStringLiteral("a"), QStringLiteral("1")); // ignored
        vList.zrAdd(QStringLiteral("a"), QStringLiteral("2"));
        QCOMPARE(vList.count(), 3);
        QCOMPARE(GetZRKey(vList, QStringLiteral("1")), QStringLiteral("a"));
        QCOMPARE(GetZRValue(vList, QStringLiteral("a")), QStringLiteral("1"));
        try {
            GetZRKey(vList, QStringLiteral("9"));
            QFAIL("no error");
        } catch (const ZRError &e) {
            QCOMPARE(e.message(), QStringLiteral("GetZRKey: Not Found Key"));
        }
        try {
            GetZRValue(vList, QStringLiteral("c"));
            QFAIL("no error");
        } catch (const ZRError &e) {
            QCOMPARE(e.message(), QStringLiteral("GetZRValue: Not Found Key"));
        }
        ZRStringList vAccepting(ZRDuplicates::dupAccept);
        vAccepting.zrAdd(QStringLiteral("a"), QStringLiteral("1"));
        try {
            GetZRKey(vAccepting, QStringLiteral("1"));
            QFAIL("no error");
        } catch (const ZRError &e) {
            QCOMPARE(e.message(), QStringLiteral("TStringList Duplicates<>dupIgnore"));
        }
    }

    void headlessNotifierLogsAndAnswersNo()
    {
        ZRTestStation vStation;
        ZRHeadlessNotifier vNotifier;
        vNotifier.zrShowMessage(QStringLiteral("Receiver"), QStringLiteral("Connect ComPort Failed"));
        QCOMPARE(vNotifier.zrShowingMessages(), QStringList{QStringLiteral("Connect ComPort Failed")});
        vNotifier.zrWithdrawMessage(QStringLiteral("Connect ComPort Failed"));
        QVERIFY(vNotifier.zrShowingMessages().isEmpty());
        vNotifier.zrNotify(QStringLiteral("REST"), QStringLiteral("404"));
        QCOMPARE(vNotifier.zrNotifications().last().Content, QStringLiteral("404"));

        QVERIFY(!vNotifier.zrConfirm(QStringLiteral("Delete"), QStringLiteral("Sure?")).Yes);
        vNotifier.zrQueueAnswer({true, QStringLiteral("memo text")});
        const ZRConfirmAnswer vAnswer =
            vNotifier.zrConfirm(QStringLiteral("Delete"), QStringLiteral("Sure?"), QStringLiteral("prefilled"));
        QVERIFY(vAnswer.Yes);
        QCOMPARE(vAnswer.Memo, QStringLiteral("memo text"));

        const QString vLog = vStation.zrReadText(QStringLiteral("data/LOG.txt"));
        QVERIFY(vLog.contains(QStringLiteral("Connect ComPort Failed")));
        QVERIFY(vLog.contains(QStringLiteral("Message withdrawn: Connect ComPort Failed")));
        QVERIFY(vLog.contains(QStringLiteral("404")));
    }

    void headlessMessagesKeepOneLogLinePerEntry()
    {
        ZRTestStation vStation;
        ZRHeadlessNotifier vNotifier;
        vNotifier.zrShowMessage(
            QString(),
            QStringLiteral("Failed to establish a connection to\rHost: \"10.0.0.9\".\rApplication Terminate."));
        const QString vLog = vStation.zrReadText(QStringLiteral("data/LOG.txt"));
        QCOMPARE(vLog.count(QLatin1Char('\n')), 1);
        QVERIFY(!vLog.contains(QLatin1Char('\r')));
        QVERIFY(vLog.contains(QStringLiteral(
            " Message: Failed to establish a connection to | Host: \"10.0.0.9\". | Application Terminate.")));
    }
};

QTEST_GUILESS_MAIN(tst_Exceptions)
#include "tst_exceptions.moc"
