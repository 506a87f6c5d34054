#pragma once

class ZRTestStation;

// The shipped bell pictures (image/call.gif, image/cancel.gif) copied into the test station's
// image/ folder, replacing what is there; false when a copy failed.
bool zrShipBellPictures(const ZRTestStation &aStation);
