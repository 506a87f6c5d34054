#include "common/ZRShippedFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A shipped folder and a station folder side by side; each "release" rewrites the shipped one.
class ZRShippedFixture
{
public:
    QString zrShipped() const { return FRoot.filePath(QStringLiteral("shipped")); }
    QString zrStation() const { return FRoot.filePath(QStringLiteral("station")); }

    void zrWrite(const QString &aFolder, const QString &aPath, const QByteArray &aText) const
    {
        const QString vFile = QDir(aFolder).filePath(aPath);
        QDir().mkpath(QFileInfo(vFile).absolutePath());
        QFile vOut(vFile);
        QVERIFY(vOut.open(QIODevice::WriteOnly | QIODevice::Truncate));
        vOut.write(aText);
    }

    QByteArray zrRead(const QString &aFolder, const QString &aPath) const
    {
        QFile vIn(QDir(aFolder).filePath(aPath));
        return vIn.open(QIODevice::ReadOnly) ? vIn.readAll() : QByteArray("<missing>");
    }

    // The release's files and their manifest, as the build writes it.
    void zrRelease(const QList<QPair<QString, QByteArray>> &aFiles, const QByteArray &aEarlier = {}) const
    {
        QDir(zrShipped()).removeRecursively();
        QByteArray vManifest;
        for (const auto &[vPath, vText] : aFiles) {
            zrWrite(zrShipped(), vPath, vText);
            vManifest +=
                ZRShippedFiles::zrFileHash(QDir(zrShipped()).filePath(vPath)).toLatin1() + "  " + vPath.toUtf8() + '\n';
        }
        zrWrite(zrShipped(), ZRShippedFiles::cManifest, vManifest);
        if (!aEarlier.isEmpty())
            zrWrite(zrShipped(), ZRShippedFiles::cEarlier, aEarlier);
    }

    ZRShippedFiles::ZRResult zrInstall() const
    {
        QDir().mkpath(zrStation());
        return ZRShippedFiles(zrShipped(), zrStation()).zrInstall();
    }

    static QByteArray zrHashLine(const QByteArray &aText, const QByteArray &aPath)
    {
        return QCryptographicHash::hash(aText, QCryptographicHash::Sha256).toHex() + "  " + aPath + '\n';
    }

private:
    QTemporaryDir FRoot;
};

const QString cManual = QStringLiteral("file/manual.html");
const QString cChime = QStringLiteral("sound/call.wav");
} // namespace

class tst_ShippedFiles : public QObject
{
    Q_OBJECT

private slots:
    void newFolderReceivesEverything()
    {
        ZRShippedFixture vFixture;
        vFixture.zrRelease({{cManual, "manual 1"}, {cChime, "chime 1"}});
        const ZRShippedFiles::ZRResult vResult = vFixture.zrInstall();
        QCOMPARE(vResult.Copied, QStringList({cManual, cChime}));
        QCOMPARE(vFixture.zrRead(vFixture.zrStation(), cChime), QByteArray("chime 1"));
        // The record is the release's manifest: sha256sum -c can check the folder with it.
        QCOMPARE(vFixture.zrRead(vFixture.zrStation(), ZRShippedFiles::cManifest),
                 vFixture.zrRead(vFixture.zrShipped(), ZRShippedFiles::cManifest));
        // A second start of the same release changes nothing.
        const ZRShippedFiles::ZRResult vAgain = vFixture.zrInstall();
        QVERIFY(vAgain.Copied.isEmpty() && vAgain.Refreshed.isEmpty() && vAgain.Kept.isEmpty());
    }

    void upgrade_data()
    {
        QTest::addColumn<bool>("recorded");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("earlier");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("unchanged since shipped: refreshed")
            << true << QByteArray("manual 1") << QByteArray() << "refreshed" << QByteArray("manual 2");
        QTest::newRow("changed by the user: kept")
            << true << QByteArray("our ward's manual") << QByteArray() << "kept" << QByteArray("our ward's manual");
        QTest::newRow("already the new version")
            << true << QByteArray("manual 2") << QByteArray() << "none" << QByteArray("manual 2");
        QTest::newRow("deleted by the user: shipped again")
            << true << QByteArray() << QByteArray() << "copied" << QByteArray("manual 2");
        QTest::newRow("no record, an earlier shipped version: refreshed")
            << false << QByteArray("manual 0") << ZRShippedFixture::zrHashLine("manual 0", "file/manual.html")
            << "refreshed" << QByteArray("manual 2");
        QTest::newRow("no record, unknown content: kept")
            << false << QByteArray("manual 0") << QByteArray() << "kept" << QByteArray("manual 0");
    }

