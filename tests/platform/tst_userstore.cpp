#include "platform/ZRUserStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString cPath = QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\VDN");
}

class tst_UserStore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        FConfig.reset(new QTemporaryDir);
        qputenv("XDG_CONFIG_HOME", FConfig->path().toUtf8());
    }

    void keyPathBecomesFileBelowConfigFolder()
    {
        QCOMPARE(ZRUserStore::zrLocation(cPath),
                 FConfig->filePath(QStringLiteral("SOFTWARE/Microsoft/Windows/VDN.conf")));
        QCOMPARE(ZRUserStore::zrLocation(QStringLiteral("\\..\\..\\etc\\x")),
                 FConfig->filePath(QStringLiteral("etc/x.conf")));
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
        // A regular file where the folder should be: no one, not even root, can create below it.
        const QString vBlocked = FConfig->filePath(QStringLiteral("blocked"));
        QFile vFile(vBlocked);
        QVERIFY(vFile.open(QIODevice::WriteOnly));
        vFile.close();
        qputenv("XDG_CONFIG_HOME", vBlocked.toUtf8());
        QVERIFY(!ZRUserStore::zrCreateKey(cPath));
        QVERIFY(!ZRUserStore::zrWriteString(cPath, QStringLiteral("dvc"), QStringLiteral("1")));
        QCOMPARE(ZRUserStore::zrReadString(cPath, QStringLiteral("dvc")), QString());
    }

private:
    std::unique_ptr<QTemporaryDir> FConfig;
};

QTEST_GUILESS_MAIN(tst_UserStore)
#include "tst_userstore.moc"
