#include "ZRTestDatabase.h"
#include "ZRVisibleMessages.h"
#include "fixtures/ZRTestStation.h"

#include "settings/ZRMainFormSettings.h"
#include "store/ZRConnection.h"
#include "store/ZRDataSet.h"
#include "store/ZRQuery.h"
#include "store/ZRSchema.h"
#include "ui/ZRForm.h"
#include "ui/ZRMainForm.h"
#include "ui/ZRWindowNotifier.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A form that counts its shows as a screen's show handler would see them.
class ZRShowCounter : public ZRForm
{
public:
    QList<bool> FFirstShows;

protected:
    void oroutine_FormShow() override { FFirstShows << zrIsFirstShow(); }
};
} // namespace

class tst_ui_forms : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fontFamilyReachesEveryWidget();
    void firstShowIsReportedOnce();
    void functionKeysFocusTheF1Editor_data();
    void functionKeysFocusTheF1Editor();
    void closeIsRefusedWhileEditsAreCached();
    void mainFormGoesToTheTrayOrMinimises();
    void mainFormTrayMenuAndIcon();

private:
    std::unique_ptr<ZRTestStation> FStation;
    std::unique_ptr<ZRWindowNotifier> FNotifier;
};

void tst_ui_forms::init()
{
    FStation = std::make_unique<ZRTestStation>();
    FNotifier = std::make_unique<ZRWindowNotifier>();
    FNotifier->zrInstall();
}

void tst_ui_forms::cleanup()
{
    FNotifier.reset();
    FStation.reset();
}

void tst_ui_forms::fontFamilyReachesEveryWidget()
{
    ZRForm vForm;
    auto *vLayout = new QVBoxLayout(&vForm);
    auto *vLabel = new QLabel(QStringLiteral("Ward"));
    vLabel->setFont(QFont(QStringLiteral("Tahoma"), 14, QFont::Bold));
    vLayout->addWidget(vLabel);
    vForm.show();
    // Added after the first show, inside a panel that is added too.
    auto *vPanel = new QWidget;
    auto *vButton = new QPushButton(QStringLiteral("Save"), vPanel);
    vLayout->addWidget(vPanel);
    auto *vLate = new QLineEdit(vPanel);

    for (QWidget *vWidget : QList<QWidget *>{&vForm, vLabel, vPanel, vButton, vLate})
        QCOMPARE(vWidget->font().family(), QStringLiteral("GulimChe"));
    // The label keeps its own size and weight.
    QCOMPARE(vLabel->font().pointSize(), 14);
    QCOMPARE(vLabel->font().bold(), true);
    // Without the family the fallbacks are chosen on purpose, in this order (Qt keeps them
    // lower-cased); which of them a machine has is up to its fonts.
    QCOMPARE(QFont::substitutes(QStringLiteral("GulimChe")),
             (QStringList{QStringLiteral("noto sans mono cjk kr"), QStringLiteral("nanumgothiccoding"),
                          QStringLiteral("dejavu sans mono"), QStringLiteral("liberation mono")}));
}

void tst_ui_forms::firstShowIsReportedOnce()
{
    ZRShowCounter vForm;
    QVERIFY(vForm.zrIsFirstShow());
    vForm.show();
    QVERIFY(!vForm.zrIsFirstShow());
    vForm.hide();
    vForm.show();
    QCOMPARE(vForm.FFirstShows, (QList<bool>{true, false}));
}

void tst_ui_forms::functionKeysFocusTheF1Editor_data()
{
    QTest::addColumn<int>("aKey");
    QTest::addColumn<int>("aModifiers");
    QTest::addColumn<QString>("aFocused");
    QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << "edt_Search";
    QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << "edt_Search";
    QTest::newRow("Shift+F12") << int(Qt::Key_F12) << int(Qt::ShiftModifier) << "edt_Search";
    QTest::newRow("Ctrl+F5 leaves the focus") << int(Qt::Key_F5) << int(Qt::ControlModifier) << "btn_Save";
    QTest::newRow("Escape leaves the focus") << int(Qt::Key_Escape) << int(Qt::NoModifier) << "btn_Save";
}

void tst_ui_forms::functionKeysFocusTheF1Editor()
{
    QFETCH(int, aKey);
    QFETCH(int, aModifiers);
    QFETCH(QString, aFocused);

    ZRForm vForm;
    auto *vLayout = new QVBoxLayout(&vForm);
    auto *vName = new QLineEdit;
    vName->setObjectName(QStringLiteral("edt_Name"));
    vName->setPlaceholderText(QStringLiteral("Name"));
    auto *vHidden = new QLineEdit;
    vHidden->setObjectName(QStringLiteral("edt_Hidden"));
    vHidden->setPlaceholderText(QStringLiteral("F1 hidden"));
    auto *vDisabled = new QComboBox;
    vDisabled->setObjectName(QStringLiteral("cbb_Disabled"));
    vDisabled->setPlaceholderText(QStringLiteral("F1 disabled"));
    vDisabled->setEnabled(false);
    auto *vSearch = new QLineEdit;
    vSearch->setObjectName(QStringLiteral("edt_Search"));
    vSearch->setPlaceholderText(QStringLiteral("F1 Search"));
    auto *vSave = new QPushButton(QStringLiteral("Save"));
    vSave->setObjectName(QStringLiteral("btn_Save"));
    for (QWidget *vWidget : QList<QWidget *>{vName, vHidden, vDisabled, vSearch, vSave})
        vLayout->addWidget(vWidget);
    vHidden->hide();
    vForm.show();
    QVERIFY(QTest::qWaitForWindowActive(&vForm));
    vSave->setFocus();
    QTest::keyClick(vSave, Qt::Key(aKey), Qt::KeyboardModifiers(aModifiers));
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), aFocused);
}

