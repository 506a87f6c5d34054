#pragma once

#include "views/ZRCallBlockSettings.h"

#include <QColor>
#include <QDateTime>
#include <QStringList>

// A block's colours. They carry over from tick to tick: a flash switched off leaves its colour
// as the last step set it.
struct ZRBlockColors
{
    QColor Border;
    QColor Fill;
    QColor Bar;
    // The dealing time ran out: Display1 gives the bar the height it gains; kept until the block
    // gets its next call.
    bool Overtime = false;

    bool operator==(const ZRBlockColors &) const = default;
};

// The colour step of a tick: blinking in the colours of the call's status, steady for pending
// completions, the overtime layout and the blinking bar of an overdue call.
namespace ZRCallBlockFlash {

// The flash colours show in the odd seconds of the tick time.
bool zrIsOddPhase(const QDateTime &aTickNow);

// Default border and fill, the calm bar, no overtime: an empty block, and a block that just got
// its call.
ZRBlockColors zrResting(const ZRCallBlockSettings &aSettings);

ZRBlockColors zrSingle(const ZRBlockColors &aNow, const QString &aStatus, bool aOddPhase, bool aDealingReached,
                       const QColor &aBellColor, const ZRCallBlockSettings &aSettings);
// The calls of one chip: any pending one makes the block steady; else recall before received
// before new. No overtime layout and no bar change.
ZRBlockColors zrChipGroup(const ZRBlockColors &aNow, const QStringList &aStatuses, bool aOddPhase,
                          const QColor &aBellColor, const ZRCallBlockSettings &aSettings);

} // namespace ZRCallBlockFlash
