#include "ui/ZRForm.h"

#include "common/ZRNotifier.h"
#include "store/ZRDataSet.h"
#include "ui/ZRFormats.h"
#include "ui/ZRTranslation.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

namespace {
// Qt keeps its own fallback when the family is missing; pick a fixed-pitch one with Hangul
// and CJK glyphs first, as the original family is, then plain fixed-pitch fonts.
void zrInstallSubstitutes()
{
    static const bool vDone = [] {
        QFont::insertSubstitutions(QString::fromLatin1(ZRForm::cFontFamily),
                                   {QStringLiteral("Noto Sans Mono CJK KR"), QStringLiteral("NanumGothicCoding"),
                                    QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")});
        return true;
    }();
    Q_UNUSED(vDone);
}

bool zrIsF1Editor(QWidget *aWidget)
{
    QString vHint;
    QString vOriginal = aWidget->property(ZRTranslation::cHelpKeyword).toString();
    if (auto *vEdit = qobject_cast<QLineEdit *>(aWidget)) {
        if (qobject_cast<QComboBox *>(vEdit->parentWidget()))
            return false; // its combo box counts instead
        vHint = vEdit->placeholderText();
    } else if (auto *vCombo = qobject_cast<QComboBox *>(aWidget)) {
        vHint = vCombo->placeholderText();
        if (vCombo->lineEdit() && vHint.isEmpty())
            vHint = vCombo->lineEdit()->placeholderText();
    } else {
        return false;
    }
    // The saved original counts too, so that a translated hint keeps its key.
    return vHint.startsWith(QLatin1String("F1")) || vOriginal.startsWith(QLatin1String("F1"));
}
} // namespace

ZRForm::ZRForm(QWidget *aParent, Qt::WindowFlags aFlags)
    : QWidget(aParent, aFlags)
{
    zrInstallSubstitutes();
    zrApplyFontFamily(this);
    installEventFilter(this);
}

void ZRForm::zrApplyFontFamily(QWidget *aWidget)
{
    const QString vFamily = QString::fromLatin1(cFontFamily);
    QFont vFont = aWidget->font();
    if (vFont.family() != vFamily) {
        vFont.setFamily(vFamily);
        aWidget->setFont(vFont);
    }
    for (QWidget *vChild : aWidget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        zrApplyFontFamily(vChild);
}

void ZRForm::zrCenterOnScreen()
{
    const QScreen *vScreen = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!vScreen)
        return;
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    QRect vFrame = frameGeometry();
    vFrame.moveCenter(vScreen->availableGeometry().center());
    move(vFrame.topLeft());
}

void ZRForm::zrSetFontSize(QWidget *aWidget, int aPointSize, bool aBold)
{
    QFont vFont = aWidget->font();
    vFont.setPointSize(aPointSize);
    vFont.setBold(aBold);
    aWidget->setFont(vFont);
}

void ZRForm::zrWatch(QWidget *aWidget)
{
    zrApplyFontFamily(aWidget);
    const QList<QWidget *> vAll = QList<QWidget *>{aWidget} + aWidget->findChildren<QWidget *>();
    for (QWidget *vWidget : vAll) {
        vWidget->installEventFilter(this);
        if (auto *vEdit = qobject_cast<QDateTimeEdit *>(vWidget))
            ZRFormats::zrApply(vEdit);
    }
}

bool ZRForm::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    // An editor made with the form as parent is not yet a date editor when it is added.
    if (aEvent->type() == QEvent::Polish) {
        if (auto *vEdit = qobject_cast<QDateTimeEdit *>(aWatched))
            ZRFormats::zrApply(vEdit);
    } else if (aEvent->type() == QEvent::ChildAdded) {
        auto *vChild = qobject_cast<QWidget *>(static_cast<QChildEvent *>(aEvent)->child());
        if (vChild && !vChild->isWindow())
            zrWatch(vChild);
    }
    return QWidget::eventFilter(aWatched, aEvent);
}

void ZRForm::zrTranslateComponent()
{
    ZRTranslation::zrTranslateForm(this);
}

void ZRForm::showEvent(QShowEvent *aEvent)
{
    if (!aEvent->spontaneous()) {
        zrTranslateComponent();
        QWidget::showEvent(aEvent);
        oroutine_FormShow();
        FIsFirstShow = false;
        return;
    }
    QWidget::showEvent(aEvent);
}

void ZRForm::keyPressEvent(QKeyEvent *aEvent)
{
    QWidget::keyPressEvent(aEvent);
    const int vKey = aEvent->key();
    if (vKey >= Qt::Key_F1 && vKey <= Qt::Key_F12 && !(aEvent->modifiers() & Qt::ControlModifier))
        zrFocusF1Editor();
}

void ZRForm::zrFocusF1Editor()
{
    for (QWidget *vWidget : findChildren<QWidget *>()) {
        if (vWidget->isVisible() && vWidget->isEnabled() && zrIsF1Editor(vWidget)) {
            vWidget->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
}

bool ZRForm::zrCanClose()
{
    for (const ZRDataSet *vDataSet : findChildren<ZRDataSet *>()) {
        if (vDataSet->zrHasChanges()) {
            ZRNotifier::zrInstance().zrShowMessage(windowTitle(), QStringLiteral("Deal Data Changed Before Close"));
            return false;
        }
    }
    return true;
}

void ZRForm::closeEvent(QCloseEvent *aEvent)
{
    if (!zrCanClose()) {
        aEvent->ignore();
        return;
    }
    aEvent->accept();
    if (FModalLoop) {
        if (FModalResult == ZRModalResult::mrNone)
            FModalResult = ZRModalResult::mrCancel;
        FModalLoop->quit();
    }
}

ZRModalResult ZRForm::zrShowModal()
{
    FModalResult = ZRModalResult::mrNone;
    QEventLoop vLoop;
    FModalLoop = &vLoop;
    const Qt::WindowModality vModality = windowModality();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    vLoop.exec(QEventLoop::DialogExec);
    FModalLoop = nullptr;
    hide();
    setWindowModality(vModality);
    return FModalResult;
}

void ZRForm::zrSetModalResult(ZRModalResult aResult)
{
    FModalResult = aResult;
    if (FModalLoop)
        FModalLoop->quit();
    else
        hide();
}
