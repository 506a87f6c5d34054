#include "ZRTestCall.h"
#include "ZRTestDatabase.h"
#include "common/ZRNotifier.h"
#include "common/ZRTimeText.h"
#include "fixtures/ZRTestClock.h"
#include "fixtures/ZRTestSettings.h"
#include "fixtures/ZRTestStation.h"
#include "sheet/ZRSheetReader.h"
#include "statistics/Tf_Statistics.h"
#include "store/ZRConnection.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <memory>

// The statistics window as a ward manager uses it, on a real database.
class tst_statistics_window : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ZRTestStation> FStation;
    std::unique_ptr<ZRTestClock> FClock;
    std::unique_ptr<ZRTestDatabase> FDatabase;
    std::unique_ptr<ZRConnection> FConnection;
    std::unique_ptr<ZRTestSettings> FSettings;
    std::unique_ptr<Tf_Statistics> FForm;
    qint64 FNextId = 1;

    void call(const QString &aCallTime, const QVariantMap &aValues = {})
    {
        zrInsertCall(*FConnection, FNextId++, aCallTime, aValues);
    }

    Tf_Statistics &shown()
    {
        FForm = std::make_unique<Tf_Statistics>(*FConnection, FSettings->Settings);
        FForm->show();
        settle();
        return *FForm;
    }

    // Until the calls are read and shown, as the "Reading calls..." note tells a person.
    void settle() const
    {
        QTRY_VERIFY_WITH_TIMEOUT(!FForm->findChild<QLabel *>(QStringLiteral("lbl_Reading"))->isVisible(), 20000);
    }

    template <typename T> T *child(const char *aName) const
    {
        T *vChild = FForm->findChild<T *>(QLatin1String(aName));
        Q_ASSERT(vChild);
        return vChild;
    }

    QString text(const char *aLabel) const { return child<QLabel>(aLabel)->text(); }
    int listed() const { return child<QTableView>("dgrd_Statistics01")->model()->rowCount(); }

    ZRHeadlessNotifier &notifier() { return static_cast<ZRHeadlessNotifier &>(ZRNotifier::zrInstance()); }

