#pragma once

#include "engine/calls/ZRCallScreen.h"
#include "views/Tf_BaseCall.h"
#include "views/ZRCallBlockSettings.h"

#include <QList>

#include <functional>

class QGridLayout;
class ZRCallBlock;

// The monitoring view of call blocks: one large main block on the left (when
// PercentageWidthMainCallArea is not 0) and SubCallCountCol x SubCallCountRow sub blocks on the
// right. Every open or pending call is laid into the blocks in the order of its last action,
// newest first ("TOP") or oldest first ("BOTTOM"); the blocks flash once a second and carry
// the calls forward through the engine.
//
//   Tf_StackCall vView({vCore.fdc_Common(), vCore.zrSettings(), *vCore.zrCallEngine()});
//   vCore.zrCallEngine()->zrSetView(&vView);
//   vView.showMaximized();
class Tf_StackCall : public Tf_BaseCall
{
    Q_OBJECT

public:
    explicit Tf_StackCall(const ZRCallViewParts &aParts, QWidget *aParent = nullptr);
    ~Tf_StackCall() override;

    // The blocks: the main block first (when there is one), then the sub blocks row by row.
    const QList<ZRCallBlock *> &olCallBlock() const { return FCallBlocks; }

    void oroutine_SetViewLayout() override;
    void oroutine_UpdateViewData() override;
    void oroutine_FlashViewData() override;
    void oroutine_UpdateCalls(const QList<qint64> &aCAL_ZRIDs) override;
    void oroutine_UpdateForeign() override;

private:
    void zrClearBlocks();
    // The calls on screen laid into the blocks; a block whose call stayed is left as it is.
    void zrFillBlocks();
    // aRead with the stack view's settings on the calls held, then the blocks (emptied when
    // aRead fails: no block keeps a call the database may no longer hold).
    void zrUpdateHeld(const std::function<void(const ZRCallSettings &)> &aRead);

    QWidget *GridPanel_Content = nullptr;
    QGridLayout *FContentLayout = nullptr;
    QWidget *pnl_MainCall = nullptr;
    QWidget *pnl_SubCall = nullptr;
    QGridLayout *GridPanel_SubCall = nullptr;
    QList<ZRCallBlock *> FCallBlocks;
    ZRCallChanges FChanges;
};
