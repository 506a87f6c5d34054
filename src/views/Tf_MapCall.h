#pragma once

#include "views/Tf_BaseCall.h"

#include <QList>

class TBell;
class ZRMapCallArea;

// The monitoring view of floor maps: above the maps a display strip shows one call at a time
// and moves on every five ticks, switching to that call's map; below it one page per map of
// T_MAP carries an icon on every placed bell with an open or pending call. The icons follow the
// calls by rows: this station's own change reads only the calls it changed, a log refresh reads
// them all, and either touches only the icons of calls that came, changed or went. Once a
// second the icons carry their calls forward through the engine.
//
//   Tf_MapCall vView({vCore.fdc_Common(), vCore.zrSettings(), *vCore.zrCallEngine()});
//   vCore.zrCallEngine()->zrSetView(&vView);
//   vView.showMaximized();
//
// A saved map (the "T_MAP_AIUD" event, of this station or another) lays the pages out again.
class Tf_MapCall : public Tf_BaseCall
{
    Q_OBJECT

public:
    explicit Tf_MapCall(const ZRCallViewParts &aParts, QWidget *aParent = nullptr);
    ~Tf_MapCall() override;

    // The icons in the order they were made (ascending CAL_ZRID).
    const QList<TBell *> &olMapImage() const;
    ZRMapCallArea *zrCallArea() const { return FCallArea; }

    void oroutine_FlashViewData() override;
    void oroutine_SetViewLayout() override;
    void oroutine_UpdateViewData() override;
    // The map view reads its log inside its update.
    void zrOnCallsChanged() override;
    void oroutine_UpdateCalls(const QList<qint64> &aCAL_ZRIDs) override;
    // The call area's list itself.
    ZRCallList zrCallsOnScreen() const override;

protected:
    void fdq_LogBeforeOpen() override;
    void fdq_LogAfterScroll() override;

private:
    ZRMapCallArea *FCallArea = nullptr;
};
