#pragma once

#include "engine/receiver/ZRBellLearning.h"

#include <QList>
#include <algorithm>

// The device screen's bell data set as the tests see it.
class ZRTestTarget : public ZRLearningTarget
{
public:
    bool zrIsLearning() const override { return Visible; }
    bool zrHasBell(const QString &aChip, const QString &aKey16) const override
    {
        return std::any_of(Bells.begin(), Bells.end(), [&](const ZRLearnedBell &aBell) {
            return aBell.BEL_CHIP == aChip && aBell.BEL_KEY16 == aKey16;
        });
    }
    qint64 zrNextBellId() override { return ++LastId; }
    void zrAppendBell(const ZRLearnedBell &aBell) override { Bells.append(aBell); }

    bool Visible = true;
    qint64 LastId = 1000;
    QList<ZRLearnedBell> Bells;
};
