#include "views/ZRMapDisplayStrip.h"

#include "views/ZRBarPainter.h"
#include "views/ZRBellImage.h"
#include "views/ZRFontFit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

const int cSideWidth = 120;
const int cCaptionHeight = 20;

QFont zrStripFont(int aPixelSize, bool aBold)
{
    QFont vFont(QStringLiteral("GulimChe"));
    vFont.setPixelSize(aPixelSize);
    vFont.setBold(aBold);
    return vFont;
}

QLabel *zrLabel(const QString &aName, const QString &aText, const QFont &aFont)
{
    auto *vLabel = new QLabel(aText);
    vLabel->setObjectName(aName);
    vLabel->setAlignment(Qt::AlignCenter);
    vLabel->setFont(aFont);
    return vLabel;
}

} // namespace

// A label whose font is the largest that fits it (margin 3); a label without text is left alone.
class ZRFitLabel : public QLabel
{
public:
    explicit ZRFitLabel(const QString &aName)
    {
        setObjectName(aName);
        setAlignment(Qt::AlignCenter);
        setFont(zrStripFont(12, true));
        setMinimumSize(1, 1);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }

    void zrSetText(const QString &aText)
    {
        setText(ZRFontFit::zrDrawnText(aText));
        zrFit();
    }

protected:
    void resizeEvent(QResizeEvent *aEvent) override
    {
        QLabel::resizeEvent(aEvent);
        zrFit();
    }

private:
    void zrFit()
    {
        if (text().isEmpty())
            return;
        const int vSize = ZRFontFit::zrFitPixelSize(font(), text(), size());
        if (vSize > 0 && vSize != font().pixelSize()) {
            QFont vFont = font();
            vFont.setPixelSize(vSize);
            setFont(vFont);
        }
    }
};

// pb_DealingTime: the dealing time so far, red once it has run out.
class ZRDealingBar : public QWidget
{
public:
    ZRDealingBar()
    {
        setObjectName(QStringLiteral("pb_DealingTime"));
        setFixedHeight(10);
    }

    void zrSet(qint64 aPosition, qint64 aMaximum)
    {
        FPosition = aPosition;
        FMaximum = aMaximum;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter vPainter(this);
        ZRBarLook vBar;
        vBar.Position = FPosition;
        vBar.Maximum = FMaximum;
        vBar.Bar = FPosition >= FMaximum && FPosition > 0 ? QColor(0xD3, 0x2F, 0x2F) : QColor(0x1E, 0x5A, 0xA8);
        zrPaintBar(vPainter, rect(), vBar);
    }

private:
    qint64 FPosition = 0;
    qint64 FMaximum = 60;
};

