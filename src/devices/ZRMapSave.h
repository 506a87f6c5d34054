#pragma once

#include <QStringList>

class ZRConnection;
class ZRDataSet;

// The Save of the map tab, in one transaction of aConnection: the bells of every deleted map go
// to map 0 at 0,0 (audited), then the cached maps and the cached bell places are written, and
// the commit raises "T_MAP_AIUD". On any failure every level is rolled back, both data sets keep
// their edits, and the error is raised again, saying in words when a map name is taken already
// (naming it) or a map was deleted by another station meanwhile.
namespace ZRMapSave {

void zrSave(ZRConnection &aConnection, ZRDataSet &aMaps, ZRDataSet &aBells);

// The bells whose place this station changed and another station changed too since they were
// read (their map or position in the table is no longer what was read), by their display.
QStringList zrChangedElsewhere(ZRConnection &aConnection, const ZRDataSet &aBells);

} // namespace ZRMapSave
