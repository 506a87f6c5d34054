// The device screen reads a sheet on a worker: the GUI thread goes on with its events (the call
// engine runs there) while the dialog is shown, Cancel stops the read, and a refused file comes
// back as its message.
#include "ZRSheetFixtures.h"

#include "common/ZRException.h"
#include "devices/ZRSheetLoad.h"
#include "sheet/ZRExcel.h"
#include "sheet/ZRGsf.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

ZRSheet zrBellSheet()
{
    ZRSheet vSheet;
    vSheet.zrSetCell(0, 0, QStringLiteral("CHIP ID"));
    vSheet.zrSetCell(1, 0, QStringLiteral("1A2B3C"));
    return vSheet;
}

} // namespace

class tst_devices_sheetload : public QObject
{
    Q_OBJECT

private slots:
    void guiThreadRunsDuringTheRead()
    {
        QProgressDialog vDialog;
        ZRExcel vExcel(1, 2);
        QSemaphore vGo;
        bool vShown = false;
        int vTicks = 0;
        // The reader waits for a timer of the GUI thread: a blocked GUI thread never fires it.
        QTimer vTimer;
        QObject::connect(&vTimer, &QTimer::timeout, [&] {
            if (++vTicks == 3) {
                vShown = vDialog.isVisible();
                vGo.release();
            }
        });
        vTimer.start(10);
        const bool vRead = zrLoadSheetOffThread(
            vExcel,
            [&](const ZRSheetProgress &aProgress) {
                if (!vGo.tryAcquire(1, 60000))
                    throw ZRError(QStringLiteral("the GUI thread stood still"));
                aProgress(50);
                return zrBellSheet();
            },
            vDialog, 50);
        QVERIFY(vRead);
        QVERIFY(vShown);
        QCOMPARE(vDialog.value(), 50);
        QCOMPARE(vExcel.xlsRecordCount(), 1);
        QCOMPARE(vExcel.GetStringValue(2, 1), QStringLiteral("1A2B3C"));
    }

    void cancelStopsTheRead()
    {
        QProgressDialog vDialog(QStringLiteral("Reading"), QStringLiteral("Cancel"), 0, 100);
        ZRExcel vExcel(1, 2);
        QTimer::singleShot(20, &vDialog, [&vDialog] {
            QPushButton *vCancel = vDialog.findChild<QPushButton *>();
            QVERIFY(vCancel && vCancel->isVisible());
            vCancel->click();
        });
        std::atomic_int vCalls{0};
        const bool vRead = zrLoadSheetOffThread(
            vExcel,
            [&](const ZRSheetProgress &aProgress) {
                // A long read: only the cancel ends it.
                for (int i = 0; i < 600000; ++i) {
                    aProgress(i / 6000);
                    ++vCalls;
                    QThread::msleep(1);
                }
                return zrBellSheet();
            },
            vDialog, 50);
        QVERIFY(!vRead);
        QVERIFY(vCalls < 600000);
        QVERIFY(!vExcel.zrLoadSuccess());
    }

    void refusedFileGivesItsMessage()
    {
        QTemporaryDir vDir;
        const ZRSheetFixtures::ZRCraftedFile vCrafted = ZRSheetFixtures::zrCraftedFiles(ZRGsf::zrWriteOle2).at(0);
        const QString vFile = vDir.filePath(vCrafted.Name);
        vCrafted.Write(vFile);
        QProgressDialog vDialog;
        ZRExcel vExcel(1, 2);
        try {
            zrLoadSheetOffThread(vExcel, vFile, vDialog, 50);
            QFAIL("no error");
        } catch (const ZRError &vError) {
            QVERIFY2(vError.message().contains(vCrafted.Cause), qPrintable(vError.message()));
        }
    }
};

QTEST_MAIN(tst_devices_sheetload)
#include "tst_devices_sheetload.moc"
