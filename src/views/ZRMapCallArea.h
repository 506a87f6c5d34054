#pragma once

#include "engine/calls/ZRCallView.h"
#include "views/ZRMapCarousel.h"
#include "views/ZRMapViewSettings.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

class QTabWidget;
class TBell;
class ZRCallEngine;
class ZRConnection;
class ZRMapDisplayStrip;
class ZRMapPage;
struct ZRMapStripLook;

// The call area of the map view: the display strip over the page control pc_Map, whose pages
// are the "Default" page (the logo) and one floor map per T_MAP row, each with an icon (TBell)
// on every placed bell that has an open or pending call.
//
//   oroutine_SetViewLayout()    pages again from T_MAP (a layout step, a map change)
//   zrReadCalls(now)            every open call read again (a log refresh, another station)
//   zrReadCalls(ids, now)       only these calls read again (this station's own change)
//   oroutine_FlashViewData(now) the per-tick step: the strip, the active page, the icons' step
//
// Either read changes only the icons of calls that came, changed or went: an icon whose call
// stayed is neither made again nor drawn again.
class ZRMapCallArea : public QWidget
{
    Q_OBJECT

public:
    ZRMapCallArea(ZRConnection &aConnection, ZRCallEngine &aEngine, ZRMapViewSettingsSource aSettings,
                  QWidget *aParent = nullptr);
    ~ZRMapCallArea() override;

    void oroutine_SetViewLayout(const QDateTime &aTickNow);
    // A read moves the strip on at once, but only once between two ticks: a change of this
    // station is read again by its own change event, and that must not skip a call. On an error
    // no icon is left (none of a call the database may no longer hold) and the error raised.
    void zrReadCalls(const QDateTime &aTickNow);
    // Without a list read before, the whole list is read.
    void zrReadCalls(const QList<qint64> &aCAL_ZRIDs, const QDateTime &aTickNow);
    void oroutine_FlashViewData(const QDateTime &aTickNow);

    // A click on the log or the maps: the strip and the icons stand still for nine ticks.
    void zrPause() { FCarousel.zrPause(); }
    // The page of aMAP_ZRID becomes the active one when its tab is visible (a log row chosen).
    void zrShowMap(qint64 aMAP_ZRID);
    // Every icon sized and placed again (the icon size settings changed).
    void zrRelayoutIcons();

    // The rows read: every open and pending call of an existing bell by CAL_ZRID, also those
    // without a map (they are counted and logged, but have no icon).
    const ZRCallList &zrCalls() const { return FCalls; }
    // The icons (olMapImage), in the order they were made: ascending CAL_ZRID.
    const QList<TBell *> &olMapImage() const { return FIcons; }
    // The warning flag of the last tick that ran the icons' step.
    bool zrWarning() const { return FWarning; }

    QTabWidget *zrMapPages() const { return FPages; }
    ZRMapDisplayStrip *zrStrip() const { return FStrip; }

private:
    void zrStep(const QDateTime &aTickNow);
    void zrShowStrip(int aShown, const QDateTime &aTickNow, const ZRMapViewSettings &aSettings);
    ZRMapPage *zrPage(qint64 aTag) const;
    ZRMapPage *zrPageOf(const ZRCallRow &aCall) const;
    void zrSetTabVisible(ZRMapPage *aPage, bool aVisible);
    void zrClearIcons();
    // No icon and only the "Default" tab after a failed read.
    void zrShowNoCalls();
    TBell *zrPlaceIcon(TBell *aHeld, ZRMapPage *aPage, const ZRCallRow &aCall);
    void zrStackInOrder(qsizetype aIndex);
    // After the icons changed: the tabs of the maps with icons, the strip.
    void zrShowChange(const QDateTime &aTickNow);
    QList<qint64> zrIconIds() const;
    void zrShowCall(const TBell &aIcon, int aIndex, const QDateTime &aTickNow, const ZRMapViewSettings &aSettings);
    void zrCompleteByMouse(qint64 aCAL_ZRID);

    ZRConnection &FConnection;
    ZRCallEngine &FEngine;
    ZRMapViewSettingsSource FSettings;
    ZRMapDisplayStrip *FStrip = nullptr;
    QTabWidget *FPages = nullptr;
    ZRCallList FCalls;
    QList<TBell *> FIcons;
    ZRMapCarousel FCarousel;
    bool FTickedSinceRebuild = true;
    bool FWarning = false;
    // The phase of the last tick, for icons made between two ticks.
    bool FOddPhase = false;
};
