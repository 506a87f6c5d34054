#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

class QDateTimeEdit;

// The one place that decides how the windows show and read dates, times and numbers: dates
// "yyyy-mm-dd", times "hh:mm:ss", decimal separator ".", thousands separator ",", whatever the
// user's locale says. Windows and grid delegates format through here, never through the
// system locale.
//
//   ZRFormats::zrInstall();                         // once, at start-up
//   lbl_Clock->setText(ZRFormats::zrTimeText(QTime::currentTime()));
//   if (auto vDay = ZRFormats::zrToDate(edt_Day->text())) ...
namespace ZRFormats {

inline constexpr const char *cDateFormat = "yyyy-MM-dd";
inline constexpr const char *cTimeFormat = "hh:mm:ss";
inline constexpr const char *cDateTimeFormat = "yyyy-MM-dd hh:mm:ss";

// Makes the process locale read and write numbers with "." and "," (spin boxes, validators),
// and keeps it so when the system's regional settings change later.
void zrInstall();
// The locale the windows use for numbers.
QLocale zrLocale();

QString zrDateText(const QDate &aDate);
QString zrTimeText(const QTime &aTime);
QString zrDateTimeText(const QDateTime &aDateTime);
// Decimal "." and no thousands separator, the fewest digits that read back exactly;
// aDecimals >= 0 gives exactly that many decimals.
QString zrFloatText(double aValue, int aDecimals = -1);

// Strict readers: leading and trailing blanks are allowed, nothing else.
std::optional<QDate> zrToDate(const QString &aText);
std::optional<QTime> zrToTime(const QString &aText);
std::optional<QDateTime> zrToDateTime(const QString &aText);
// "1234.5", "-3", "1,234.5"; a "," as the decimal separator is refused.
std::optional<double> zrToFloat(const QString &aText);
std::optional<qint64> zrToInteger(const QString &aText);

// A cell value as the grids show it: dates, times and floats in the formats above.
QString zrDisplayText(const QVariant &aValue);

// The system's texts break lines with a carriage return alone; widgets want a line feed.
QString zrShownText(QString aText);

// Gives a date, time or date-time editor the process format, unless a screen set one of its own.
void zrApply(QDateTimeEdit *aEdit);

} // namespace ZRFormats