ZRMapDisplayStrip::ZRMapDisplayStrip(QWidget *aParent)
    : QWidget(aParent)
{
    setObjectName(QStringLiteral("pnl_Display"));
    setFixedHeight(100);
    auto *vRow = new QHBoxLayout(this);
    vRow->setContentsMargins(0, 0, 20, 3);
    vRow->setSpacing(4);

    FIndexCount = zrLabel(QStringLiteral("pnl_IndexCount"), QStringLiteral("0"), zrStripFont(34, true));
    FIndexCount->setFixedWidth(cSideWidth);
    vRow->addWidget(FIndexCount);

    auto *vStatus = new QWidget;
    vStatus->setObjectName(QStringLiteral("pnl_StatusImage"));
    vStatus->setFixedWidth(cSideWidth);
    auto *vStatusColumn = new QVBoxLayout(vStatus);
    vStatusColumn->setContentsMargins(0, 0, 0, 0);
    vStatusColumn->setSpacing(0);
    auto *vCaption = zrLabel(QStringLiteral("lbl_CallTimeCaption"), QStringLiteral("CALL TIME"), zrStripFont(13, true));
    vCaption->setFixedHeight(cCaptionHeight);
    vStatusColumn->addWidget(vCaption);
    FStatusImage = new ZRBellImage(vStatus);
    FStatusImage->setObjectName(QStringLiteral("img_StatusImage"));
    FStatusImage->zrSetKeepAspect(true);
    vStatusColumn->addWidget(FStatusImage, 1);
    FCallTime = zrLabel(QStringLiteral("lbl_DisplayCallTime"), QStringLiteral("--:--:--"), zrStripFont(20, true));
    FCallTime->setFixedHeight(26);
    vStatusColumn->addWidget(FCallTime);
    vRow->addWidget(vStatus);

    auto *vDisplay = new QWidget;
    vDisplay->setObjectName(QStringLiteral("pnl_DisplayDisplay"));
    auto *vDisplayColumn = new QVBoxLayout(vDisplay);
    vDisplayColumn->setContentsMargins(0, 0, 0, 0);
    vDisplayColumn->setSpacing(2);
    auto *vDisplays = new QHBoxLayout;
    vDisplays->setSpacing(4);
    FDisplay1 = new ZRFitLabel(QStringLiteral("lbl_DisplayDisplay1"));
    FDisplay2 = new ZRFitLabel(QStringLiteral("lbl_DisplayDisplay2"));
    vDisplays->addWidget(
        zrCaptioned(QStringLiteral("pnl_DisplayDisplay1"), QStringLiteral("Location No."), FDisplay1, 420));
    vDisplays->addWidget(zrCaptioned(QStringLiteral("pnl_DisplayDisplay2"), QStringLiteral("Code No."), FDisplay2, 0),
                         1);
    vDisplayColumn->addLayout(vDisplays, 1);
    FBar = new ZRDealingBar;
    vDisplayColumn->addWidget(FBar);
    vRow->addWidget(vDisplay, 1);

    FDealingTime = zrLabel(QStringLiteral("lbl_DisplayDealingTime"), QStringLiteral("--:--:--"), zrStripFont(20, true));
    vRow->addWidget(zrCaptioned(QStringLiteral("pnl_DisplayDealingTime"), QStringLiteral("DEALING TIME"), FDealingTime,
                                cSideWidth));
    zrShow(ZRMapStripLook());
}

QWidget *ZRMapDisplayStrip::zrCaptioned(const QString &aName, const QString &aCaption, QWidget *aContent, int aWidth)
{
    auto *vPanel = new QWidget;
    vPanel->setObjectName(aName);
    if (aWidth > 0)
        vPanel->setFixedWidth(aWidth);
    auto *vColumn = new QVBoxLayout(vPanel);
    vColumn->setContentsMargins(0, 0, 0, 0);
    vColumn->setSpacing(0);
    auto *vCaption = zrLabel(aName + QStringLiteral("Caption"), aCaption, zrStripFont(13, true));
    vCaption->setFixedHeight(cCaptionHeight);
    vColumn->addWidget(vCaption);
    vColumn->addWidget(aContent, 1);
    return vPanel;
}

void ZRMapDisplayStrip::zrShow(const ZRMapStripLook &aLook)
{
    FLook = aLook;
    FIndexCount->setText(aLook.IndexCount);
    FStatusImage->zrSetPicture(aLook.Picture ? ZRBellPictures::zrLoad(*aLook.Picture) : QImage());
    FCallTime->setText(aLook.CallTime);
    FDealingTime->setText(aLook.DealingTime);
    QPalette vPalette = FDisplay1->palette();
    vPalette.setColor(QPalette::WindowText, aLook.Display1Color);
    FDisplay1->setPalette(vPalette);
    vPalette.setColor(QPalette::WindowText, aLook.Display2Color);
    FDisplay2->setPalette(vPalette);
    FDisplay1->zrSetText(aLook.Display1);
    FDisplay2->zrSetText(aLook.Display2);
    FBar->zrSet(aLook.BarPosition, aLook.BarMaximum);
}
