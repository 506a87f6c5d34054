#pragma once

#include <QString>
#include <QtGlobal>

// One queued sound: the call it belongs to (-1 for none) and its blank-separated sound names.
struct ZRSoundRecord
{
    qint64 FCAL_ID = -1;
    QString FCAL_SOUND;

    bool operator==(const ZRSoundRecord &aOther) const = default;
};
