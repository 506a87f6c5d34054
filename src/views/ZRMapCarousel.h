#pragma once

#include <QList>
#include <QString>

// Which call the map view's display strip shows: one tick after every read it shows a call,
// every fifth tick it moves on to the next icon (wrapping from the last to the first), and a
// click on the log or the maps pauses it for nine ticks. The counter is -1 after a reset and
// -10 after a pause; a tick that leaves it negative does nothing at all.
class ZRMapCarousel
{
public:
    void zrReset() { FCounter = -1; }
    void zrPause() { FCounter = -10; }

    // One tick: false while the counter stays negative (the view skips the rest of its step).
    bool zrTick() { return ++FCounter >= 0; }

    // After a tick that went on: the place in aCallIds (the icons' CAL_ZRIDs in list order) of
    // the call to show, and it becomes the shown one. With no icons: -1, and the shown id and
    // counter are reset.
    int zrChoose(const QList<qint64> &aCallIds);
    // The place of the shown call without moving on (the first icon when it is gone); -1 and
    // the shown id reset without icons.
    int zrKeep(const QList<qint64> &aCallIds);

    // "n/m" for the shown place (counted from 1) of m icons, "0" without icons.
    static QString zrIndexText(int aIndex, int aCount);

    int zrCounter() const { return FCounter; }
    qint64 zrShownCallId() const { return FShownCallId; }

private:
    int FCounter = -1;
    qint64 FShownCallId = 0;
};
