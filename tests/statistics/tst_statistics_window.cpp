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

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QValueAxis>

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
        // "_" is a character in the list as in the chart: no display holds one.
        vKeyword->setText(QStringLiteral("_"));
        QTest::keyClick(vKeyword, Qt::Key_Return);
        QCOMPARE(listed(), 0);
        vSeries = qobject_cast<QBarSeries *>(vChart->chart()->series().value(0));
        QVERIFY(vSeries);
        QCOMPARE(vSeries->barSets().value(0)->count(), 0);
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

    // The grid's index belongs to the presentation model over the filter: mapped through the
    // wrong one, Delete One deleted nothing and the current row was lost.
    void deleteOneDeletesTheSelectedCall_data()
    {
        QTest::addColumn<QString>("aKeyword");
        QTest::addColumn<int>("aRow"); // the grid row chosen
        QTest::addColumn<QString>("aDeleted");
        QTest::addColumn<QString>("aCurrent"); // the display on which the grid stands afterwards
        // Newest first: "e" "d" "c" "b" "a"; the keyword "o" leaves "d o", "b o".
        QTest::newRow("middle row") << "" << 2 << "c"
                                    << "b o";
        QTest::newRow("last row") << "" << 4 << "a"
                                  << "b o";
        QTest::newRow("filtered list") << "o" << 0 << "d o"
                                       << "b o";
    }

    void deleteOneDeletesTheSelectedCall()
    {
        QFETCH(QString, aKeyword);
        QFETCH(int, aRow);
        QFETCH(QString, aDeleted);
        QFETCH(QString, aCurrent);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("wrong model|different model")));
        const QStringList vDisplays{QStringLiteral("a"), QStringLiteral("b o"), QStringLiteral("c"),
                                    QStringLiteral("d o"), QStringLiteral("e")};
        for (int i = 0; i < vDisplays.size(); ++i)
            call(QStringLiteral("26-12-30 10:00:0%1").arg(i), {{QStringLiteral("CAL_DISPLAY1"), vDisplays.at(i)}});
        Tf_Statistics &vForm = shown();
        auto *vKeyword = child<QLineEdit>("edt_SearchKeyWord_Statistics01");
        vKeyword->setText(aKeyword);
        QTest::keyClick(vKeyword, Qt::Key_Return);
        auto *vGrid = child<QTableView>("dgrd_Statistics01");
        vGrid->setCurrentIndex(vGrid->model()->index(aRow, 2));
        notifier().zrQueueAnswer({true, {}});
        vForm.DeleteOne1Click();
        settle();
        const auto vLeft = FConnection->zrRun(QStringLiteral("SELECT CAL_DISPLAY1 FROM T_DATE_LIST ORDER BY CAL_ZRID"));
        QStringList vLeftDisplays;
        for (const auto &vRow : vLeft.Rows)
            vLeftDisplays << vRow.at(0).toString().trimmed();
        QStringList vExpected = vDisplays;
        vExpected.removeOne(aDeleted);
        QCOMPARE(vLeftDisplays, vExpected);
        QCOMPARE(vGrid->currentIndex().data().toString().trimmed(), aCurrent);
        // A search and a refresh keep the row it stands on.
        QTest::keyClick(vKeyword, Qt::Key_Return);
        QCOMPARE(vGrid->currentIndex().data().toString().trimmed(), aCurrent);
        QTest::mouseClick(child<QPushButton>("btn_RefreshStatistics01"), Qt::LeftButton);
        settle();
        QCOMPARE(vGrid->currentIndex().data().toString().trimmed(), aCurrent);
    }

    void emptyChartCountsInWholeNumbers()
    {
        shown();
        auto *vChart = child<QChartView>("dgrd_Statistics01_Chart")->chart();
        auto *vAxis = qobject_cast<QValueAxis *>(vChart->axes(Qt::Vertical).value(0));
        QVERIFY(vAxis);
        QCOMPARE(vAxis->max(), 1.0);
        QCOMPARE(vAxis->tickType(), QValueAxis::TicksDynamic);
        QCOMPARE(vAxis->tickInterval(), 1.0);
    }

    // Nine weeks of days: upright labels, every n-th day named, the first one always.
    void manyDaysNameEveryNthDay()
    {
        for (int vDay = 0; vDay < 63; ++vDay)
            call(QDateTime(QDate(2026, 10, 30).addDays(vDay), QTime(9, 0))
                     .toString(QStringLiteral("yy-MM-dd hh:mm:ss")));
        shown();
        child<QDateEdit>("edt_DateFrom_Statistics01")->setDate(QDate(2026, 10, 30));
        settle();
        QCOMPARE(listed(), 63);
        auto *vChart = child<QChartView>("dgrd_Statistics01_Chart")->chart();
        auto *vAxis = qobject_cast<QBarCategoryAxis *>(vChart->axes(Qt::Horizontal).value(0));
        QVERIFY(vAxis);
        QCOMPARE(vAxis->count(), 63);
        QCOMPARE(vAxis->labelsAngle(), -90);
        QStringList vNamed;
        for (QString vLabel : vAxis->categories())
            if (!vLabel.remove(QChar(0x200B)).isEmpty())
                vNamed << vLabel;
        QCOMPARE(vNamed.value(0), QStringLiteral("26-10-30"));
        QVERIFY2(vNamed.size() >= 4 && vNamed.size() * 16 <= child<QChartView>("dgrd_Statistics01_Chart")->width(),
                 qPrintable(vNamed.join(' ')));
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

    void exportCarriesDurationsAndTheSummary_data();
    void exportCarriesDurationsAndTheSummary();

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

// The export as a spreadsheet program shows it: dealing times it can sum, the summary below.
void tst_statistics_window::exportCarriesDurationsAndTheSummary_data()
{
    QTest::addColumn<bool>("aXlsx");
    QTest::newRow("xls") << false;
    QTest::newRow("xlsx") << true;
}

void tst_statistics_window::exportCarriesDurationsAndTheSummary()
{
    QFETCH(bool, aXlsx);
    if (QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v ssconvert")}) != 0)
        QSKIP("ssconvert is not installed");
    call(QStringLiteral("26-12-30 10:00:00"),
         {{QStringLiteral("CAL_STATUS"), QStringLiteral("2")},
          {QStringLiteral("CAL_COMPLETE_TIME"), QStringLiteral("26-12-30 10:05:03")}});
    call(QStringLiteral("26-12-30 11:00:00"));
    Tf_Statistics &vForm = shown();
    const QString vFile = vForm.btn_ExportBellClick(aXlsx);
    const QString vOds = FStation->zrFile(QStringLiteral("file/check.ods"));
    QCOMPARE(QProcess::execute(QStringLiteral("ssconvert"), {vFile, vOds}), 0);
    const ZRSheet vSheet = zrReadSheet(vOds);
    int vDuration = -1;
    for (int vColumn = 0; vColumn < vSheet.zrColumnCount(); ++vColumn)
        if (vSheet.zrText(0, vColumn) == QStringLiteral("DEALING TIME (h:mm:ss)"))
            vDuration = vColumn;
    QVERIFY(vDuration > 0);
    QCOMPARE(vSheet.zrText(0, vDuration - 1), QStringLiteral("DEALING TIME"));
    // Newest first: the open call, then the one dealt with in 5 minutes 3 seconds.
    QVERIFY(!vSheet.zrCell(1, vDuration).isValid());
    // The spreadsheet program takes it for a time of 5 minutes 3 seconds and shows it so.
    QCOMPARE(vSheet.zrCell(2, vDuration).toString(), QStringLiteral("PT00H05M03S"));
    QCOMPARE(vSheet.zrShownText(2, vDuration), QStringLiteral("0:05:03"));
    QCOMPARE(vSheet.zrText(2, vDuration - 1), QStringLiteral("00:05:03"));
    // A blank row, then the summary lines.
    QVERIFY(!vSheet.zrCell(3, 0).isValid());
    QCOMPARE(vSheet.zrText(4, 0), QStringLiteral("NumberOf Call"));
    QCOMPARE(vSheet.zrCell(4, 1).toDouble(), 2.0);
    QCOMPARE(vSheet.zrText(5, 0), QStringLiteral("Before Dealing Time"));
    QCOMPARE(vSheet.zrCell(5, 1).typeId(), QMetaType::Double); // count
    QCOMPARE(vSheet.zrCell(5, 2).typeId(), QMetaType::Double); // percentage
}

QTEST_MAIN(tst_statistics_window)
#include "tst_statistics_window.moc"
