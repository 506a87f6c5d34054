#include "ZRVisibleMessages.h"
#include "fixtures/ZRTestStation.h"

#include "settings/ZRMainFormSettings.h"
#include "ui/Tf_Translate.h"
#include "ui/ZRForm.h"
#include "ui/ZRGrid.h"
#include "ui/ZRMainForm.h"
#include "ui/ZRTranslation.h"
#include "ui/ZRWindowNotifier.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {
// A form with one widget of aKind showing aText.
class ZRTextForm : public ZRForm
{
public:
    ZRTextForm(const QString &aKind, const QString &aText, const QString &aHelpKeyword)
    {
        auto *vLayout = new QVBoxLayout(this);
        if (aKind == QLatin1String("label"))
            FWidget = new QLabel(aText);
        else if (aKind == QLatin1String("button"))
            FWidget = new QPushButton(aText);
        else if (aKind == QLatin1String("check"))
            FWidget = new QCheckBox(aText);
        else if (aKind == QLatin1String("radio"))
            FWidget = new QRadioButton(aText);
        else if (aKind == QLatin1String("edit")) {
            auto *vEdit = new QLineEdit;
            vEdit->setPlaceholderText(aText);
            FWidget = vEdit;
        } else {
            auto *vView = new QTableView;
            auto *vModel = new QStandardItemModel(1, 1, vView);
            vModel->setHorizontalHeaderLabels({QStringLiteral("CAL_DISPLAY")});
            vView->setModel(vModel);
            ZRGridModel &vGrid = ZRGrid::zrInit(vView);
            vGrid.zrSetCaption(0, aText);
            if (!aHelpKeyword.isEmpty())
                vGrid.zrSetAlternateCaption(0, aHelpKeyword);
            FWidget = vView;
        }
        if (!aHelpKeyword.isEmpty())
            FWidget->setProperty(ZRTranslation::cHelpKeyword, aHelpKeyword);
        vLayout->addWidget(FWidget);
    }

    QString zrShown() const
    {
        if (auto *vLabel = qobject_cast<QLabel *>(FWidget))
            return vLabel->text();
        if (auto *vButton = qobject_cast<QAbstractButton *>(FWidget))
            return vButton->text();
        if (auto *vEdit = qobject_cast<QLineEdit *>(FWidget))
            return vEdit->placeholderText();
        return static_cast<QTableView *>(FWidget)->model()->headerData(0, Qt::Horizontal).toString();
    }

    QWidget *FWidget = nullptr;
};
} // namespace

class tst_ui_translation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void translatesByKind_data();
    void translatesByKind();
    void aSecondShowKeepsTheOriginalKey();
    void aLanguageChangeTranslatesVisibleForms();
    void aTextTheProgramWroteStays_data();
    void aTextTheProgramWroteStays();
    void nothingBeforeTheMainForm();
    void brokenFilesShowTheOriginal_data();
    void brokenFilesShowTheOriginal();
    void theEditorNeedsTheLanguage();
    void theEditorListsAndWritesTranslations();

private:
    QByteArray zrLanguageFile() const;
    void zrWriteLanguageFile(const QByteArray &aBytes) const;

    std::unique_ptr<ZRTestStation> FStation;
    std::unique_ptr<ZRMainFormSettings> FSettings;
    std::unique_ptr<ZRMainForm> FMain;
};

void tst_ui_translation::init()
{
    FStation = std::make_unique<ZRTestStation>();
    FSettings = std::make_unique<ZRMainFormSettings>();
    FSettings->SetzrLanguage(QStringLiteral("Deutsch"));
    FMain = std::make_unique<ZRMainForm>(*FSettings);
}

void tst_ui_translation::cleanup()
{
    FMain.reset();
    FSettings.reset();
    FStation.reset();
}

QByteArray tst_ui_translation::zrLanguageFile() const
{
    QFile vFile(FStation->zrFile(QStringLiteral("data/LANGUAGE.ini")));
    return vFile.open(QIODevice::ReadOnly) ? vFile.readAll() : QByteArray();
}

void tst_ui_translation::zrWriteLanguageFile(const QByteArray &aBytes) const
{
    QFile vFile(FStation->zrFile(QStringLiteral("data/LANGUAGE.ini")));
    QVERIFY(vFile.open(QIODevice::WriteOnly));
    vFile.write(aBytes);
}

