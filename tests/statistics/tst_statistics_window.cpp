#include "ZRTestBell.h"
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
#include <QCategoryAxis>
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
#include <QTimeEdit>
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
        settle();
        QCOMPARE(listed(), 3);
        QCOMPARE(text("lbl_CallCount"), QStringLiteral("3"));
        auto *vChart = child<QChartView>("dgrd_Statistics01_Chart");
        auto *vSeries = qobject_cast<QBarSeries *>(vChart->chart()->series().value(0));
        QVERIFY(vSeries);
        QCOMPARE(vSeries->barSets().value(0)->at(0), 1.0);
        // "_" is a character in the list as in the chart: no display holds one.
        vKeyword->setText(QStringLiteral("_"));
        QTest::keyClick(vKeyword, Qt::Key_Return);
        settle();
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
        settle();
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
        settle();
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
        settle();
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

    // Many days: upright labels, every day named while one fits a day, else every n-th day at
    // its bar, the first one always, each a whole date; values over the bars while they fit.
    void manyDaysNameEveryNthDay_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("values");
        QTest::newRow("nine weeks") << 63 << true;
        QTest::newRow("a year") << 365 << false;
    }
    void manyDaysNameEveryNthDay()
    {
        QFETCH(int, days);
        QFETCH(bool, values);
        const QDate vFirst = QDate(2026, 12, 31).addDays(1 - days);
        FConnection->zrStartTransaction();
        for (int vDay = 0; vDay < days; ++vDay)
            call(QDateTime(vFirst.addDays(vDay), QTime(9, 0)).toString(QStringLiteral("yy-MM-dd hh:mm:ss")));
        FConnection->zrCommit();
        shown();
        child<QDateEdit>("edt_DateFrom_Statistics01")->setDate(vFirst);
        settle();
        auto *vView = child<QChartView>("dgrd_Statistics01_Chart");
        auto *vChart = vView->chart();
        auto *vSeries = qobject_cast<QBarSeries *>(vChart->series().value(0));
        QVERIFY(vSeries);
        QCOMPARE(vSeries->barSets().value(0)->count(), days);
        QCOMPARE(vSeries->isLabelsVisible(), values);
        QAbstractAxis *vAxis = vChart->axes(Qt::Horizontal).value(0);
        QVERIFY(vAxis);
        QCOMPARE(vAxis->labelsAngle(), -90);
        QStringList vNamed;
        if (auto *vDays = qobject_cast<QBarCategoryAxis *>(vAxis)) {
            QCOMPARE(vDays->count(), days);
            vNamed = vDays->categories();
        } else {
            auto *vPositions = qobject_cast<QCategoryAxis *>(vAxis);
            QVERIFY(vPositions);
            vNamed = vPositions->categoriesLabels();
            // Each name stands at its day's bar.
            for (const QString &vName : std::as_const(vNamed))
                QCOMPARE(vPositions->endValue(vName),
                         double(vFirst.daysTo(QDate::fromString(vName, QStringLiteral("yy-MM-dd")).addYears(100))));
        }
        QCOMPARE(vNamed.value(0), vFirst.toString(QStringLiteral("yy-MM-dd")));
        for (const QString &vName : std::as_const(vNamed))
            QVERIFY2(QDate::fromString(vName, QStringLiteral("yy-MM-dd")).isValid(), qPrintable(vName));
        QVERIFY2(vNamed.size() >= 4 && vNamed.size() * 16 <= vView->width(), qPrintable(vNamed.join(' ')));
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
        settle();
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
        settle();
        QCOMPARE(listed(), 1);
    }

    void figuresOfTheFixture_data();
    void figuresOfTheFixture();

    // A long list is read a page at a time as the grid scrolls; the summary counts all of it.
    void gridReadsMoreWhenScrolled()
    {
        for (int i = 0; i < 450; ++i)
            call(QStringLiteral("26-12-30 10:%1:%2")
                     .arg(i / 60, 2, 10, QLatin1Char('0'))
                     .arg(i % 60, 2, 10, QLatin1Char('0')),
                 {{QStringLiteral("CAL_DISPLAY1"), QStringLiteral("Room %1").arg(i)}});
        Tf_Statistics &vForm = shown();
        QCOMPARE(text("lbl_CallCount"), QStringLiteral("450"));
        auto *vGrid = child<QTableView>("dgrd_Statistics01");
        QCOMPARE(listed(), 200);
        // The export writes every listed call, not only the pages read.
        const ZRSheet vSheet = zrReadSheet(vForm.btn_ExportBellClick());
        QCOMPARE(vSheet.zrText(1, 1), QStringLiteral("Room 449"));
        QCOMPARE(vSheet.zrText(450, 1), QStringLiteral("Room 0"));
        QCOMPARE(vSheet.zrText(452, 0), QStringLiteral("NumberOf Call"));
        QCOMPARE(listed(), 200);
        vGrid->scrollToBottom();
        QTRY_COMPARE(listed(), 400);
        vGrid->scrollToBottom();
        QTRY_COMPARE(listed(), 450);
        QCOMPARE(vGrid->model()->index(0, 2).data().toString(), QStringLiteral("Room 449"));
        QCOMPARE(vGrid->model()->index(449, 2).data().toString(), QStringLiteral("Room 0"));

        // Delete One far down: the grid stands on the row that took its place, read again.
        vGrid->setCurrentIndex(vGrid->model()->index(300, 2));
        notifier().zrQueueAnswer({true, {}});
        vForm.DeleteOne1Click();
        settle();
        QCOMPARE(vGrid->currentIndex().row(), 300);
        QCOMPARE(vGrid->currentIndex().data().toString(), QStringLiteral("Room 148"));
        QCOMPARE(text("lbl_CallCount"), QStringLiteral("449"));
    }

    // Delete All deletes every listed call, those the grid never read too, and none that came
    // after the list was read.
    void deleteAllReachesBeyondThePagesRead()
    {
        for (int i = 0; i < 300; ++i)
            call(QStringLiteral("26-12-30 11:%1:%2")
                     .arg(i / 60, 2, 10, QLatin1Char('0'))
                     .arg(i % 60, 2, 10, QLatin1Char('0')),
                 {{QStringLiteral("CAL_DISPLAY1"), i % 100 == 0 ? QStringLiteral("keep") : QStringLiteral("drop")}});
        Tf_Statistics &vForm = shown();
        auto *vKeyword = child<QLineEdit>("edt_SearchKeyWord_Statistics01");
        vKeyword->setText(QStringLiteral("drop"));
        QTest::keyClick(vKeyword, Qt::Key_Return);
        settle();
        QCOMPARE(text("lbl_CallCount"), QStringLiteral("297"));
        QCOMPARE(listed(), 200);
        call(QStringLiteral("26-12-30 12:00:00"), {{QStringLiteral("CAL_DISPLAY1"), QStringLiteral("drop late")}});
        notifier().zrQueueAnswer({true, {}});
        vForm.DeleteAll1Click();
        settle();
        QStringList vLeft;
        for (const auto &vRow :
             FConnection->zrRun(QStringLiteral("SELECT CAL_DISPLAY1 FROM T_DATE_LIST ORDER BY CAL_ZRID")).Rows)
            vLeft << vRow.at(0).toString().trimmed();
        QCOMPARE(vLeft, (QStringList{QStringLiteral("keep"), QStringLiteral("keep"), QStringLiteral("keep"),
                                     QStringLiteral("drop late")}));
        QCOMPARE(text("lbl_CallCount"), QStringLiteral("1"));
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

// A week of calls with every status, late and in-time dealing, completion texts that are no
// time, displays in two parts, wildcards and commas in the texts, and a bell with an alias.
void tst_statistics_window::figuresOfTheFixture_data()
{
    QTest::addColumn<QString>("aMethod");
    QTest::addColumn<QString>("aKeyword");
    QTest::addColumn<QString>("aTimeFrom");
    QTest::addColumn<QString>("aTimeTo");
    // listed, count, before (%), after (%), not dealing (%), average, median, 90 %, date chart, hour chart
    QTest::addColumn<QString>("aFigures");
    const QString vDay = QStringLiteral("00:00"), vNight = QStringLiteral("23:59");
    QTest::newRow("all calls") << "all calls"
                               << "" << vDay << vNight
                               << "13 13 4(30.77) 5(38.46) 4(30.77) 00:23:42 00:00:31 05:00:03 13 13";
    QTest::newRow("treated") << "calls treated"
                             << "" << vDay << vNight << "9 9 4(44.44) 5(55.56) 0(0.00) 00:34:07 00:00:31 05:00:03 9 9";
    // A completion text of no real day ("26-02-30 ...") stopped these two charts with a conversion error.
    QTest::newRow("treated in time") << "calls treated before dealing time"
                                     << "" << vDay << vNight
                                     << "4 4 4(100.00) 0(0.00) 0(0.00) 00:00:15 00:00:00 00:00:30 4 4";
    QTest::newRow("treated late") << "calls treated after dealing time"
                                  << "" << vDay << vNight
                                  << "5 5 0(0.00) 5(100.00) 0(0.00) 01:01:13 00:01:30 05:00:03 5 5";
    QTest::newRow("by pc") << "calls treated by pc"
                           << "" << vDay << vNight << "3 3 1(33.33) 2(66.67) 0(0.00) 00:01:21 00:00:45 00:03:20 3 3";
    QTest::newRow("not treated") << "calls not treated"
                                 << "" << vDay << vNight << "2 2 0(0.00) 0(0.00) 2(100.00) 00:00:00   2 2";
    QTest::newRow("alias") << "Toilet"
                           << "" << vDay << vNight << "4 4 1(25.00) 3(75.00) 0(0.00) 00:01:31 00:00:45 00:03:20 4 4";
    QTest::newRow("display") << "all calls"
                             << "Room 1" << vDay << vNight
                             << "5 5 2(40.00) 3(60.00) 0(0.00) 01:00:39 00:00:45 05:00:03 5 5";
    QTest::newRow("across both displays")
        << "all calls"
        << "1-bed" << vDay << vNight << "3 3 2(66.67) 1(33.33) 0(0.00) 00:00:50 00:00:30 00:01:30 0 0";
    QTest::newRow("two items") << "all calls"
                               << "a, b" << vDay << vNight
                               << "8 8 3(37.50) 3(37.50) 2(25.00) 00:00:56 00:00:30 00:03:20 1 1";
    QTest::newRow("percent sign") << "all calls"
                                  << "%" << vDay << vNight
                                  << "1 1 0(0.00) 1(100.00) 0(0.00) 00:01:30 00:01:30 00:01:30 1 1";
    QTest::newRow("underscore") << "all calls"
                                << "_" << vDay << vNight
                                << "2 2 0(0.00) 1(50.00) 1(50.00) 00:01:40 00:03:20 00:03:20 2 2";
    QTest::newRow("only a comma") << "all calls"
                                  << " , " << vDay << vNight
                                  << "13 13 4(30.77) 5(38.46) 4(30.77) 00:23:42 00:00:31 05:00:03 1 1";
    QTest::newRow("case counts") << "all calls"
                                 << "ROOM" << vDay << vNight << "0 0 0(0.00) 0(0.00) 0(0.00)    0 0";
    QTest::newRow("treated mornings") << "calls treated"
                                      << "Room"
                                      << "08:00"
                                      << "12:00"
                                      << "4 4 2(50.00) 2(50.00) 0(0.00) 00:01:27 00:00:30 00:03:20 8 4";
    QTest::newRow("late with a keyword") << "calls treated after dealing time"
                                         << "Room 1, late" << vDay << vNight
                                         << "4 4 0(0.00) 4(100.00) 0(0.00) 01:16:24 00:01:30 05:00:03 0 0";
    QTest::newRow("alias with a keyword") << "Toilet"
                                          << "bed"
                                          << "00:00"
                                          << "09:59"
                                          << "2 2 1(50.00) 1(50.00) 0(0.00) 00:01:00 00:00:30 00:01:30 2 2";
}

void tst_statistics_window::figuresOfTheFixture()
{
    QFETCH(QString, aMethod);
    QFETCH(QString, aKeyword);
    QFETCH(QString, aTimeFrom);
    QFETCH(QString, aTimeTo);
    QFETCH(QString, aFigures);
    FConnection->zrRun(QStringLiteral("UPDATE T_BELLALIAS SET BAS_ALIAS = 'Toilet' WHERE BAS_KEY = ' 1'"));
    ZRTestBellRow vBell;
    vBell.BEL_ZRID = 1;
    vBell.BEL_CHIP = QStringLiteral("A00001");
    zrInsertTestBell(*FConnection, vBell, ZRTestBellWrite::Plain);
    struct ZRFixtureCall
    {
        const char *CallTime, *Status, *Complete; // Complete: seconds after the call, or a text
        const char *Display1, *Display2, *Memo;
        bool Alias;
    };
    const ZRFixtureCall vCalls[] = {
        {"26-12-23 10:00:00", "2", "10", "Room 1", "", "", true}, // before the period
        {"26-12-24 08:00:00", "2", "30", "Room 1", "bed 1", "", true},
        {"26-12-24 09:10:00", "3", "90", "Room 1", "bed 2", "100% ok", true},
        {"26-12-25 10:00:00", "4", "200", "Room 2", "", "late_one", true},
        {"26-12-25 23:59:30", "5", "45", "Room 12", "", "a, b", true},
        {"26-12-26 00:00:00", "0", "", "Room 2", "bed 1", "", false},
        {"26-12-26 12:00:00", "1", "", "Room_3", "", "", false},
        {"26-12-27 07:30:00", "2", "garbage", "Room 3", "", "memo b", false},
        {"26-12-27 14:00:00", "6", "60", "Station", "", "", false},
        {"26-12-28 18:00:00", "2", "18003", "Room 1", "", "long", false},
        {"26-12-28 18:00:05", "4", "26-02-30 10:00:00", "Room 4", "", "", false},
        {"26-12-29 06:00:00", "2", "31", "room 1", "", "", false},
        {"26-12-30 11:00:00", "8", "", "Room 5", "x", "", false},
        {"26-12-31 11:59:00", "3", "30", "Room 1", "bed 1", "", false},
    };
    for (const ZRFixtureCall &vCall : vCalls) {
        const QString vCallTime = QLatin1String(vCall.CallTime);
        QString vComplete = QLatin1String(vCall.Complete);
        bool vSeconds = false;
        const int vAfter = vComplete.toInt(&vSeconds);
        if (vSeconds)
            vComplete = ZRTimeText::zrFromDateTime(ZRTimeText::zrToDateTime(vCallTime).addSecs(vAfter));
        call(vCallTime,
             {{QStringLiteral("CAL_STATUS"), QLatin1String(vCall.Status)},
              {QStringLiteral("CAL_COMPLETE_TIME"), vComplete},
              {QStringLiteral("CAL_DISPLAY1"), QLatin1String(vCall.Display1)},
              {QStringLiteral("CAL_DISPLAY2"), QLatin1String(vCall.Display2)},
              {QStringLiteral("CAL_COMPLETE_MEMO"), QLatin1String(vCall.Memo)},
              {QStringLiteral("CAL_BELL_CHIP"), vCall.Alias ? QStringLiteral("A00001") : QStringLiteral("B00002")}});
    }
    shown();
    child<QTimeEdit>("edt_TimeFrom_Statistics01")->setTime(QTime::fromString(aTimeFrom, QStringLiteral("hh:mm")));
    settle();
    child<QTimeEdit>("edt_TimeTo_Statistics01")->setTime(QTime::fromString(aTimeTo, QStringLiteral("hh:mm")));
    settle();
    auto *vMethod = child<QComboBox>("edt_SearchSection_Statistics01");
    QVERIFY(vMethod->findText(aMethod) >= 0);
    vMethod->setCurrentIndex(vMethod->findText(aMethod));
    auto *vKeyword = child<QLineEdit>("edt_SearchKeyWord_Statistics01");
    vKeyword->setText(aKeyword);
    QTest::keyClick(vKeyword, Qt::Key_Return);
    settle();

    const auto vCharted = [this] {
        auto *vSeries =
            qobject_cast<QBarSeries *>(child<QChartView>("dgrd_Statistics01_Chart")->chart()->series().value(0));
        double vSum = 0;
        for (int i = 0; vSeries && i < vSeries->barSets().value(0)->count(); ++i)
            vSum += vSeries->barSets().value(0)->at(i);
        return QString::number(vSum);
    };
    QStringList vFigures{QString::number(listed()), text("lbl_CallCount")};
    for (const char *vPair : {"Before", "After", "NotDealing"})
        vFigures << text((QByteArray("lbl_") + vPair + "Count").constData()) + QLatin1Char('(') +
                        text((QByteArray("lbl_") + vPair + "Percent").constData()) + QLatin1Char(')');
    vFigures << text("lbl_AvgDealingTime") << text("lbl_MedianDealingTime") << text("lbl_P90DealingTime");
    vFigures << vCharted();
    child<QRadioButton>("edt_Statistics01_ChartTime")->click();
    vFigures << vCharted();
    QCOMPARE(vFigures.join(QLatin1Char(' ')), aFigures);
}

QTEST_MAIN(tst_statistics_window)
#include "tst_statistics_window.moc"
