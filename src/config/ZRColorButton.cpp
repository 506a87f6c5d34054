#include "config/ZRColorButton.h"

#include "common/ZRColor.h"
#include "config/ZRConfigDialogs.h"

#include <QPainter>
#include <QPixmap>

ZRColorButton::ZRColorButton(QWidget *aParent)
    : QPushButton(aParent)
{
    setMinimumWidth(150);
    setStyleSheet(QStringLiteral("text-align: left; padding: 3px 8px;"));
    connect(this, &QPushButton::clicked, this, &ZRColorButton::zrChoose);
}

QColor ZRColorButton::zrScreenColor(const QString &aText)
{
    const std::optional<ZRColorValue> vValue = ZRColor::zrStringToColor(aText);
    if (!vValue)
        return QColor();
    return QColor::fromRgba(ZRColor::zrColorToArgb(*vValue));
}

QString ZRColorButton::zrColorText(const QColor &aColor)
{
    // 0x00BBGGRR
    const ZRColorValue vValue = ZRColorValue(aColor.red() | (aColor.green() << 8) | (aColor.blue() << 16));
    return ZRColor::zrColorToString(vValue);
}

void ZRColorButton::zrSetColorText(const QString &aText)
{
    FText = aText;
    const QColor vColor = zrScreenColor(aText);
    QPixmap vSwatch(28, 16);
    vSwatch.fill(Qt::transparent);
    QPainter vPainter(&vSwatch);
    vPainter.setPen(Qt::black);
    if (vColor.isValid())
        vPainter.setBrush(vColor);
    else
        vPainter.setBrush(QBrush(Qt::gray, Qt::BDiagPattern));
    vPainter.drawRect(0, 0, vSwatch.width() - 1, vSwatch.height() - 1);
    vPainter.end();
    setIcon(QIcon(vSwatch));
    setIconSize(vSwatch.size());
    setText(aText.isEmpty() ? QStringLiteral("(none)") : aText);
}

void ZRColorButton::zrChoose()
{
    const QColor vInitial = zrScreenColor(FText);
    const std::optional<QColor> vChosen =
        ZRConfigDialogs::zrChooseColor(this, vInitial.isValid() ? vInitial : Qt::white);
    if (vChosen)
        emit zrColorChosen(zrColorText(*vChosen));
}
