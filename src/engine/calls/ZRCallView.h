#pragma once

#include "store/ZRField.h"

#include <QString>
#include <QVariant>

// The calls a view shows, in the view's order: the rows of its on-screen statement (the bell's
// T_BELL columns and the call's CAL_ columns). Reading never moves anything on screen.
class ZRCallList
{
public:
    ZRCallList() = default;
    explicit ZRCallList(ZRResultSet aRows);

    int zrCount() const { return int(FRows.Rows.size()); }
    QVariant zrValue(int aRow, const QString &aField) const;
    // The value as text without surrounding blanks ('' for NULL).
    QString zrText(int aRow, const QString &aField) const;
    qint64 zrCAL_ZRID(int aRow) const;
    const ZRResultSet &zrRows() const { return FRows; }

private:
    ZRResultSet FRows;
};

// What the call engine may know of the monitoring view in use: whether it is shown, and which
// calls it has on screen. The stack view, the map view and the headless view implement it; the
// engine never reaches further into a window. No view set means the view does not exist.
class ZRCallView
{
public:
    virtual ~ZRCallView() = default;

    virtual bool zrIsShown() const = 0;
    virtual ZRCallList zrCallsOnScreen() const = 0;
};
