#pragma once

#include "views/ZRBellPictures.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class ZRBellImage;
class ZRDealingBar;
class ZRFitLabel;

// What the map view's display strip shows: one call in detail, or nothing ("0", "--:--:--").
struct ZRMapStripLook
{
    QString IndexCount = QStringLiteral("0"); // "n/m"
    std::optional<ZRBellPicture> Picture;
    QString CallTime = QStringLiteral("--:--:--");
    QString DealingTime = QStringLiteral("--:--:--");
    QString Display1;
    QString Display2;
    QColor Display1Color = Qt::black;
    QColor Display2Color = Qt::black;
    qint64 BarPosition = 0;
    qint64 BarMaximum = 60;
};

// The strip above the maps (pnl_Display): the shown call's place in the list, its call or
// cancel picture and call time, "Location No." and "Code No." fitted to their fields, the
// dealing time and its bar.
class ZRMapDisplayStrip : public QWidget
{
    Q_OBJECT

public:
    explicit ZRMapDisplayStrip(QWidget *aParent = nullptr);

    void zrShow(const ZRMapStripLook &aLook);
    const ZRMapStripLook &zrLook() const { return FLook; }

private:
    QWidget *zrCaptioned(const QString &aName, const QString &aCaption, QWidget *aContent, int aWidth);

    ZRMapStripLook FLook;
    QLabel *FIndexCount = nullptr;
    ZRBellImage *FStatusImage = nullptr;
    QLabel *FCallTime = nullptr;
    QLabel *FDealingTime = nullptr;
    ZRFitLabel *FDisplay1 = nullptr;
    ZRFitLabel *FDisplay2 = nullptr;
    ZRDealingBar *FBar = nullptr;
};
