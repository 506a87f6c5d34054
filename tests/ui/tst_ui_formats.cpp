#include "ui/ZRForm.h"
#include "ui/ZRFormats.h"
#include "ui/ZRGridDelegate.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>

// Runs under a German locale (see CMakeLists.txt): "," decimals and "dd.MM.yy" dates there.
class tst_ui_formats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textsIgnoreTheLocale();
    void readersAreStrict_data();
    void readersAreStrict();
    void editorsOnAFormUseTheFormats();
    void gridCellsUseTheFormats();
};

void tst_ui_formats::initTestCase()
{
    QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
    ZRFormats::zrInstall();
}

void tst_ui_formats::textsIgnoreTheLocale()
{
    QCOMPARE(ZRFormats::zrDateText(QDate(2026, 3, 4)), QStringLiteral("2026-03-04"));
    QCOMPARE(ZRFormats::zrTimeText(QTime(7, 8, 9)), QStringLiteral("07:08:09"));
    QCOMPARE(ZRFormats::zrDateTimeText(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))),
             QStringLiteral("2026-12-31 23:59:58"));
    QCOMPARE(ZRFormats::zrFloatText(1234.5), QStringLiteral("1234.5"));
    QCOMPARE(ZRFormats::zrFloatText(0.1), QStringLiteral("0.1"));
    QCOMPARE(ZRFormats::zrFloatText(2.0 / 3.0, 2), QStringLiteral("0.67"));
    QCOMPARE(QLocale().toString(1.5), QStringLiteral("1.5"));
}

void tst_ui_formats::readersAreStrict_data()
{
    QTest::addColumn<QString>("aText");
    QTest::addColumn<bool>("aIsDate");
    QTest::addColumn<bool>("aIsTime");
    QTest::addColumn<bool>("aIsFloat");
    QTest::addColumn<double>("aFloat");

    QTest::newRow("date") << "2026-12-31" << true << false << false << 0.0;
    QTest::newRow("date with blanks") << " 2026-01-02 " << true << false << false << 0.0;
    QTest::newRow("German date") << "31.12.2026" << false << false << false << 0.0;
    QTest::newRow("database time text") << "26-12-31" << false << false << false << 0.0;
    QTest::newRow("time") << "23:59:59" << false << true << false << 0.0;
    QTest::newRow("short time") << "23:59" << false << false << false << 0.0;
    QTest::newRow("decimal") << "1234.5" << false << false << true << 1234.5;
    QTest::newRow("thousands") << "1,234.5" << false << false << true << 1234.5;
    QTest::newRow("negative") << "-3" << false << false << true << -3.0;
    QTest::newRow("German decimal") << "3,5" << false << false << false << 0.0;
    QTest::newRow("word") << "Save" << false << false << false << 0.0;
    QTest::newRow("empty") << "" << false << false << false << 0.0;
}

void tst_ui_formats::readersAreStrict()
{
    QFETCH(QString, aText);
    QFETCH(bool, aIsDate);
    QFETCH(bool, aIsTime);
    QFETCH(bool, aIsFloat);
    QFETCH(double, aFloat);
    QCOMPARE(ZRFormats::zrToDate(aText).has_value(), aIsDate);
    QCOMPARE(ZRFormats::zrToTime(aText).has_value(), aIsTime);
    QCOMPARE(ZRFormats::zrToFloat(aText).has_value(), aIsFloat);
    if (aIsFloat)
        QCOMPARE(*ZRFormats::zrToFloat(aText), aFloat);
}

void tst_ui_formats::editorsOnAFormUseTheFormats()
{
    ZRForm vForm;
    auto *vLayout = new QVBoxLayout(&vForm);
    auto *vDate = new QDateEdit(QDate(2026, 5, 6));
    auto *vSpin = new QDoubleSpinBox;
    vSpin->setDecimals(1);
    vSpin->setMaximum(99999);
    vLayout->addWidget(vDate);
    vLayout->addWidget(vSpin);
    vSpin->setValue(1234.5);
    // Made with the form as parent, and one with a format of its screen.
    auto *vTime = new QTimeEdit(QTime(3, 4, 5), &vForm);
    vLayout->addWidget(vTime);
    auto *vMonth = new QDateEdit(QDate(2026, 5, 6), &vForm);
    vMonth->setDisplayFormat(QStringLiteral("yyyy-MM"));
    vLayout->addWidget(vMonth);
    vForm.show();
    QCOMPARE(vDate->text(), QStringLiteral("2026-05-06"));
    QCOMPARE(vTime->text(), QStringLiteral("03:04:05"));
    QCOMPARE(vMonth->text(), QStringLiteral("2026-05"));
    QCOMPARE(vSpin->text(), QStringLiteral("1234.5"));
}

void tst_ui_formats::gridCellsUseTheFormats()
{
    ZRGridDelegate vDelegate;
    const QLocale vGerman(QLocale::German, QLocale::Germany);
    QCOMPARE(vDelegate.displayText(QDate(2026, 1, 2), vGerman), QStringLiteral("2026-01-02"));
    QCOMPARE(vDelegate.displayText(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), vGerman),
             QStringLiteral("2026-01-02 03:04:05"));
    QCOMPARE(vDelegate.displayText(0.25, vGerman), QStringLiteral("0.25"));
    QCOMPARE(vDelegate.displayText(QStringLiteral("R101"), vGerman), QStringLiteral("R101"));
}

QTEST_MAIN(tst_ui_formats)
#include "tst_ui_formats.moc"
