#include "views/ZRDateRange.h"

#include "common/ZRClock.h"
#include "ui/ZRFormats.h"

#include <QDateEdit>

namespace {

QDateEdit *zrDateEdit(const QString &aName, QWidget *aParent)
{
    auto *vEdit = new QDateEdit(aParent);
    vEdit->setObjectName(aName);
    vEdit->setCalendarPopup(true);
    vEdit->setDisplayFormat(QLatin1String(ZRFormats::cDateFormat));
    return vEdit;
}

} // namespace

ZRDateRange::ZRDateRange(const QString &aName, int aDaysBack, QWidget *aParent)
    : QObject(aParent)
    , FDaysBack(aDaysBack)
    , FFrom(zrDateEdit(QStringLiteral("edt_DateFrom") + aName, aParent))
    , FTo(zrDateEdit(QStringLiteral("edt_DateTo") + aName, aParent))
{
    FTo->setEnabled(false);
    connect(FFrom, &QDateEdit::dateChanged, this, &ZRDateRange::zrChanged);
}

void ZRDateRange::zrStart(int aDaysBefore)
{
    zrKeepOnToday();
    const QSignalBlocker vFrom(FFrom);
    FFrom->setDate(ZRClock::zrNow().date().addDays(-aDaysBefore));
}

void ZRDateRange::zrKeepOnToday()
{
    const QDate vToday = ZRClock::zrNow().date();
    const QSignalBlocker vFrom(FFrom);
    const QSignalBlocker vTo(FTo);
    if (FTo->minimumDate() != vToday || FTo->maximumDate() != vToday)
        FTo->setDateRange(vToday, vToday);
    FTo->setDate(vToday);
    const QDate vFirst = FDaysBack >= 0 ? vToday.addDays(-FDaysBack) : QDate(1752, 9, 14);
    if (FFrom->minimumDate() != vFirst || FFrom->maximumDate() != vToday)
        FFrom->setDateRange(vFirst, vToday);
}

ZRViewStatements::ZRDayRange ZRDateRange::zrRange() const
{
    return ZRViewStatements::ZRDayRange::zrOf(FFrom->date(), FTo->date());
}

ZRViewStatements::ZRDayRange ZRDateRange::zrToday() const
{
    return ZRViewStatements::ZRDayRange::zrOf(qMax(FFrom->date(), FTo->date()), FTo->date());
}
