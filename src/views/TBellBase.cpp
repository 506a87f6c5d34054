#include "views/TBellBase.h"

#include "common/ZRException.h"
#include "store/ZRDataSet.h"
#include "views/ZRBellGeometry.h"
#include "views/ZRBellPictures.h"
#include "views/ZRBellPlacement.h"
#include "views/ZRViewReport.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace {

const int cEditMode = 3;
const int cOutOfSight = -999999;

} // namespace

TBellBase::TBellBase(QWidget *aOwner, qint64 aBEL_ZRID, double aLeft, double aTop)
    : ZRBellImage(aOwner)
    , FBEL_ZRID(aBEL_ZRID)
    , FLeft(aLeft)
    , FTop(aTop)
{
    setObjectName(QStringLiteral("img_Bell") + QString::number(aBEL_ZRID));
}

void TBellBase::oroutine_SetCallImage1(const QString &aImageFileName)
{
    zrSetPicture(ZRBellPictures::zrLoad(aImageFileName));
}

void TBellBase::oroutine_SetCancelImage()
{
    zrSetPicture(ZRBellPictures::zrLoad(ZRBellPicture::bpCancel));
}

void TBellBase::oroutine_SetRlativePositionAndScale(double aWidth, double aHeight)
{
    if (parentWidget())
        setGeometry(ZRBellGeometry::zrRelativeRect(parentWidget()->size(), FLeft, FTop, aWidth, aHeight));
}

TBellWithCaption::TBellWithCaption(QWidget *aOwner, ZRBellPlacement &aPlacement, qint64 aBEL_ZRID, double aLeft,
                                   double aTop)
    : TBellBase(aOwner, aBEL_ZRID, aLeft, aTop)
    , FPlacement(aPlacement)
{
    setAcceptDrops(true);
    oroutine_SetCallImage1(QStringLiteral("call.gif"));
    zrRelayout();
    show();
}

QString TBellWithCaption::zrMimeType()
{
    return QStringLiteral("application/x-station-bell");
}

qint64 TBellWithCaption::zrDraggedBell(const QMimeData *aData)
{
    bool vOk = false;
    const qint64 vId = aData ? aData->data(zrMimeType()).toLongLong(&vOk) : 0;
    return vOk ? vId : -1;
}

bool TBellWithCaption::zrEditing() const
{
    return FPlacement.zrMapEditMode() == cEditMode;
}

bool TBellWithCaption::zrLocate()
{
    ZRDataSet &vBells = FPlacement.zrPlacedBells();
    const int vCurrent = vBells.zrCurrentRow();
    if (vCurrent >= 0 && vCurrent < vBells.rowCount() &&
        vBells.zrValue(vCurrent, QStringLiteral("BEL_ZRID")).toLongLong() == FBEL_ZRID)
        return true;
    for (int i = 0; i < vBells.rowCount(); ++i) {
        if (vBells.zrValue(i, QStringLiteral("BEL_ZRID")).toLongLong() == FBEL_ZRID) {
            vBells.zrSetCurrentRow(i);
            return true;
        }
    }
    return false;
}

void TBellWithCaption::PanelMouseDown(const QPoint &aPos)
{
    FPressed = true;
    FPressPos = aPos;
    if (!zrLocate())
        throw ZRException(QStringLiteral("TBellWithCaption.PanelMouseDown: 1395"));
}

void TBellWithCaption::mousePressEvent(QMouseEvent *aEvent)
{
    if (!zrEditing() || aEvent->button() != Qt::LeftButton) {
        aEvent->ignore();
        return;
    }
    aEvent->accept();
    try {
        PanelMouseDown(aEvent->position().toPoint());
    } catch (const ZRError &vError) {
        ZRViewReport::zrReport(metaObject()->className(), objectName(), vError.message());
    }
}

void TBellWithCaption::mouseMoveEvent(QMouseEvent *aEvent)
{
    if (!FPressed || !zrEditing() || !(aEvent->buttons() & Qt::LeftButton) ||
        (aEvent->position().toPoint() - FPressPos).manhattanLength() < QApplication::startDragDistance()) {
        aEvent->ignore();
        return;
    }
    aEvent->accept();
    FPressed = false;
    auto *vData = new QMimeData;
    vData->setData(zrMimeType(), QByteArray::number(FBEL_ZRID));
    auto *vDrag = new QDrag(this);
    vDrag->setMimeData(vData);
    vDrag->setPixmap(QPixmap::fromImage(zrPicture().scaled(size())));
    vDrag->setHotSpot(FPressPos);
    vDrag->exec(Qt::MoveAction);
}

