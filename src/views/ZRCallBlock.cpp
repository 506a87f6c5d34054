#include "views/ZRCallBlock.h"

#include "common/ZRClock.h"
#include "common/ZRColor.h"
#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "common/ZRTimeText.h"
#include "engine/calls/ZRCallEngine.h"
#include "views/ZRFontFit.h"
#include "views/ZRViewColor.h"
#include "views/ZRViewReport.h"

#include <QHash>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The pass time of a call opened at aCallTime, at aTickNow. The calls move on from block to block
// within a tick with every new call; each call time's text is worked out once a tick. GUI thread
// only.
QString zrPassTimeAt(const QString &aCallTime, const QDateTime &aTickNow)
{
    static QDateTime sTick;
    static QHash<QString, QString> sTexts;
    if (sTick != aTickNow || sTexts.size() > 4096) {
        sTick = aTickNow;
        sTexts.clear();
    }
    auto vKnown = sTexts.constFind(aCallTime);
    if (vKnown == sTexts.constEnd())
        vKnown = sTexts.insert(aCallTime, ZRTimeText::zrElapsedText(ZRTimeText::zrSecondsBetween(
                                              ZRTimeText::zrToDateTime(aCallTime), aTickNow)));
    return *vKnown;
}

} // namespace

ZRCallBlock::ZRCallBlock(QWidget *aOwner, bool aIsMainCallCell, int aBorderWidth, const ZRCallBlockSettings &aSettings,
                         ZRCallEngine &aEngine)
    : QWidget(aOwner)
    , FIsMainCallCell(aIsMainCallCell)
    , FSettings(aSettings)
    , FEngine(aEngine)
{
    setObjectName(aIsMainCallCell ? QStringLiteral("pnl_MainCallBlock") : QStringLiteral("pnl_SubCallBlock"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    FLook.BorderWidth = aBorderWidth;
    FLook.Logo = aSettings.Logo;
    FLook.Font = QFont(QStringLiteral("GulimChe"));
    FLook.RowPercent = aIsMainCallCell ? aSettings.PercentageHeightMain : aSettings.PercentageHeightSub;
    for (size_t i = 0; i < FLook.Rows.size(); ++i)
        FLook.Rows[i].Color =
            aSettings.ColorFontUseBellSetting[i] ? aSettings.ColorDefaultBlock : aSettings.ColorFont[i];
    FLook.Bar.Maximum = aSettings.SecondsCountDownDealingTime;
    zrTakeBackdrop();
    zrSetEmpty();
}

void ZRCallBlock::zrTakeBackdrop()
{
    // On a panel of one flat colour the block paints that colour into its margins itself, so
    // the panel need not fill the block's room first at every paint.
    const QWidget *vPanel = parentWidget();
    const QBrush vBrush = vPanel ? vPanel->palette().brush(vPanel->backgroundRole()) : QBrush();
    const bool vFlat =
        vPanel && vPanel->autoFillBackground() && vBrush.style() == Qt::SolidPattern && vBrush.color().alpha() == 255;
    FLook.Backdrop = vFlat ? vBrush.color() : QColor();
    setAttribute(Qt::WA_OpaquePaintEvent, vFlat);
}

void ZRCallBlock::changeEvent(QEvent *aEvent)
{
    QWidget::changeEvent(aEvent);
    if (aEvent->type() == QEvent::PaletteChange || aEvent->type() == QEvent::ParentChange) {
        zrTakeBackdrop();
        update();
    }
}

void ZRCallBlock::zrUpdateTicking()
{
    // The rest of the block stays as it is drawn.
    if (FLook.Empty)
        update();
    else
        update(zrTickingRect(rect(), FLook));
}

void ZRCallBlock::zrShowCall(const ZRBlockCall &aCall, bool aUseChipGroup, const QDateTime &aTickNow)
{
    if (aCall == FShown && !FLook.Empty == !aCall.CallTime.trimmed().isEmpty())
        return;
    zrSetEmpty();
    if (aCall.CallTime.trimmed().isEmpty())
        return;
    FShown = aCall;
    FCAL_ZRID = aCall.CAL_ZRID;
    FCAL_ZRIDs = aCall.CAL_ZRIDs;
    FCAL_Statuses = aCall.CAL_Statuses;
    FCAL_CallTimes = aCall.CAL_CallTimes;
    FCAL_CancelTimes = aCall.CAL_CancelTimes;
    FBellChip = aCall.BellChip;
    setZrCallTime(aCall.CallTime, aTickNow);
    FCancelTime = aCall.CancelTime;
    FStatus = aCall.Status;
    setZrDisplay1(aCall.Display1);
    if (!aUseChipGroup)
        setZrDisplay2(aCall.Display2);
    setZrReceiveUser(aCall.ReceiveUser);
    setZrBellColorCall(aCall.BellColorCall);
}

QList<qint64> ZRCallBlock::zrCallIds() const
{
    QList<qint64> vIds;
    for (const QString &vId : FCAL_ZRIDs)
        vIds << vId.toLongLong();
    if (vIds.isEmpty() && FCAL_ZRID > 0)
        vIds << FCAL_ZRID;
    return vIds;
}

void ZRCallBlock::zrSetEmpty()
{
    FShown = ZRBlockCall();
    FCAL_ZRID = -1;
    FBellChip.clear();
    FCAL_ZRIDs.clear();
    FCAL_Statuses.clear();
    FCAL_CallTimes.clear();
    FCAL_CancelTimes.clear();
    FCallTime.clear();
    FStatus.clear();
    for (ZRCallBlockLook::ZRRow &vRow : FLook.Rows)
        vRow.Text.clear();
    FColors.Border = FSettings.ColorDefaultBorder;
    FColors.Fill = FSettings.ColorDefaultBlock;
    FLook.Bar.Position = 0;
    FLook.Empty = true;
    zrApplyColors(FColors);
    // The texts went too: a block emptied in the resting phase keeps its colours but must not
    // keep showing the call it held.
    update();
}

void ZRCallBlock::zrSetHiddenCount(int aCount)
{
    if (FLook.Hidden == aCount)
        return;
    FLook.Hidden = aCount;
    // The tab takes room from the first row.
    if (!FLook.Empty)
        zrFitFont(0);
    update();
}

void ZRCallBlock::zrSetCall()
{
    FLook.Empty = false;
    FColors.Bar = ZRViewColor::zrQColor(ZRViewColor::clLight);
    FColors.Overtime = false;
    // Rows 0 and 4 take the main block's shares, in a sub block too.
    FLook.RowPercent[0] = FSettings.PercentageHeightMain[0];
    FLook.RowPercent[4] = FSettings.PercentageHeightMain[4];
    zrApplyColors(FColors);
    zrFitFonts();
}

void ZRCallBlock::setZrCallTime(const QString &aValue, const QDateTime &aTickNow)
{
    FCallTime = aValue;
    if (aValue.trimmed().isEmpty()) {
        zrSetEmpty();
        return;
    }
    setZrPassTime(zrPassTimeAt(aValue, aTickNow));
    zrSetCall();
}

void ZRCallBlock::zrSetRowText(int aRow, const QString &aValue)
{
    ZRCallBlockLook::ZRRow &vRow = FLook.Rows[size_t(aRow)];
    if (vRow.Text == aValue)
        return;
    vRow.Text = aValue;
    if (!FLook.Empty)
        zrFitFont(aRow);
    update();
}

void ZRCallBlock::setZrPassTime(const QString &aValue)
{
    ZRCallBlockLook::ZRRow &vRow = FLook.Rows[3];
    if (vRow.Text == aValue)
        return;
    // The text keeps its size from second to second; it is fitted again only when it grows a
    // field (a day or ten hours more), so it never runs over its row.
    const bool vRefit = vRow.Text.size() != aValue.size();
    vRow.Text = aValue;
    if (vRefit && !FLook.Empty)
        zrFitFont(3);
    zrUpdateTicking();
}

void ZRCallBlock::setZrBellColorCall(const QString &aValue)
{
    QString vValue = aValue;
    std::optional<ZRColorValue> vColor = ZRColor::zrStringToColor(vValue);
    if (!vColor) {
        ZRNotifier::zrInstance().zrShowMessage(QString(), QStringLiteral("Error Bell Call Color: @") + aValue +
                                                              QStringLiteral("@"));
        vValue = QStringLiteral("clRed");
        vColor = ZRColor::clRed;
    }
    FBellColorCall = vValue;
    FBellColor = ZRViewColor::zrQColor(*vColor);
    for (size_t i = 0; i < FLook.Rows.size(); ++i)
        FLook.Rows[i].Color = FSettings.ColorFontUseBellSetting[i] ? FBellColor : FSettings.ColorFont[i];
    update();
}

void ZRCallBlock::zrApplyColors(const ZRBlockColors &aColors)
{
    const bool vLayout = aColors.Overtime != FColors.Overtime || FLook.Border != aColors.Border ||
                         FLook.Fill != aColors.Fill || FLook.Bar.Bar != aColors.Bar;
    const bool vOvertime = aColors.Overtime && !FColors.Overtime;
    FColors = aColors;
    FLook.Border = aColors.Border;
    FLook.Fill = aColors.Fill;
    FLook.Bar.Bar = aColors.Bar;
    if (vOvertime) {
        // Display1 gives up exactly the height the bar gains.
        const int vBar = FSettings.PercentageHeightMain[4];
        FLook.RowPercent[0] = qMax(0, FSettings.PercentageHeightMain[0] - vBar);
        FLook.RowPercent[4] = 2 * vBar;
        zrFitFonts();
    }
    if (vLayout)
        update();
}

void ZRCallBlock::zrApplyTick(const QString &aPassTime, qint64 aBarPosition)
{
    setZrPassTime(aPassTime);
    if (FLook.Bar.Position != aBarPosition) {
        FLook.Bar.Position = aBarPosition;
        zrUpdateTicking();
    }
}

void ZRCallBlock::zrFlash(const QDateTime &aTickNow, bool &varDBChanged, bool &varIsWarning)
{
    varDBChanged = false;
    varIsWarning = false;
    if (FLook.Empty)
        return;
    const bool vOdd = ZRCallBlockFlash::zrIsOddPhase(aTickNow);
    ZRCallProgress &vProgress = FEngine.zrProgress();
    if (FCAL_ZRIDs.isEmpty()) {
        const ZRCallState vCall{FCAL_ZRID, FStatus, FCallTime, FCancelTime};
        // The colours go first: a failing write of the tick must not leave the block unlit.
        const ZRCallTick vPreview = vProgress.zrTimeStep(vCall, aTickNow);
        zrApplyColors(
            ZRCallBlockFlash::zrSingle(FColors, FStatus, vOdd, vPreview.DealingReached, FBellColor, FSettings));
        zrApplyTick(vPreview.PassTime, vPreview.BarPosition);
        const ZRCallTick vTick = vProgress.zrFlashBlock(vCall, aTickNow);
        varDBChanged = vTick.DBChanged;
        varIsWarning = vTick.Warning;
        return;
    }
    QList<ZRCallState> vCalls;
    for (int i = 0; i < FCAL_ZRIDs.size(); ++i)
        vCalls << ZRCallState{FCAL_ZRIDs.at(i).toLongLong(), FCAL_Statuses.value(i), FCAL_CallTimes.value(i),
                              FCAL_CancelTimes.value(i)};
    zrApplyColors(ZRCallBlockFlash::zrChipGroup(FColors, FCAL_Statuses, vOdd, FBellColor, FSettings));
    const ZRCallState vFirst{FCAL_ZRID, FStatus, FCallTime, FCancelTime};
    const ZRCallTick vPreview = vProgress.zrTimeStep(vFirst, aTickNow);
    zrApplyTick(vPreview.PassTime, vPreview.BarPosition);
    const ZRCallTick vTick = vProgress.zrFlashChipGroup(vCalls, aTickNow);
    varDBChanged = vTick.DBChanged;
    varIsWarning = vTick.Warning;
}

void ZRCallBlock::zrFitFonts()
{
    for (int i = 0; i < 4; ++i)
        zrFitFont(i);
}

void ZRCallBlock::zrFitFont(int aRow)
{
    ZRCallBlockLook::ZRRow &vRow = FLook.Rows[size_t(aRow)];
    if (vRow.Text.isEmpty())
        return;
    vRow.PixelSize = ZRFontFit::zrFitPixelSize(FLook.Font, vRow.Text, zrRowRoom(aRow));
}

QSize ZRCallBlock::zrRowRoom(int aRow)
{
    // The rooms change with the block's size, its hidden tab and its row shares only; every call
    // the block gets is fitted into them.
    if (FRooms.Size != size() || FRooms.Hidden != FLook.Hidden || FRooms.Percent != FLook.RowPercent) {
        FRooms.Size = size();
        FRooms.Hidden = FLook.Hidden;
        FRooms.Percent = FLook.RowPercent;
        const std::array<QRect, 4> vRows = ZRCallBlockGeometry::zrTextRows(rect(), FLook);
        for (size_t i = 0; i < FRooms.Room.size(); ++i)
            FRooms.Room[i] = vRows[i].size();
    }
    return FRooms.Room[size_t(aRow)];
}

void ZRCallBlock::paintEvent(QPaintEvent *)
{
    QPainter vPainter(this);
    zrPaintCallBlock(vPainter, rect(), FLook);
}

void ZRCallBlock::resizeEvent(QResizeEvent *aEvent)
{
    QWidget::resizeEvent(aEvent);
    if (!FLook.Empty)
        zrFitFonts();
}

void ZRCallBlock::mouseDoubleClickEvent(QMouseEvent *aEvent)
{
    aEvent->accept();
    if (FCAL_ZRID <= 0)
        return;
    try {
        zrCompleteByMouse();
    } catch (const ZRError &vError) {
        ZRViewReport::zrReport(QStringLiteral("ZRCallBlock"), objectName(), vError.message());
    }
}

void ZRCallBlock::zrCompleteByMouse()
{
    const qint64 vCAL_ZRID = FCAL_ZRID;
    const QString vText = QStringLiteral("Complete Call?\rTime: ") + FCallTime + QStringLiteral("\rDisplay1: ") +
                          zrDisplay1() + QStringLiteral("\rDisplay2: ") + zrDisplay2();
    const ZRConfirmAnswer vAnswer = ZRNotifier::zrInstance().zrConfirm(QString(), vText, QString());
    if (!vAnswer.Yes)
        return;
    FEngine.zrCompletion().routine_DoMouseCancel(ZRClock::zrNow(), vCAL_ZRID, vAnswer.Memo);
}
