#include "fixtures/ZRTestUserConfig.h"
#include "platform/ZRUserStore.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
const QString cPath = QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\VDN");
}

class tst_UserStore : public QObject
{
    Q_OBJECT

private slots:
    void init() { FConfig = std::make_unique<ZRTestUserConfig>(); }
    void cleanup() { FConfig.reset(); }

    void keyPathBecomesFileBelowConfigFolder()
    {
        QCOMPARE(ZRUserStore::zrLocation(cPath),
                 FConfig->zrFile(QStringLiteral("SOFTWARE/Microsoft/Windows/VDN.conf")));
        QCOMPARE(ZRUserStore::zrLocation(QStringLiteral("\\..\\..\\etc\\x")),
                 FConfig->zrFile(QStringLiteral("etc/x.conf")));
    }

    void valuesSurviveInTheKey()
    {
        QVERIFY(!ZRUserStore::zrKeyExists(cPath));
        QVERIFY(!ZRUserStore::zrWriteString(cPath, QStringLiteral("dvc"), QStringLiteral("2")));
        QVERIFY(!ZRUserStore::zrKeyExists(cPath));
        QVERIFY(ZRUserStore::zrCreateKey(cPath));
        QVERIFY(ZRUserStore::zrKeyExists(cPath));
        QCOMPARE(ZRUserStore::zrReadString(cPath, QStringLiteral("dvc")), QString());
        QVERIFY(ZRUserStore::zrWriteString(cPath, QStringLiteral("dvc"), QStringLiteral("2")));
        QVERIFY(ZRUserStore::zrWriteString(cPath, QStringLiteral("umv"), QStringLiteral(" , =x;")));
        QCOMPARE(ZRUserStore::zrReadString(cPath, QStringLiteral("dvc")), QStringLiteral("2"));
        QCOMPARE(ZRUserStore::zrReadString(cPath, QStringLiteral("umv")), QStringLiteral(" , =x;"));
    }

    void noRightsIsAFalseAnswer()
    {
        FConfig->zrBlock();
        QVERIFY(!ZRUserStore::zrCreateKey(cPath));
        QVERIFY(!ZRUserStore::zrWriteString(cPath, QStringLiteral("dvc"), QStringLiteral("1")));
        QCOMPARE(ZRUserStore::zrReadString(cPath, QStringLiteral("dvc")), QString());
    }

private:
    std::unique_ptr<ZRTestUserConfig> FConfig;
};

QTEST_GUILESS_MAIN(tst_UserStore)
#include "tst_userstore.moc"
