#include "views/TBell.h"

#include "common/ZRColor.h"
#include "engine/calls/ZRCallRow.h"
#include "engine/calls/ZRCallStatus.h"
#include "views/ZRBellGeometry.h"
#include "views/ZRBellPictures.h"
#include "views/ZRViewColor.h"

#include <QMouseEvent>

#include <utility>

ZRBellCall ZRBellCall::zrFrom(const ZRCallRow &aCall)
{
    ZRBellCall vCall;
    vCall.MAP_ZRID = aCall.MAP_ZRID;
    vCall.BEL_ZRID = aCall.BEL_ZRID;
    vCall.BEL_COLOR = aCall.BEL_COLOR;
    vCall.BEL_LEFT = ZRBellGeometry::zrFraction(aCall.BEL_LEFT);
    vCall.BEL_TOP = ZRBellGeometry::zrFraction(aCall.BEL_TOP);
    vCall.CAL_ZRID = aCall.CAL_ZRID;
    vCall.CAL_STATUS = aCall.CAL_STATUS;
    vCall.CAL_DISPLAY1 = aCall.CAL_DISPLAY1;
    vCall.CAL_DISPLAY2 = aCall.CAL_DISPLAY2;
    vCall.CAL_CALL_TIME = aCall.CAL_CALL_TIME;
    vCall.CAL_COMPLETE_TIME = aCall.CAL_COMPLETE_TIME;
    return vCall;
}

TBell::TBell(QWidget *aOwner, const ZRBellCall &aCall, ZRBellImageSizeSource aSize)
    : ZRBellImage(aOwner)
    , FCall(aCall)
    , FSize(std::move(aSize))
{
    setObjectName(QStringLiteral("img_Bell") + QString::number(aCall.CAL_ZRID));
    zrShowPicture();
    oroutine_SetRlativePositionAndScale();
    show();
}

void TBell::zrShowPicture()
{
    const auto vPicture = ZRBellPictures::zrPictureForStatus(FCall.CAL_STATUS);
    if (vPicture == ZRBellPicture::bpCall)
        oroutine_SetCallImage();
    else if (vPicture == ZRBellPicture::bpCancel)
        oroutine_SetCancelImage();
}

void TBell::zrSetCall(const ZRBellCall &aCall)
{
    const ZRBellCall vWas = std::exchange(FCall, aCall);
    if (ZRBellPictures::zrPictureForStatus(vWas.CAL_STATUS) != ZRBellPictures::zrPictureForStatus(FCall.CAL_STATUS))
        zrShowPicture();
    if (vWas.BEL_LEFT != FCall.BEL_LEFT || vWas.BEL_TOP != FCall.BEL_TOP)
        oroutine_SetRlativePositionAndScale();
    zrFlash(FOddPhase);
}

void TBell::zrFlash(bool aOddPhase)
{
    FOddPhase = aOddPhase;
    if (!aOddPhase || !ZRCallStatus::zrIsOpen(FCall.CAL_STATUS)) {
        zrSetHalo(QColor());
        return;
    }
    const std::optional<ZRColorValue> vColor = ZRColor::zrStringToColor(FCall.BEL_COLOR);
    QColor vHalo = ZRViewColor::zrQColor(
        vColor && *vColor != ZRColor::clNone && *vColor != ZRColor::clDefault ? *vColor : ZRColor::clRed);
    vHalo.setAlpha(170);
    zrSetHalo(vHalo);
}

void TBell::oroutine_SetCallImage()
{
    zrSetPicture(ZRBellPictures::zrLoad(ZRBellPicture::bpCall));
}

void TBell::oroutine_SetCancelImage()
{
    zrSetPicture(ZRBellPictures::zrLoad(ZRBellPicture::bpCancel));
}

void TBell::oroutine_SetRlativePositionAndScale()
{
    if (!parentWidget())
        return;
    const ZRBellImageSize vSize = FSize ? FSize() : ZRBellImageSize();
    setGeometry(ZRBellGeometry::zrRelativeRect(parentWidget()->size(), FCall.BEL_LEFT, FCall.BEL_TOP,
                                               vSize.Width / 100.0, vSize.Height / 100.0));
}

void TBell::mouseDoubleClickEvent(QMouseEvent *aEvent)
{
    aEvent->accept();
    emit zrDoubleClicked(FCall.CAL_ZRID);
}
