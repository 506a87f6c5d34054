#pragma once

#include "views/ZRViewStatements.h"

#include <QDate>
#include <QObject>

class QDateEdit;
class QWidget;

// The date range of a panel of a monitoring view: a first day the person picks and a last day
// that is always today, kept so across midnight; with aDaysBack >= 0 the first day is at most that
// many days before today.
class ZRDateRange : public QObject
{
    Q_OBJECT

public:
    // The editors are named edt_DateFrom<aName> and edt_DateTo<aName>; the caller lays them out.
    ZRDateRange(const QString &aName, int aDaysBack, QWidget *aParent);

    QDateEdit *zrFromEdit() const { return FFrom; }
    QDateEdit *zrToEdit() const { return FTo; }
    // From aDaysBefore days before today to today, without a change signal.
    void zrStart(int aDaysBefore);
    // Today moved on (or a clock was set back): the limits and the last day follow, without a
    // change signal.
    void zrKeepOnToday();
    ZRViewStatements::ZRDayRange zrRange() const;
    // From the first second of today, within the range.
    ZRViewStatements::ZRDayRange zrToday() const;

signals:
    // The person picked another first day.
    void zrChanged();

private:
    const int FDaysBack;
    QDateEdit *FFrom = nullptr;
    QDateEdit *FTo = nullptr;
};