    void upgrade()
    {
        QFETCH(bool, recorded);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, earlier);
        QFETCH(QString, outcome);
        QFETCH(QByteArray, after);

        ZRShippedFixture vFixture;
        if (recorded) {
            vFixture.zrRelease({{cManual, "manual 1"}, {cChime, "chime 1"}});
            vFixture.zrInstall();
        }
        QFile::remove(QDir(vFixture.zrStation()).filePath(cManual));
        if (!before.isEmpty())
            vFixture.zrWrite(vFixture.zrStation(), cManual, before);
        vFixture.zrRelease({{cManual, "manual 2"}, {cChime, "chime 1"}}, earlier);

        const ZRShippedFiles::ZRResult vResult = vFixture.zrInstall();
        const QStringList vManual{cManual};
        QCOMPARE(vResult.Refreshed, outcome == QLatin1String("refreshed") ? vManual : QStringList());
        QCOMPARE(vResult.Kept, outcome == QLatin1String("kept") ? vManual : QStringList());
        QCOMPARE(vResult.Copied, outcome == QLatin1String("copied") ? vManual
                                 : recorded                         ? QStringList()
                                                                    : QStringList{cChime});
        QCOMPARE(vFixture.zrRead(vFixture.zrStation(), cManual), after);
        QCOMPARE(vFixture.zrRead(vFixture.zrStation(), cChime), QByteArray("chime 1"));

        // The next start neither reports the kept file again nor overwrites it.
        const ZRShippedFiles::ZRResult vAgain = vFixture.zrInstall();
        QVERIFY(vAgain.Copied.isEmpty() && vAgain.Refreshed.isEmpty() && vAgain.Kept.isEmpty());
        QCOMPARE(vFixture.zrRead(vFixture.zrStation(), cManual), after);
    }

    void keptFileStaysKeptAcrossReleases()
    {
        ZRShippedFixture vFixture;
        vFixture.zrRelease({{cManual, "manual 1"}});
        vFixture.zrInstall();
        vFixture.zrWrite(vFixture.zrStation(), cManual, "ours");
        vFixture.zrRelease({{cManual, "manual 2"}});
        vFixture.zrInstall();
        vFixture.zrRelease({{cManual, "manual 3"}});
        QCOMPARE(vFixture.zrInstall().Kept, QStringList{cManual});
        QCOMPARE(vFixture.zrRead(vFixture.zrStation(), cManual), QByteArray("ours"));
    }

    void manifestCannotWriteOutsideTheFolder()
    {
        ZRShippedFixture vFixture;
        vFixture.zrRelease({{cManual, "manual 1"}});
        vFixture.zrWrite(vFixture.zrShipped(), QStringLiteral("evil"), "x");
        QByteArray vManifest = vFixture.zrRead(vFixture.zrShipped(), ZRShippedFiles::cManifest);
        const QByteArray vHash = ZRShippedFiles::zrFileHash(QDir(vFixture.zrShipped()).filePath("evil")).toLatin1();
        vManifest += vHash + "  ../evil\n" + vHash + "  /tmp/evil\n" + vHash + "  file/../../evil\n";
        vFixture.zrWrite(vFixture.zrShipped(), ZRShippedFiles::cManifest, vManifest);
        QCOMPARE(vFixture.zrInstall().Copied, QStringList{cManual});
        QVERIFY(!QFile::exists(QDir(vFixture.zrStation()).filePath(QStringLiteral("../evil"))));
    }

    void shippedFolderAsStationFolderIsLeftAlone()
    {
        ZRShippedFixture vFixture;
        vFixture.zrRelease({{cManual, "manual 1"}});
        const ZRShippedFiles::ZRResult vResult = ZRShippedFiles(vFixture.zrShipped(), vFixture.zrShipped()).zrInstall();
        QVERIFY(vResult.Copied.isEmpty());
        QVERIFY(!QFile::exists(QDir(vFixture.zrShipped()).filePath(ZRShippedFiles::cEarlier)));
    }
};

QTEST_GUILESS_MAIN(tst_ShippedFiles)
#include "tst_shippedfiles.moc"
