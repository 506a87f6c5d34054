#pragma once

#include "engine/calls/ZRCallRow.h"
#include "store/ZRField.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// The calls a view shows, in the view's order: the rows of its on-screen statement (the bell's
// T_BELL columns and the call's CAL_ columns). Reading never moves anything on screen.
//
//   for (const ZRCallRow &vCall : aView.zrCallsOnScreen())
//       if (ZRCallStatus::zrIsOpen(vCall.CAL_STATUS)) ...
class ZRCallList
{
public:
    ZRCallList() = default;
    explicit ZRCallList(ZRResultSet aRows);

    int zrCount() const { return int(FCalls.size()); }
    // aRow must be a row of the list.
    const ZRCallRow &zrCall(int aRow) const { return FCalls.at(aRow); }
    const QList<ZRCallRow> &zrCalls() const { return FCalls; }
    QList<ZRCallRow>::const_iterator begin() const { return FCalls.cbegin(); }
    QList<ZRCallRow>::const_iterator end() const { return FCalls.cend(); }
    // The first row of a bell key in the view's order, whatever its status; -1 when none.
    int zrIndexOf(const QString &aBellChip, const QString &aBellKey16) const;

    // Replaces the calls aCAL_ZRIDs by those of aChanged (a call missing there has left the
    // screen), each put at its place in the order aBefore gives, this list being in that order;
    // on a tie a changed call goes after the kept ones. In place: the work grows with the
    // changed calls, not with the list (but for moving the rows behind them).
    void zrReplace(const ZRCallList &aChanged, const QList<qint64> &aCAL_ZRIDs,
                   const std::function<bool(const ZRCallRow &, const ZRCallRow &)> &aBefore);

    // A column by its name, for the few the typed row does not carry.
    QVariant zrValue(int aRow, const QString &aField) const;
    // The value as text without surrounding blanks ('' for NULL).
    QString zrText(int aRow, const QString &aField) const;
    qint64 zrCAL_ZRID(int aRow) const;
    // The rows as read, for grids over the list.
    const ZRResultSet &zrRows() const { return FRows; }

private:
    ZRResultSet FRows;
    QList<ZRCallRow> FCalls;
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