void tst_ui_translation::translatesByKind_data()
{
    QTest::addColumn<QString>("aKind");
    QTest::addColumn<QString>("aText");
    QTest::addColumn<QString>("aHelpKeyword");
    QTest::addColumn<QString>("aShown");
    QTest::addColumn<QString>("aCollected"); // the entry the file holds afterwards, '' for none

    QTest::newRow("label") << "label"
                           << "Save"
                           << ""
                           << "Speichern"
                           << "Save=Speichern";
    QTest::newRow("label, trimmed") << "label"
                                    << "  Save "
                                    << ""
                                    << "Speichern"
                                    << "Save=Speichern";
    QTest::newRow("button") << "button"
                            << "Save"
                            << ""
                            << "Speichern"
                            << "Save=Speichern";
    QTest::newRow("check box") << "check"
                               << "Save"
                               << ""
                               << "Speichern"
                               << "Save=Speichern";
    QTest::newRow("radio button") << "radio"
                                  << "Save"
                                  << ""
                                  << "Speichern"
                                  << "Save=Speichern";
    QTest::newRow("edit by placeholder") << "edit"
                                         << "Save"
                                         << ""
                                         << "Speichern"
                                         << "Save=Speichern";
    QTest::newRow("grid column by caption") << "grid"
                                            << "Save"
                                            << ""
                                            << "Speichern"
                                            << "Save=Speichern";
    QTest::newRow("x label keeps its caption") << "label"
                                               << "Save"
                                               << "x"
                                               << "Save"
                                               << "";
    QTest::newRow("X grid column keeps its caption") << "grid"
                                                     << "Save"
                                                     << " X "
                                                     << "Save"
                                                     << "";
    QTest::newRow("new key collected") << "label"
                                       << "Refresh"
                                       << ""
                                       << "Refresh"
                                       << "Refresh=Refresh";
    QTest::newRow("number never written") << "label"
                                          << "123"
                                          << ""
                                          << "123"
                                          << "";
    QTest::newRow("decimal never written") << "button"
                                           << "-1.5"
                                           << ""
                                           << "-1.5"
                                           << "";
    QTest::newRow("date never written") << "label"
                                        << "2026-12-31"
                                        << ""
                                        << "2026-12-31"
                                        << "";
    QTest::newRow("time never written") << "label"
                                        << "03:00:00"
                                        << ""
                                        << "03:00:00"
                                        << "";
    QTest::newRow("date and time never written") << "label"
                                                 << "2026-12-31 03:00:00"
                                                 << ""
                                                 << "2026-12-31 03:00:00"
                                                 << "";
    QTest::newRow("F5 never written") << "edit"
                                      << "F5"
                                      << ""
                                      << "F5"
                                      << "";
    QTest::newRow("o never written") << "grid"
                                     << "o"
                                     << ""
                                     << "o"
                                     << "";
    QTest::newRow("empty never written") << "label"
                                         << ""
                                         << ""
                                         << ""
                                         << "";
    // "MANAGER NAME" is not the text "manager name", nor "SAVE" the text "Save".
    QTest::newRow("key in another case is another key") << "label"
                                                        << "SAVE"
                                                        << ""
                                                        << "SAVE"
                                                        << "SAVE=SAVE";
    QTest::newRow("key with = not collected") << "label"
                                              << "a=b"
                                              << ""
                                              << "a=b"
                                              << "";
}

void tst_ui_translation::translatesByKind()
{
    QFETCH(QString, aKind);
    QFETCH(QString, aText);
    QFETCH(QString, aHelpKeyword);
    QFETCH(QString, aShown);
    QFETCH(QString, aCollected);

    zrWriteLanguageFile("[English]\nSave=Save\n\n[Deutsch]\nSave=Speichern\n");
    ZRTextForm vForm(aKind, aText, aHelpKeyword);
    vForm.show();
    QCOMPARE(vForm.zrShown(), aShown);

    const QString vFile = QString::fromUtf8(zrLanguageFile());
    const QStringList vDeutsch =
        vFile.section(QStringLiteral("[Deutsch]"), 1).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList vExpected{QStringLiteral("Save=Speichern")};
    if (!aCollected.isEmpty() && !vExpected.contains(aCollected))
        vExpected << aCollected;
    QCOMPARE(vDeutsch, vExpected);
    QVERIFY(vFile.contains(QStringLiteral("[English]\nSave=Save\n")));
}

