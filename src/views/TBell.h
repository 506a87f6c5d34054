#pragma once

#include "views/ZRBellImage.h"

#include <QString>
#include <functional>

struct ZRCallRow;

// One open or pending call as the map view shows it: the bell's place on its map and the call.
struct ZRBellCall
{
    qint64 MAP_ZRID = 0;
    qint64 BEL_ZRID = 0;
    QString BEL_COLOR;
    double BEL_LEFT = 0.0; // the icon's centre, a fraction of the page's width
    double BEL_TOP = 0.0;  // and of its height
    qint64 CAL_ZRID = -1;
    QString CAL_STATUS;
    QString CAL_DISPLAY1;
    QString CAL_DISPLAY2;
    QString CAL_CALL_TIME;
    QString CAL_COMPLETE_TIME;

    // A row of the map view's on-screen list; positions outside 0..1 are brought onto the map.
    static ZRBellCall zrFrom(const ZRCallRow &aCall);
};

// The icon size settings in percent of the page: PercentageBellImageWidth and -Height.
struct ZRBellImageSize
{
    double Width = 1.0;
    double Height = 1.0;
};
using ZRBellImageSizeSource = std::function<ZRBellImageSize()>;

// A bell icon of the monitoring map: the call picture for an open call, the cancel picture for
// a pending one, centred on the bell's place of the page it is created on. A double-click asks
// for the call's completion (zrDoubleClicked); the view completes it without a question.
class TBell : public ZRBellImage
{
    Q_OBJECT

public:
    TBell(QWidget *aOwner, const ZRBellCall &aCall, ZRBellImageSizeSource aSize);

    const ZRBellCall &zrCall() const { return FCall; }
    qint64 FMAP_ZRID() const { return FCall.MAP_ZRID; }
    qint64 FCAL_ZRID() const { return FCall.CAL_ZRID; }
    const QString &FCAL_STATUS() const { return FCall.CAL_STATUS; }

    void oroutine_SetCallImage();
    void oroutine_SetCancelImage();
    // The call's row as it now stands: its picture, place and glow follow; an icon whose look
    // stayed is not drawn again.
    void zrSetCall(const ZRBellCall &aCall);
    // The tick's phase: an open call's icon glows in the flash phase, as the call blocks flash;
    // a pending one stays steady.
    void zrFlash(bool aOddPhase);
    // Size by the settings, centre on the bell's place, never closer than 3 to the top left.
    void oroutine_SetRlativePositionAndScale();

signals:
    void zrDoubleClicked(qint64 aCAL_ZRID);

protected:
    void mouseDoubleClickEvent(QMouseEvent *aEvent) override;

private:
    void zrShowPicture();

    ZRBellCall FCall;
    ZRBellImageSizeSource FSize;
    bool FOddPhase = false;
};
