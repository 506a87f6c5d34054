#include "ZRTestDatabase.h"
#include "fixtures/ZRTestClock.h"
#include "fixtures/ZRTestStation.h"
#include "fixtures/ZRTestUserConfig.h"

#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"
#include "store/ZRConfigLogoStore.h"
#include "store/ZRConnection.h"
#include "store/ZRSchema.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>

namespace {
const QByteArray cPng = QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000001000000010806000000");
const QByteArray cGif = QByteArrayLiteral("GIF89a\x01\x00\x01\x00\x80\x00\x00");

QByteArray zrRead(const QString &aPath)
{
    QFile vFile(aPath);
    return vFile.open(QIODevice::ReadOnly) ? vFile.readAll() : QByteArray();
}

// The settings catalogue loaded with its logo in the test's database.
struct ZRLoadedSettings
{
    explicit ZRLoadedSettings(ZRLogoStore &aStore)
    {
        Installation.zrLoad();
        Settings.zrSetLogoStore(&aStore);
        Settings.LoadSettings();
    }
    ZRInstallationSettings Installation;
    ZRMainFormSettings MainForm;
    ZRSettings Settings{MainForm, Installation};
};
} // namespace

class tst_store_logo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ZR_REQUIRE_SERVER(); }
    void init();
    void cleanup();

    void storeRoundTripsTheBytes();
    void newDatabaseHasNoLogo();
    void loaderReadsTheLogoFromTheDatabase_data();
    void loaderReadsTheLogoFromTheDatabase();
    void setterWritesDatabaseAndFilesOnce();

private:
    std::unique_ptr<ZRTestStation> FStation;
    std::unique_ptr<ZRTestUserConfig> FConfig;
    std::unique_ptr<ZRTestDatabase> FDatabase;
    std::unique_ptr<ZRConnection> FConnection;
};

void tst_store_logo::init()
{
    FStation = std::make_unique<ZRTestStation>();
    FConfig = std::make_unique<ZRTestUserConfig>();
    FDatabase = std::make_unique<ZRTestDatabase>();
    FConnection = std::make_unique<ZRConnection>();
    ZRSchema::zrConnected(*FConnection, FDatabase->zrCreate());
}

void tst_store_logo::cleanup()
{
    FConnection.reset();
    FDatabase.reset();
    FConfig.reset();
    FStation.reset();
}

void tst_store_logo::storeRoundTripsTheBytes()
{
    ZRConfigLogoStore vStore(*FConnection);
    QByteArray vBig(70000, '\0');
    vBig.replace(0, cPng.size(), cPng);
    vStore.zrWriteLogo(vBig);
    QCOMPARE(vStore.zrReadLogo(), vBig);
    const QString vAudit = FStation->zrReadText(QStringLiteral("data/LOG_DATA.txt"));
    QVERIFY(vAudit.contains(QLatin1String("usModified$ZR_CONFIG$0")));
    // The audit names the picture by size and hash; its bytes stay in the database.
    const QString vHash = QString::fromLatin1(QCryptographicHash::hash(vBig, QCryptographicHash::Sha256).toHex());
    QVERIFY2(vAudit.contains(QStringLiteral("[blob 70000 bytes sha256:") + vHash + QLatin1Char(']')),
             qPrintable(vAudit.left(400)));
    QVERIFY(!vAudit.contains(QString::fromLatin1(cPng.toBase64().left(12))));
    QVERIFY(vAudit.size() < 4000);
}

void tst_store_logo::newDatabaseHasNoLogo()
{
    ZRConfigLogoStore vStore(*FConnection);
    QVERIFY(vStore.zrReadLogo().isEmpty());
    FConnection->zrRun(QStringLiteral("DELETE FROM ZR_CONFIG"));
    QVERIFY(vStore.zrReadLogo().isEmpty());
}

void tst_store_logo::loaderReadsTheLogoFromTheDatabase_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("shown");
    QTest::newRow("png") << cPng << QStringLiteral("png") << true;
    QTest::newRow("none") << QByteArray() << QString() << false;
    QTest::newRow("unknown") << QByteArray("\x01\x02\x03", 3) << QString() << false;
}

void tst_store_logo::loaderReadsTheLogoFromTheDatabase()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, extension);
    QFETCH(bool, shown);
    ZRConfigLogoStore vStore(*FConnection);
    if (!bytes.isEmpty())
        vStore.zrWriteLogo(bytes);
    ZRLoadedSettings vLoaded(vStore);
    ZRSettings &vSettings = vLoaded.Settings;
    QCOMPARE(vSettings.GO_LOGO().Bytes, shown ? bytes : QByteArray());
    QCOMPARE(vSettings.GO_LOGO().Extension, extension);
    // Loading went on past the logo.
    QCOMPARE(vSettings.GS_Title(), QStringLiteral("QUOR Monitoring Program"));
    if (shown)
        QCOMPARE(zrRead(FStation->zrFile(QStringLiteral("image/logo.png"))), bytes);
}

void tst_store_logo::setterWritesDatabaseAndFilesOnce()
{
    ZRTestClock vClock(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    ZRConfigLogoStore vStore(*FConnection);
    ZRLoadedSettings vLoaded(vStore);
    ZRSettings &vSettings = vLoaded.Settings;
    vSettings.SetGO_LOGO(ZRLogo::zrFromBytes(cGif));
    QCOMPARE(vStore.zrReadLogo(), cGif);
    QCOMPARE(zrRead(FStation->zrFile(QStringLiteral("image/logo.gif"))), cGif);
    QCOMPARE(zrRead(FStation->zrFile(QStringLiteral("image/logo240506070809.gif"))), cGif);
    const QString vAudit = FStation->zrReadText(QStringLiteral("data/LOG_DATA.txt"));
    QCOMPARE(vAudit.count(QLatin1Char('\n')), 1);
    // The same picture again writes nothing.
    vSettings.SetGO_LOGO(ZRLogo::zrFromBytes(cGif));
    QCOMPARE(FStation->zrReadText(QStringLiteral("data/LOG_DATA.txt")), vAudit);
}

QTEST_GUILESS_MAIN(tst_store_logo)
#include "tst_logo.moc"