void tst_ui_translation::aSecondShowKeepsTheOriginalKey()
{
    zrWriteLanguageFile("[Deutsch]\nSave=Speichern\n");
    ZRTextForm vForm(QStringLiteral("label"), QStringLiteral("Save"), QString());
    vForm.show();
    QCOMPARE(vForm.zrShown(), QStringLiteral("Speichern"));
    vForm.hide();
    vForm.show();
    QCOMPARE(vForm.zrShown(), QStringLiteral("Speichern"));
    QCOMPARE(vForm.FWidget->property(ZRTranslation::cHelpKeyword).toString(), QStringLiteral("Save"));
    QCOMPARE(vForm.FWidget->property(ZRTranslation::cTag).toInt(), 926);
    QVERIFY(!zrLanguageFile().contains("Speichern=Speichern"));
}

void tst_ui_translation::aLanguageChangeTranslatesVisibleForms()
{
    zrWriteLanguageFile("[Deutsch]\nSave=Speichern\n\n[Francais]\nSave=Enregistrer\n");
    ZRTextForm vShown(QStringLiteral("button"), QStringLiteral("Save"), QString());
    ZRTextForm vHidden(QStringLiteral("button"), QStringLiteral("Save"), QString());
    vShown.show();
    FSettings->SetzrLanguage(QStringLiteral("Francais"));
    QCOMPARE(vShown.zrShown(), QStringLiteral("Enregistrer"));
    QCOMPARE(vHidden.zrShown(), QStringLiteral("Save"));
    vHidden.show();
    QCOMPARE(vHidden.zrShown(), QStringLiteral("Enregistrer"));
    FSettings->SetzrLanguage(QStringLiteral("English"));
    QCOMPARE(vShown.zrShown(), QStringLiteral("Save"));
    QVERIFY(zrLanguageFile().contains("[English]\nSave=Save\n"));
}

void tst_ui_translation::aTextTheProgramWroteStays_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("label") << "label";
    QTest::newRow("button") << "button";
    QTest::newRow("line edit") << "edit";
}

// A count, a clock or a name written after the first show is the program's: neither a second
// show nor a change of language puts back the text the widget had when first shown.
void tst_ui_translation::aTextTheProgramWroteStays()
{
    QFETCH(QString, kind);
    zrWriteLanguageFile("[Deutsch]\nSave=Speichern\nCALL COUNT=ANRUFE\n\n[Francais]\nCALL COUNT=APPELS\n");
    ZRTextForm vWritten(kind, QStringLiteral("Save"), QString());
    ZRTextForm vUntouched(kind, QStringLiteral("CALL COUNT"), QString());
    vWritten.show();
    vUntouched.show();
    QCOMPARE(vWritten.zrShown(), QStringLiteral("Speichern"));
    const auto vWrite = [&vWritten](const QString &aText) {
        if (auto *vLabel = qobject_cast<QLabel *>(vWritten.FWidget))
            vLabel->setText(aText);
        else if (auto *vButton = qobject_cast<QAbstractButton *>(vWritten.FWidget))
            vButton->setText(aText);
        else
            static_cast<QLineEdit *>(vWritten.FWidget)->setPlaceholderText(aText);
    };
    vWrite(QStringLiteral("Room 6 bed 1"));
    vWritten.hide();
    vWritten.show();
    QCOMPARE(vWritten.zrShown(), QStringLiteral("Room 6 bed 1"));
    FSettings->SetzrLanguage(QStringLiteral("Francais"));
    QCOMPARE(vWritten.zrShown(), QStringLiteral("Room 6 bed 1"));
    QCOMPARE(vUntouched.zrShown(), QStringLiteral("APPELS"));
}

void tst_ui_translation::nothingBeforeTheMainForm()
{
    FMain.reset();
    zrWriteLanguageFile("[Deutsch]\nSave=Speichern\n");
    ZRTextForm vForm(QStringLiteral("label"), QStringLiteral("Save"), QString());
    vForm.show();
    QCOMPARE(vForm.zrShown(), QStringLiteral("Save"));
    QCOMPARE(zrLanguageFile(), QByteArray("[Deutsch]\nSave=Speichern\n"));
}