private slots:
    void init()
    {
        ZR_REQUIRE_SERVER();
        FStation = std::make_unique<ZRTestStation>();
        FClock = std::make_unique<ZRTestClock>(QDateTime(QDate(2026, 12, 31), QTime(12, 0, 0)));
        FDatabase = std::make_unique<ZRTestDatabase>();
        const ZRConnectionParams vParams = FDatabase->zrCreate();
        FConnection = std::make_unique<ZRConnection>();
        FConnection->zrAttach(vParams);
        FSettings = std::make_unique<ZRTestSettings>();
        FNextId = 1;
    }

    void cleanup()
    {
        FForm.reset();
        FSettings.reset();
        FConnection.reset();
        FDatabase.reset();
        FClock.reset();
        FStation.reset();
    }

    void showsTheLastSevenDays()
    {
        call(QStringLiteral("26-12-23 23:59:59")); // eight days back
        call(QStringLiteral("26-12-24 00:00:00"));
        call(QStringLiteral("26-12-31 11:59:00"));
        Tf_Statistics &vForm = shown();
        QCOMPARE(listed(), 2);
        QCOMPARE(text("lbl_CallCount"), QStringLiteral("2"));
        QCOMPARE(text("lbl_BeforePercent"), QStringLiteral("0.00"));
        QCOMPARE(text("lbl_NotDealingPercent"), QStringLiteral("100.00"));
        QCOMPARE(vForm.zrSelection().TimeTo, QStringLiteral("23:59"));
        QCOMPARE(child<QComboBox>("edt_SearchSection_Statistics01")->currentText(), QStringLiteral("all calls"));
        QVERIFY(child<QTableView>("dgrd_Statistics01")->isColumnHidden(0)); // STATUS
    }

    void keywordFiltersTheGridAndTheChartCountsTheWholeText()
    {
        call(QStringLiteral("26-12-30 10:00:00"), {{QStringLiteral("CAL_DISPLAY1"), QStringLiteral("a, b")}});
        call(QStringLiteral("26-12-30 10:00:01"), {{QStringLiteral("CAL_DISPLAY1"), QStringLiteral("room a")}});
        call(QStringLiteral("26-12-30 10:00:02"), {{QStringLiteral("CAL_COMPLETE_MEMO"), QStringLiteral("b side")}});
        call(QStringLiteral("26-12-30 10:00:03"), {{QStringLiteral("CAL_DISPLAY1"), QStringLiteral("other")}});
        shown();
        auto *vKeyword = child<QLineEdit>("edt_SearchKeyWord_Statistics01");
        vKeyword->setText(QStringLiteral("a, b"));
        QTest::keyClick(vKeyword, Qt::Key_Return);
        QCOMPARE(listed(), 3);
        QCOMPARE(text("lbl_CallCount"), QStringLiteral("3"));
        auto *vChart = child<QChartView>("dgrd_Statistics01_Chart");
        auto *vSeries = qobject_cast<QBarSeries *>(vChart->chart()->series().value(0));
        QVERIFY(vSeries);
        QCOMPARE(vSeries->barSets().value(0)->at(0), 1.0);
    }

    void methodHidesSummaryRows()
    {
        call(QStringLiteral("26-12-30 10:00:00"));
        shown();
        auto *vMethod = child<QComboBox>("edt_SearchSection_Statistics01");
        vMethod->setCurrentIndex(4); // calls treated by pc
        QCOMPARE(listed(), 0);
        QCOMPARE(text("lbl_CallCount"), QStringLiteral("0"));
        QVERIFY(!child<QLabel>("lbl_BeforeCount")->isVisible());
        QVERIFY(child<QLabel>("lbl_AvgDealingTime")->isVisible());
        QVERIFY(text("lbl_AvgDealingTime").isEmpty());
    }

    void vanishedAliasFallsBack()
    {
        FConnection->zrRun(QStringLiteral("UPDATE T_BELLALIAS SET BAS_ALIAS = 'Zeta' WHERE BAS_KEY = ' 1'"));
        shown();
        auto *vMethod = child<QComboBox>("edt_SearchSection_Statistics01");
        const int vZeta = vMethod->findText(QStringLiteral("Zeta"));
        QVERIFY(vZeta >= 6);
        vMethod->setCurrentIndex(vZeta);
        FConnection->zrRun(QStringLiteral("UPDATE T_BELLALIAS SET BAS_ALIAS = 'Eta' WHERE BAS_KEY = ' 1'"));
        QTest::mouseClick(child<QPushButton>("btn_RefreshStatistics01"), Qt::LeftButton);
        settle();
        QCOMPARE(vMethod->currentIndex(), 0);
        QVERIFY(vMethod->findText(QStringLiteral("Eta")) >= 6);
    }

    void timeChartHasEveryHour()
    {
        call(QStringLiteral("26-12-30 08:30:00"));
        shown();
        child<QRadioButton>("edt_Statistics01_ChartTime")->click();
        auto *vSeries =
            qobject_cast<QBarSeries *>(child<QChartView>("dgrd_Statistics01_Chart")->chart()->series().value(0));
        QVERIFY(vSeries);
        QCOMPARE(vSeries->barSets().value(0)->count(), 24);
        QCOMPARE(vSeries->barSets().value(0)->at(8), 1.0);
        QCOMPARE(vSeries->barSets().value(0)->at(9), 0.0);
    }

    void deleteAllDeletesTheListedCalls()
    {
        call(QStringLiteral("26-12-30 10:00:00"), {{QStringLiteral("CAL_DISPLAY1"), QStringLiteral("keep")}});
        call(QStringLiteral("26-12-30 10:00:01"), {{QStringLiteral("CAL_DISPLAY1"), QStringLiteral("drop")}});
        call(QStringLiteral("26-12-30 10:00:02"), {{QStringLiteral("CAL_DISPLAY1"), QStringLiteral("drop too")}});
        Tf_Statistics &vForm = shown();
        auto *vKeyword = child<QLineEdit>("edt_SearchKeyWord_Statistics01");
        vKeyword->setText(QStringLiteral("drop"));
        QTest::keyClick(vKeyword, Qt::Key_Return);
        notifier().zrQueueAnswer({false, {}});
        vForm.DeleteAll1Click();
        QCOMPARE(FConnection->zrRun(QStringLiteral("SELECT COUNT(*) FROM T_DATE_LIST")).Rows.at(0).at(0).toInt(), 3);
        notifier().zrQueueAnswer({true, {}});
        vForm.DeleteAll1Click();
        settle();
        QCOMPARE(FConnection->zrRun(QStringLiteral("SELECT COUNT(*) FROM T_DATE_LIST")).Rows.at(0).at(0).toInt(), 1);
        QCOMPARE(listed(), 0);
        vKeyword->clear();
        QTest::keyClick(vKeyword, Qt::Key_Return);
        QCOMPARE(listed(), 1);
    }

    void exportWritesWhatTheGridShows()
    {
        call(QStringLiteral("26-12-30 10:00:00"), {{QStringLiteral("CAL_DISPLAY1"), QStringLiteral("Room 7")}});
        Tf_Statistics &vForm = shown();
        const QString vFile = vForm.btn_ExportBellClick();
        QCOMPARE(QFileInfo(vFile).fileName(), QStringLiteral("Statistics01_261231120000.xls"));
        QCOMPARE(QFileInfo(vFile).absolutePath(),
                 QFileInfo(FStation->zrFile(QStringLiteral("file"))).absoluteFilePath());
        const ZRSheet vSheet = zrReadSheet(vFile);
        QCOMPARE(vSheet.zrText(0, 0), QStringLiteral("DATE"));
        QCOMPARE(vSheet.zrText(1, 0), QStringLiteral("26-12-30"));
        QCOMPARE(vSheet.zrText(1, 1), QStringLiteral("Room 7"));

        // A real spreadsheet program reads it.
        if (QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v ssconvert")}) !=
            0)
            QSKIP("ssconvert is not installed");
        const QString vCsv = FStation->zrFile(QStringLiteral("file/check.csv"));
        QCOMPARE(QProcess::execute(QStringLiteral("ssconvert"), {vFile, vCsv}), 0);
        QVERIFY(FStation->zrReadText(QStringLiteral("file/check.csv")).contains(QStringLiteral("Room 7")));

        const QString vXlsx = vForm.btn_ExportBellClick(true);
        QVERIFY(vXlsx.endsWith(QStringLiteral(".xlsx")));
        QCOMPARE(zrReadSheet(vXlsx).zrText(1, 1), QStringLiteral("Room 7"));
    }
};

QTEST_MAIN(tst_statistics_window)
#include "tst_statistics_window.moc"