void TBellWithCaption::mouseReleaseEvent(QMouseEvent *aEvent)
{
    FPressed = false;
    aEvent->ignore();
}

void TBellWithCaption::dragEnterEvent(QDragEnterEvent *aEvent)
{
    if (zrEditing() && zrDraggedBell(aEvent->mimeData()) >= 0)
        aEvent->acceptProposedAction();
    else
        aEvent->ignore();
}

void TBellWithCaption::dragMoveEvent(QDragMoveEvent *aEvent)
{
    if (zrEditing() && zrDraggedBell(aEvent->mimeData()) >= 0)
        aEvent->acceptProposedAction();
    else
        aEvent->ignore();
}

void TBellWithCaption::dropEvent(QDropEvent *aEvent)
{
    const qint64 vSource = zrDraggedBell(aEvent->mimeData());
    if (!zrEditing() || vSource < 0) {
        aEvent->ignore();
        return;
    }
    aEvent->acceptProposedAction();
    try {
        CommonDragDrop(aEvent->position().toPoint(), vSource);
    } catch (const ZRError &vError) {
        ZRViewReport::zrReport(metaObject()->className(), objectName(), vError.message());
    }
}

void TBellWithCaption::CommonDragDrop(const QPoint &aPos, qint64 aSourceBell)
{
    QWidget *vMap = parentWidget();
    TBellWithCaption *vSource = nullptr;
    for (TBellWithCaption *vIcon : vMap->findChildren<TBellWithCaption *>(Qt::FindDirectChildrenOnly)) {
        if (vIcon->FBEL_ZRID == aSourceBell)
            vSource = vIcon;
    }
    if (!vSource)
        throw ZRException(QStringLiteral("Undefined ") + QStringLiteral("TBellWithCaption.CommonDragDrop"));
    ZRDataSet &vBells = FPlacement.zrPlacedBells();
    const int vRow = vBells.zrCurrentRow();
    if (vRow < 0 || vRow >= vBells.rowCount() ||
        vBells.zrValue(vRow, QStringLiteral("BEL_ZRID")).toLongLong() != aSourceBell)
        throw ZRException(QStringLiteral("TBellWithCaption.CommonDragDrop"));
    // The point on the map: where the drop landed on this icon, plus this icon's place.
    const QPoint vPoint = aPos + pos();
    vSource->FLeft = ZRBellGeometry::zrDropFraction(vPoint.x(), vMap->width());
    vSource->FTop = ZRBellGeometry::zrDropFraction(vPoint.y(), vMap->height());
    vBells.zrSetValue(vRow, QStringLiteral("BEL_LEFT"), vSource->FLeft);
    vBells.zrSetValue(vRow, QStringLiteral("BEL_TOP"), vSource->FTop);
    vSource->move(vPoint.x() - vSource->width() / 2, vPoint.y() - vSource->height() / 2);
}

void TBellWithCaption::mouseDoubleClickEvent(QMouseEvent *aEvent)
{
    if (!zrEditing()) {
        aEvent->ignore();
        return;
    }
    aEvent->accept();
    FPressed = false;
    try {
        zrRemoveFromMap();
    } catch (const ZRError &vError) {
        ZRViewReport::zrReport(metaObject()->className(), objectName(), vError.message());
    }
}

void TBellWithCaption::zrRemoveFromMap()
{
    if (!zrLocate())
        throw ZRException(QStringLiteral("TBellWithCaption.PanelMouseDown: 1395"));
    ZRDataSet &vBells = FPlacement.zrPlacedBells();
    const int vRow = vBells.zrCurrentRow();
    vBells.zrSetValue(vRow, QStringLiteral("MAP_ZRID"), 0);
    if (vBells.zrFieldIndex(QStringLiteral("MAP_NAME")) >= 0)
        vBells.zrSetValue(vRow, QStringLiteral("MAP_NAME"), QString());
    vBells.zrSetValue(vRow, QStringLiteral("BEL_LEFT"), 0.0);
    vBells.zrSetValue(vRow, QStringLiteral("BEL_TOP"), 0.0);
    move(cOutOfSight, cOutOfSight);
}