void tst_ui_translation::brokenFilesShowTheOriginal_data()
{
    QTest::addColumn<QByteArray>("aFile");
    QTest::addColumn<QString>("aShown");
    QTest::addColumn<bool>("aUnchanged");

    QTest::newRow("no file") << QByteArray() << "Save" << false;
    QTest::newRow("missing section") << QByteArray("[English]\nSave=Save\n") << "Save" << false;
    QTest::newRow("not UTF-8") << QByteArray("[Deutsch]\nSave=Sp\xff\xfe"
                                             "chern\nCall=Ruf\n")
                               << "Save" << true;
    QTest::newRow("empty translation") << QByteArray("[Deutsch]\nSave=\n") << "Save" << true;
    QTest::newRow("no section header") << QByteArray("Save=Speichern\n=\n[\n") << "Save" << false;
}

void tst_ui_translation::brokenFilesShowTheOriginal()
{
    QFETCH(QByteArray, aFile);
    QFETCH(QString, aShown);
    QFETCH(bool, aUnchanged);

    if (!aFile.isEmpty())
        zrWriteLanguageFile(aFile);
    ZRTextForm vForm(QStringLiteral("label"), QStringLiteral("Save"), QString());
    vForm.show();
    QCOMPARE(vForm.zrShown(), aShown);
    if (aUnchanged)
        QCOMPARE(zrLanguageFile(), aFile);
}

void tst_ui_translation::theEditorNeedsTheLanguage()
{
    ZRWindowNotifier vNotifier;
    vNotifier.zrInstall();
    zrWriteLanguageFile("[English]\nSave=Save\n");
    zrShowTranslationEditor(QStringLiteral("Deutsch"));
    QCOMPARE(zrVisibleMessageTexts(), QStringList{QStringLiteral("Language Source Not Found")});
    QCOMPARE(Tf_Translate::zrCaption(QStringLiteral("English")), QStringLiteral("Translation"));
}

void tst_ui_translation::theEditorListsAndWritesTranslations()
{
    zrWriteLanguageFile("[Deutsch]\nSave=Speichern\nCALL TIME=RUFZEIT\n123=123\nalarm=Alarm\n");
    ZRTextForm vShown(QStringLiteral("label"), QStringLiteral("Save"), QString());
    vShown.show();
    QCOMPARE(vShown.zrShown(), QStringLiteral("Speichern"));

    Tf_Translate vEditor(QStringLiteral("Deutsch"));
    vEditor.show();
    QCOMPARE(vEditor.objectName(), QStringLiteral("GO_TranslateForm"));
    QCOMPARE(vEditor.windowTitle(), QStringLiteral("Translation English->Deutsch"));
    QCOMPARE(vEditor.minimumSize(), QSize(600, 700));
    QStringList vRows;
    for (int vRow = 0;; ++vRow) {
        auto *vLabel = vEditor.findChild<QLabel *>(QStringLiteral("lbl_Key%1").arg(vRow));
        auto *vEdit = vEditor.findChild<QLineEdit *>(QStringLiteral("edt_Value%1").arg(vRow));
        if (!vLabel || !vEdit)
            break;
        QCOMPARE(vLabel->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(vLabel->width(), 260);
        vRows << vLabel->text() + vEdit->text();
    }
    // Sorted, numbers left out, and the editor's own labels never collected.
    QCOMPARE(vRows, (QStringList{QStringLiteral("alarm:Alarm"), QStringLiteral("CALL TIME:RUFZEIT"),
                                 QStringLiteral("Save:Speichern")}));

    auto *vSave = vEditor.findChild<QLineEdit *>(QStringLiteral("edt_Value2"));
    vSave->setFocus();
    vSave->selectAll();
    QTest::keyClicks(vSave, QStringLiteral("Sichern"));
    QTest::keyClick(vSave, Qt::Key_Return);
    QCOMPARE(vShown.zrShown(), QStringLiteral("Sichern"));
    QVERIFY(zrLanguageFile().contains("Save=Sichern\n"));
    QVERIFY(!zrLanguageFile().contains("alarm:"));
}

QTEST_MAIN(tst_ui_translation)
#include "tst_ui_translation.moc"
