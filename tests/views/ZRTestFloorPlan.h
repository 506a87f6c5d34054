#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QString>

// A floor plan drawn for the tests and the screenshots: a row of rooms above and below a
// corridor, each room named. Room centres are fractions of the plan, as BEL_LEFT and BEL_TOP.
namespace ZRTestFloorPlan {

QImage zrPlan(const QString &aWard, int aWidth = 1600, int aHeight = 1000);
QByteArray zrPng(const QImage &aImage);
// A PNG that claims aWidth x aHeight grey pixels and holds one row of them: a picture whose
// decoding would take gigabytes, made in a few bytes.
QByteArray zrHugePng(quint32 aWidth, quint32 aHeight);
// Room aRoom (0..9: 0..4 north, 5..9 south) as a relative point, a little off the room's
// middle where a bed stands.
QPointF zrBed(int aRoom);

} // namespace ZRTestFloorPlan
