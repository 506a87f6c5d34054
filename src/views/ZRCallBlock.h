#pragma once

#include "views/ZRCallBlockFlash.h"
#include "views/ZRCallBlockLook.h"
#include "views/ZRCallBlockSettings.h"
#include "views/ZRStackDistribution.h"

#include <QDateTime>
#include <QStringList>
#include <QWidget>

class ZRCallEngine;

// The tile of the stack view: one open or pending call, or in chip-group mode every call of one
// chip; the logo while it holds none. The view fills it in the order of its setters, and once a
// second zrFlash asks the engine's progression for the call's state and draws it. Double-click
// completes the call by mouse.
class ZRCallBlock : public QWidget
{
    Q_OBJECT

public:
    ZRCallBlock(QWidget *aOwner, bool aIsMainCallCell, int aBorderWidth, const ZRCallBlockSettings &aSettings,
                ZRCallEngine &aEngine);

    bool zrIsMainCallCell() const { return FIsMainCallCell; }

    qint64 zrCAL_ZRID() const { return FCAL_ZRID; }
    void setZrCAL_ZRID(qint64 aValue) { FCAL_ZRID = aValue; }
    const QString &zrBellChip() const { return FBellChip; }
    void setZrBellChip(const QString &aValue) { FBellChip = aValue; }
    // The parallel lists of chip-group mode, one entry per call of the block.
    QStringList &zrCAL_ZRIDs() { return FCAL_ZRIDs; }
    QStringList &zrCAL_Statuses() { return FCAL_Statuses; }
    QStringList &zrCAL_CallTimes() { return FCAL_CallTimes; }
    QStringList &zrCAL_CancelTimes() { return FCAL_CancelTimes; }
    const QStringList &zrCAL_ZRIDs() const { return FCAL_ZRIDs; }
    // Every call the block shows: its call, or in chip-group mode each of the chip.
    QList<qint64> zrCallIds() const;

    const QString &zrCallTime() const { return FCallTime; }
    // Empty: the block empties; else the pass time up to aTickNow and the block shows the call.
    void setZrCallTime(const QString &aValue, const QDateTime &aTickNow);
    const QString &zrCancelTime() const { return FCancelTime; }
    void setZrCancelTime(const QString &aValue) { FCancelTime = aValue; }
    const QString &zrStatus() const { return FStatus; }
    void setZrStatus(const QString &aValue) { FStatus = aValue; }
    const QString &zrDisplay1() const { return FLook.Rows[0].Text; }
    void setZrDisplay1(const QString &aValue) { zrSetRowText(0, aValue); }
    const QString &zrDisplay2() const { return FLook.Rows[1].Text; }
    void setZrDisplay2(const QString &aValue) { zrSetRowText(1, aValue); }
    const QString &zrReceiveUser() const { return FLook.Rows[2].Text; }
    void setZrReceiveUser(const QString &aValue) { zrSetRowText(2, aValue); }
    const QString &zrPassTime() const { return FLook.Rows[3].Text; }
    void setZrPassTime(const QString &aValue);
    const QString &zrBellColorCall() const { return FBellColorCall; }
    // A text that is no colour is reported ("Error Bell Call Color: @" value "@") and "clRed" used.
    void setZrBellColorCall(const QString &aValue);

    // The block shows aCall (Display2 only outside chip-group mode); the same call again changes
    // nothing, so the blocks whose call stayed are neither reset nor painted.
    void zrShowCall(const ZRBlockCall &aCall, bool aUseChipGroup, const QDateTime &aTickNow);

    void zrSetEmpty();
    // The open calls no block shows, said in this block's corner.
    void zrSetHiddenCount(int aCount);
    bool zrIsEmpty() const { return FLook.Empty; }

    // The per-tick step at aTickNow. varDBChanged: it wrote call rows; varIsWarning: its call asks
    // for the warning sound. Errors of the engine leave it as they come.
    void zrFlash(const QDateTime &aTickNow, bool &varDBChanged, bool &varIsWarning);

    // What it draws now.
    const ZRCallBlockLook &zrLook() const { return FLook; }

protected:
    void paintEvent(QPaintEvent *aEvent) override;
    void changeEvent(QEvent *aEvent) override;
    void resizeEvent(QResizeEvent *aEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *aEvent) override;

private:
    void zrSetCall();
    void zrTakeBackdrop();
    // Only the pass time and the bar moved on.
    void zrUpdateTicking();
    void zrSetRowText(int aRow, const QString &aValue);
    void zrApplyColors(const ZRBlockColors &aColors);
    void zrApplyTick(const QString &aPassTime, qint64 aBarPosition);
    // GridPanelOnResize: every label's font fitted to its row.
    void zrFitFonts();
    void zrFitFont(int aRow);
    QSize zrRowRoom(int aRow);
    void zrCompleteByMouse();

    const bool FIsMainCallCell;
    const ZRCallBlockSettings FSettings;
    ZRCallEngine &FEngine;

    qint64 FCAL_ZRID = -1;
    QString FBellChip;
    QStringList FCAL_ZRIDs;
    QStringList FCAL_Statuses;
    QStringList FCAL_CallTimes;
    QStringList FCAL_CancelTimes;
    QString FCallTime;
    QString FCancelTime;
    QString FStatus;
    QString FBellColorCall;
    QColor FBellColor;
    ZRBlockColors FColors;
    ZRCallBlockLook FLook;
    ZRBlockCall FShown;
    // Where the text rows are fitted, for the size, hidden count and shares they were found for.
    struct ZRRowRooms
    {
        QSize Size;
        int Hidden = -1;
        std::array<int, 5> Percent{};
        std::array<QSize, 4> Room;
    } FRooms;
};
