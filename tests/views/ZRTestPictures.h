#pragma once

#include <QString>

class ZRTestStation;

// The shipped bell pictures (image/call.gif, image/cancel.gif) copied into the test station's
// image/ folder, replacing what is there; false when a copy failed.
bool zrShipBellPictures(const ZRTestStation &aStation);
// The same into the station folder aStationPath (a screenshot scene's).
bool zrShipBellPictures(const QString &aStationPath);
