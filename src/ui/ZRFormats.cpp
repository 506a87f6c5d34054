#include "ui/ZRFormats.h"

#include <QDateTimeEdit>

#include <cmath>

namespace ZRFormats {

namespace {
QLocale zrMakeLocale()
{
    // English (United States) is the locale whose separators are "." and ","; dates never go
    // through it.
    QLocale vLocale(QLocale::English, QLocale::UnitedStates);
    vLocale.setNumberOptions(QLocale::OmitGroupSeparator);
    return vLocale;
}
} // namespace

void zrInstall()
{
    QLocale::setDefault(zrMakeLocale());
}

QLocale zrLocale()
{
    static const QLocale vLocale = zrMakeLocale();
    return vLocale;
}

QString zrDateText(const QDate &aDate)
{
    return aDate.toString(QLatin1String(cDateFormat));
}

QString zrTimeText(const QTime &aTime)
{
    return aTime.toString(QLatin1String(cTimeFormat));
}

QString zrDateTimeText(const QDateTime &aDateTime)
{
    return aDateTime.toString(QLatin1String(cDateTimeFormat));
}

QString zrFloatText(double aValue, int aDecimals)
{
    if (aDecimals >= 0)
        return zrLocale().toString(aValue, 'f', aDecimals);
    return zrLocale().toString(aValue, 'g', QLocale::FloatingPointShortest);
}

std::optional<QDate> zrToDate(const QString &aText)
{
    const QDate vDate = QDate::fromString(aText.trimmed(), QLatin1String(cDateFormat));
    return vDate.isValid() ? std::optional<QDate>(vDate) : std::nullopt;
}

std::optional<QTime> zrToTime(const QString &aText)
{
    const QTime vTime = QTime::fromString(aText.trimmed(), QLatin1String(cTimeFormat));
    return vTime.isValid() ? std::optional<QTime>(vTime) : std::nullopt;
}

std::optional<QDateTime> zrToDateTime(const QString &aText)
{
    const QDateTime vTime = QDateTime::fromString(aText.trimmed(), QLatin1String(cDateTimeFormat));
    return vTime.isValid() ? std::optional<QDateTime>(vTime) : std::nullopt;
}

std::optional<double> zrToFloat(const QString &aText)
{
    const QString vText = aText.trimmed();
    if (vText.isEmpty())
        return std::nullopt;
    bool vOk = false;
    const double vValue = zrLocale().toDouble(vText, &vOk);
    if (!vOk || !std::isfinite(vValue))
        return std::nullopt;
    return vValue;
}

std::optional<qint64> zrToInteger(const QString &aText)
{
    bool vOk = false;
    const qint64 vValue = zrLocale().toLongLong(aText.trimmed(), &vOk);
    return vOk ? std::optional<qint64>(vValue) : std::nullopt;
}

QString zrDisplayText(const QVariant &aValue)
{
    switch (aValue.typeId()) {
    case QMetaType::QDate:
        return zrDateText(aValue.toDate());
    case QMetaType::QTime:
        return zrTimeText(aValue.toTime());
    case QMetaType::QDateTime:
        return zrDateTimeText(aValue.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float:
        return zrFloatText(aValue.toDouble());
    default:
        return aValue.toString();
    }
}

QString zrShownText(QString aText)
{
    return aText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void zrApply(QDateTimeEdit *aEdit)
{
    // A format a screen chose stays; only the locale's own short and long formats are replaced.
    const QString vFormat = aEdit->displayFormat();
    bool vLocaleFormat = vFormat.isEmpty();
    for (const QLocale &vLocale : {aEdit->locale(), QLocale(), QLocale::system()}) {
        for (const QLocale::FormatType vType : {QLocale::ShortFormat, QLocale::LongFormat}) {
            vLocaleFormat = vLocaleFormat || vFormat == vLocale.dateFormat(vType) ||
                            vFormat == vLocale.timeFormat(vType) || vFormat == vLocale.dateTimeFormat(vType);
        }
    }
    if (!vLocaleFormat)
        return;
    const bool vDate = aEdit->displayedSections() & QDateTimeEdit::DateSections_Mask;
    const bool vTime = aEdit->displayedSections() & QDateTimeEdit::TimeSections_Mask;
    if (vDate && vTime)
        aEdit->setDisplayFormat(QLatin1String(cDateTimeFormat));
    else if (vTime)
        aEdit->setDisplayFormat(QLatin1String(cTimeFormat));
    else
        aEdit->setDisplayFormat(QLatin1String(cDateFormat));
}

} // namespace ZRFormats
