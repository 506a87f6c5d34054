#include "views/ZRTitleBar.h"

#include "ui/ZRTranslation.h"
#include "views/ZRFontFit.h"
#include "views/ZRViewColor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>

namespace {

void zrSetTextColor(QLabel *aLabel, const QColor &aColor)
{
    QPalette vPalette = aLabel->palette();
    vPalette.setColor(QPalette::WindowText, aColor);
    aLabel->setPalette(vPalette);
}

} // namespace

ZRTitleBar::ZRTitleBar(QWidget *aParent)
    : QWidget(aParent)
{
    setObjectName(QStringLiteral("pnl_Title"));
    auto *vLayout = new QHBoxLayout(this);
    vLayout->setContentsMargins(0, 0, 0, 0);
    vLayout->setSpacing(0);
    const auto vLabel = [this](const QString &aName, const QString &aText) {
        auto *vNew = new QLabel(aText, this);
        vNew->setObjectName(aName);
        vNew->setAlignment(Qt::AlignCenter);
        QFont vFont(QStringLiteral("Tahoma"));
        vFont.setBold(true);
        vNew->setFont(vFont);
        vNew->installEventFilter(this);
        vNew->setMinimumHeight(1);
        // The bar writes and fits these texts itself; a translation pass leaves them alone.
        ZRTranslation::zrKeepText(vNew);
        return vNew;
    };
    lbl_Clock = vLabel(QStringLiteral("lbl_Clock"), QString());
    lbl_Clock->setFixedWidth(220);
    lbl_Title = vLabel(QStringLiteral("lbl_Title"), QString());
    lbl_Title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lbl_CallCountLabel = vLabel(QStringLiteral("lbl_CallCountLabel"), QStringLiteral("CALL COUNT"));
    lbl_CallCountLabel->setFixedWidth(270);
    lbl_CallCountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_CallCountLabel->setContentsMargins(0, 0, 10, 0);
    lbl_CallCountCount = vLabel(QStringLiteral("lbl_CallCountCount"), QStringLiteral("0"));
    lbl_CallCountCount->setFixedWidth(60);
    FCallCountCaption = lbl_CallCountLabel->text();
    vLayout->addWidget(lbl_Clock);
    vLayout->addWidget(lbl_Title, 1);
    vLayout->addWidget(lbl_CallCountLabel);
    vLayout->addWidget(lbl_CallCountCount);
    installEventFilter(this);
}

void ZRTitleBar::zrSetColors(const QColor &aBackground, const QColor &aClock, const QColor &aTitle,
                             const QColor &aCount)
{
    ZRViewColor::zrSetBackground(this, aBackground);
    zrSetTextColor(lbl_Clock, aClock);
    zrSetTextColor(lbl_Title, aTitle);
    zrSetTextColor(lbl_CallCountLabel, aCount);
    zrSetTextColor(lbl_CallCountCount, aCount);
}

void ZRTitleBar::zrSetTitle(const QString &aTitle)
{
    FTitleText = aTitle;
    lbl_Title->setToolTip(aTitle);
    zrFitFonts();
}

void ZRTitleBar::zrSetClock(const QDateTime &aNow)
{
    FNow = aNow;
    lbl_Clock->setText(aNow.toString(QStringLiteral("hh:mm:ss")));
}

void ZRTitleBar::zrSetCount(qint64 aCount)
{
    const QString vText = QString::number(aCount);
    if (vText == lbl_CallCountCount->text())
        return;
    lbl_CallCountCount->setText(vText);
    zrFitFonts();
}

void ZRTitleBar::zrRetranslate()
{
    FCallCountCaption = ZRTranslation::zrText(QStringLiteral("CALL COUNT"));
    zrFitFonts();
}

void ZRTitleBar::zrFitFonts()
{
    // A new font may move the labels, which fits them again: once is enough.
    if (FFitting)
        return;
    const QScopedValueRollback<bool> vFitting(FFitting, true);
    const auto vFit = [](QLabel *aLabel, const QString &aText) {
        QFont vFont = aLabel->font();
        const int vSize = ZRFontFit::zrFitPixelSize(vFont, aText, aLabel->contentsRect().size());
        vFont.setPixelSize(qMax(vSize, ZRFontFit::zrMinimumPixelSize));
        aLabel->setFont(vFont);
        // Too long for a size one can read: cut where the label ends instead of running over it.
        aLabel->setText(vSize >= ZRFontFit::zrMinimumPixelSize
                            ? aText
                            : QFontMetrics(vFont).elidedText(aText, Qt::ElideRight,
                                                             aLabel->width() - 2 * ZRFontFit::zrLabelMargin));
    };
    // The clock keeps the size that fits its widest time, so no second of it is ever cut.
    vFit(lbl_Clock, QStringLiteral("00:00:00"));
    lbl_Clock->setText(FNow.toString(QStringLiteral("hh:mm:ss")));
    vFit(lbl_Title, FTitleText);
    vFit(lbl_CallCountLabel, FCallCountCaption);
    vFit(lbl_CallCountCount, lbl_CallCountCount->text());
    // One size for the label and its count, so they read as one line.
    QFont vCount = lbl_CallCountCount->font();
    vCount.setPixelSize(qMin(vCount.pixelSize(), lbl_CallCountLabel->font().pixelSize()));
    lbl_CallCountCount->setFont(vCount);
}

bool ZRTitleBar::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aEvent->type() == QEvent::MouseButtonDblClick && aWatched != this) {
        emit zrDoubleClicked();
        return true;
    }
    // The labels get their sizes after the bar: fit when any of them has its new size.
    if (aEvent->type() == QEvent::Resize)
        zrFitFonts();
    return QWidget::eventFilter(aWatched, aEvent);
}
