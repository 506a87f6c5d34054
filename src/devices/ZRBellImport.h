#pragma once

#include "common/ZRStringList.h"
#include "sheet/ZRExcel.h"

#include <QHash>

#include <functional>

class ZRDataSet;

// Turns every data row of a loaded sheet into a new or changed bell of the bells data set, read
// by the grid's captions as this station shows them or in English. The rows stay cached edits
// of the data set until it is saved. Every cell is checked against its column first: a required
// column missing, a cell that does not fit (a chip id that is not six hexadecimal digits, a
// position outside 0..1, a key number outside the key list, an unknown type) or the same bell
// on two rows stops the import before any row is touched, the message naming the cell or rows.
class ZRBellImport
{
public:
    using ZRNextId = std::function<qint64()>;
    // Told after every row; false asks the import to stop after it.
    using ZRRowProgress = std::function<bool(int aDone, int aTotal)>;

    // aMapColumns: the grid shows the map columns, so the sheet's map values are taken.
    // aShownCaptions: field -> the caption the grid shows (translated); missing ones are English.
    ZRBellImport(ZRDataSet &aBells, ZRStringList aKeyList, ZRNextId aNextId, bool aMapColumns,
                 QHash<QString, QString> aShownCaptions = {});

    // The number of rows posted.
    int zrRun(ZRExcel &aExcel, const ZRRowProgress &aProgress = {});

private:
    QString zrCaption(const char *aField) const;
    std::optional<ZRExcelColumn> zrFind(const ZRExcel &aExcel, const char *aField, bool aRequired) const;

    ZRDataSet &FBells;
    ZRStringList FKeyList;
    ZRNextId FNextId;
    bool FMapColumns;
    QHash<QString, QString> FShownCaptions;
};