void tst_ui_forms::closeIsRefusedWhileEditsAreCached()
{
    ZR_REQUIRE_SERVER();
    ZRTestDatabase vDatabase;
    ZRConnection vConnection;
    ZRSchema::zrConnected(vConnection, vDatabase.zrCreate());
    vConnection.zrRun(QStringLiteral("INSERT INTO T_MAP (MAP_ZRID, MAP_NAME) VALUES (7, 'Ward 1')"));
    std::unique_ptr<ZRQuery> vQuery = vConnection.NewQuery();
    vQuery->setSQL(QStringLiteral("SELECT * FROM T_MAP WHERE MAP_ZRID<>0 ORDER BY MAP_ZRID"));

    ZRForm vForm;
    vForm.setWindowTitle(QStringLiteral("Maps"));
    auto *vDataSet = new ZRDataSet(*vQuery, &vForm);
    vDataSet->open();
    vForm.show();
    QVERIFY(vForm.close());

    vForm.show();
    vDataSet->zrSetValue(0, QStringLiteral("MAP_NAME"), QStringLiteral("Ward 2"));
    QVERIFY(!vForm.close());
    QVERIFY(vForm.isVisible());
    QCOMPARE(zrVisibleMessageTexts(), QStringList{QStringLiteral("Deal Data Changed Before Close")});
    FNotifier->zrWithdrawMessage(QStringLiteral("Deal Data Changed Before Close"));

    vDataSet->zrSaveToDataBase(QStringLiteral("T_MAP_AIUD"));
    QVERIFY(vForm.close());
    QVERIFY(!vForm.isVisible());
    QCOMPARE(
        vConnection.zrRun(QStringLiteral("SELECT MAP_NAME FROM T_MAP WHERE MAP_ZRID=7")).Rows.at(0).at(0).toString(),
        QStringLiteral("Ward 2"));
}

void tst_ui_forms::mainFormGoesToTheTrayOrMinimises()
{
    ZRMainFormSettings vSettings;
    ZRMainForm vMain(vSettings);
    vMain.setWindowTitle(QStringLiteral("QUOR Monitoring Program V2"));
    vMain.resize(400, 300);
    vMain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&vMain));
    // The bottom-right corner of the available area.
    const QRect vArea = vMain.screen()->availableGeometry();
    QCOMPARE(vMain.frameGeometry().bottomRight(), vArea.bottomRight());

    QVERIFY(!vMain.close());
    if (vMain.zrHasTray())
        QVERIFY(!vMain.isVisible());
    else
        QTRY_VERIFY(vMain.isMinimized());
    vMain.zrToggleVisible();
    QVERIFY(vMain.isVisible());
    QVERIFY(!vMain.isMinimized());
    QVERIFY(vMain.actions().contains(vMain.zrExitAction()));

    vMain.zrAllowClose();
    QVERIFY(vMain.close());
}

void tst_ui_forms::mainFormTrayMenuAndIcon()
{
    QApplication::setWindowIcon(QIcon());
    // An unreadable favicon leaves the application's icon.
    FStation->zrWriteText(QStringLiteral("favicon.ico"), QStringLiteral("not an icon"));
    ZRMainFormSettings vSettings;
    {
        ZRMainForm vMain(vSettings);
        vMain.setWindowTitle(QStringLiteral("QUOR Monitoring Program V2"));
        QCOMPARE(vMain.zrTrayIcon()->toolTip(), QStringLiteral("QUOR Monitoring Program V2"));
        QVERIFY(!vMain.zrTrayIcon()->icon().isNull());
        auto *vShow = new QAction(QStringLiteral("&Show Monitoring"), &vMain);
        auto *vOptions = new QAction(QStringLiteral("&Options"), &vMain);
        vMain.zrInsertTrayAction(vShow);
        vMain.zrInsertTrayAction(vOptions);
        QStringList vItems;
        for (QAction *vAction : vMain.zrTrayMenu()->actions())
            vItems << (vAction->isSeparator() ? QStringLiteral("-") : vAction->text());
        QCOMPARE(vItems, (QStringList{QStringLiteral("&Show Monitoring"), QStringLiteral("&Options"),
                                      QStringLiteral("-"), QStringLiteral("&Exit")}));
        QCOMPARE(ZRMainForm::zrMainForm(), &vMain);
    }
    QCOMPARE(ZRMainForm::zrMainForm(), nullptr);

    QImage vPicture(32, 32, QImage::Format_ARGB32);
    vPicture.fill(Qt::red);
    QVERIFY(vPicture.save(FStation->zrFile(QStringLiteral("favicon.ico")), "ICO"));
    const QImage vShown = ZRMainForm::zrTrayIconPicture().pixmap(32, 32).toImage();
    QCOMPARE(QColor(vShown.pixel(16, 16)), QColor(Qt::red));
}

QTEST_MAIN(tst_ui_forms)
#include "tst_ui_forms.moc"
