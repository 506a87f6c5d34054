#include "ui/Tf_Translate.h"

#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "ui/ZRTranslation.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

Tf_Translate::Tf_Translate(const QString &aLanguage, QWidget *aParent)
    : ZRForm(aParent, Qt::Tool)
    , FLanguage(aLanguage)
{
    setObjectName(QStringLiteral("GO_TranslateForm"));
    setWindowTitle(zrCaption(aLanguage));
    setMinimumSize(600, 700);
    QFont vFont(QString::fromLatin1(cFontFamily), 9, QFont::Bold);
    setFont(vFont);

    auto *vScroll = new QScrollArea(this);
    vScroll->setObjectName(QStringLiteral("sb_Translate"));
    vScroll->setWidgetResizable(true);
    vScroll->setFrameShape(QFrame::NoFrame);
    auto *vRows = new QWidget(vScroll);
    vRows->setObjectName(QStringLiteral("pnl_Rows"));
    auto *vGrid = new QGridLayout(vRows);
    vGrid->setVerticalSpacing(2);
    vGrid->setHorizontalSpacing(8);
    vGrid->setColumnStretch(1, 1);

    ZRTranslation::ZRLanguageFile vFile(aLanguage);
    int vRow = 0;
    for (const auto &[vKey, vValue] : vFile.zrEntries()) {
        auto *vLabel = new QLabel(vKey + QLatin1Char(':'), vRows);
        vLabel->setObjectName(QStringLiteral("lbl_Key%1").arg(vRow));
        vLabel->setFixedSize(cLabelWidth, cRowHeight);
        vLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        vLabel->setToolTip(vKey);
        ZRTranslation::zrKeepText(vLabel);
        auto *vEdit = new QLineEdit(vValue, vRows);
        vEdit->setObjectName(QStringLiteral("edt_Value%1").arg(vRow));
        vEdit->setFixedHeight(cRowHeight);
        vEdit->setProperty("zrKey", vKey);
        ZRTranslation::zrKeepText(vEdit);
        connect(vEdit, &QLineEdit::editingFinished, this, [this, vEdit] {
            if (!vEdit->isModified())
                return;
            vEdit->setModified(false);
            try {
                ZRTranslation::ZRLanguageFile vWrite(FLanguage);
                vWrite.zrSetTranslation(vEdit->property("zrKey").toString(), vEdit->text());
            } catch (const ZRError &vError) {
                ZRNotifier::zrInstance().zrShowMessage(windowTitle(), vError.message());
                return;
            }
            ZRTranslation::zrTranslateAllForms();
        });
        vGrid->addWidget(vLabel, vRow, 0);
        vGrid->addWidget(vEdit, vRow, 1);
        ++vRow;
    }
    vGrid->setRowStretch(vRow, 1);
    vScroll->setWidget(vRows);
    auto *vLayout = new QVBoxLayout(this);
    vLayout->setContentsMargins(8, 8, 8, 8);
    vLayout->addWidget(vScroll);
}

Tf_Translate::~Tf_Translate() = default;

QString Tf_Translate::zrCaption(const QString &aLanguage)
{
    if (aLanguage.compare(QLatin1String("English"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Translation");
    return QStringLiteral("Translation English->") + aLanguage;
}

void Tf_Translate::oroutine_FormShow()
{
    if (!zrIsFirstShow())
        return;
    resize(minimumSize());
    zrCenterOnScreen();
}

void zrShowTranslationEditor(const QString &aLanguage, QWidget *aParent)
{
    if (!ZRTranslation::ZRLanguageFile(aLanguage).zrHasSection()) {
        ZRNotifier::zrInstance().zrShowMessage(Tf_Translate::zrCaption(aLanguage),
                                               QStringLiteral("Language Source Not Found"));
        return;
    }
    Tf_Translate vEditor(aLanguage, aParent);
    vEditor.zrShowModal();
}
