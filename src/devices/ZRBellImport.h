#pragma once

#include "common/ZRStringList.h"

#include <functional>

class ZRDataSet;
class ZRExcel;

// Turns every data row of a loaded sheet into a new or changed bell of the bells data set, read
// by the grid's captions. The rows stay cached edits of the data set until it is saved; a row
// that fails (a required column missing, a key number outside the key list, an unknown type)
// stops the import there, the rows before it staying posted.
class ZRBellImport
{
public:
    using ZRNextId = std::function<qint64()>;
    // Told after every row; false asks the import to stop after it.
    using ZRRowProgress = std::function<bool(int aDone, int aTotal)>;

    // aMapColumns: the grid shows the map columns, so the sheet's map values are taken.
    ZRBellImport(ZRDataSet &aBells, ZRStringList aKeyList, ZRNextId aNextId, bool aMapColumns);

    // The number of rows posted.
    int zrRun(ZRExcel &aExcel, const ZRRowProgress &aProgress = {});

private:
    ZRDataSet &FBells;
    ZRStringList FKeyList;
    ZRNextId FNextId;
    bool FMapColumns;
};
