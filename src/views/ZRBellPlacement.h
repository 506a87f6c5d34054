#pragma once

class ZRDataSet;

// What the icons of the device screen's map need from that screen: its map edit mode (the
// icons act only in mode 3) and its placed-bells rows (BEL_ZRID, MAP_ZRID, MAP_NAME, BEL_LEFT,
// BEL_TOP), whose current row the icons move and edit as cached changes.
class ZRBellPlacement
{
public:
    virtual ~ZRBellPlacement() = default;

    virtual int zrMapEditMode() const = 0;
    virtual ZRDataSet &zrPlacedBells() = 0;
};
