#include "sheet/ZRSheetShown.h"

#include "sheet/ZRSheet.h"

#include <QRegularExpression>

#include <cmath>

namespace {

quint64 zrCellKey(int aRow, int aColumn)
{
    return (quint64(quint32(aRow)) << 32) | quint32(aColumn);
}

QRegularExpression zrNumberPattern(QChar aDecimal, QChar aGroup)
{
    const QString vD = QRegularExpression::escape(QString(aDecimal));
    const QString vG = QRegularExpression::escape(QString(aGroup));
    return QRegularExpression(
        QStringLiteral("^[+-]?((\\d{1,3}(%1\\d{3})+|\\d+)(%2\\d*)?|%2\\d+)([eE][+-]?\\d+)?$").arg(vG, vD));
}

std::optional<double> zrParseIn(const QString &aText, QChar aDecimal)
{
    const QChar vGroup = aDecimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    // Made once: a sheet of many rows reads a number from every cell of its number columns.
    static const QRegularExpression vPoint = zrNumberPattern(QLatin1Char('.'), QLatin1Char(','));
    static const QRegularExpression vComma = zrNumberPattern(QLatin1Char(','), QLatin1Char('.'));
    const QRegularExpression &vNumber = aDecimal == QLatin1Char(',') ? vComma : vPoint;
    if (!vNumber.match(aText).hasMatch())
        return std::nullopt;
    QString vPlain = aText;
    vPlain.remove(vGroup);
    vPlain.replace(aDecimal, QLatin1Char('.'));
    bool vOk = false;
    const double vValue = vPlain.toDouble(&vOk);
    return vOk && std::isfinite(vValue) ? std::optional<double>(vValue) : std::nullopt;
}

} // namespace

QString ZRSheet::zrShownText(int aRow, int aColumn) const
{
    const auto vIt = FShown.constFind(zrCellKey(aRow, aColumn));
    return vIt != FShown.constEnd() ? *vIt : zrText(aRow, aColumn);
}

void ZRSheet::zrSetShownText(int aRow, int aColumn, const QString &aText)
{
    if (aText == zrText(aRow, aColumn))
        FShown.remove(zrCellKey(aRow, aColumn));
    else
        FShown.insert(zrCellKey(aRow, aColumn), aText);
}

namespace ZRSheetShown {

std::optional<QString> zrFormatNumber(double aValue, const QString &aFormatCode)
{
    if (!std::isfinite(aValue))
        return std::nullopt;
    // The first section holds the positive numbers, the second (when there is one) the
    // negative ones without their sign.
    const QStringList vSections = aFormatCode.split(QLatin1Char(';'));
    const bool vNegativeSection = aValue < 0 && vSections.size() > 1;
    QString vCode = vNegativeSection ? vSections.at(1) : vSections.at(0);
    static const QRegularExpression vTags(QStringLiteral("\\[[^\\]]*\\]")); // colours, locales
    vCode.remove(vTags);
    static const QRegularExpression vDigits(QStringLiteral("^([0#?,]*)(\\.([0#?]*))?$"));
    const QRegularExpressionMatch vMatch = vDigits.match(vCode.trimmed());
    if (!vMatch.hasMatch() || vCode.trimmed().isEmpty())
        return std::nullopt;
    const QString vInteger = vMatch.captured(1);
    const QString vFraction = vMatch.captured(3);
    const int vMinDigits = int(vInteger.count(QLatin1Char('0')));
    const int vDecimals = int(vFraction.size());
    const int vMinDecimals = int(vFraction.count(QLatin1Char('0')));
    const bool vGrouped = vInteger.contains(QLatin1Char(','));

    QString vText = QString::number(std::abs(aValue), 'f', vDecimals);
    QString vWhole = vText.section(QLatin1Char('.'), 0, 0);
    QString vPart = vDecimals > 0 ? vText.section(QLatin1Char('.'), 1, 1) : QString();
    while (vPart.size() > vMinDecimals && vPart.endsWith(QLatin1Char('0')))
        vPart.chop(1);
    if (vWhole == QLatin1String("0") && vMinDigits == 0)
        vWhole.clear();
    if (vWhole.size() < vMinDigits)
        vWhole = QString(vMinDigits - vWhole.size(), QLatin1Char('0')) + vWhole;
    if (vGrouped) {
        for (qsizetype i = vWhole.size() - 3; i > 0; i -= 3)
            vWhole.insert(i, QLatin1Char(','));
    }
    QString vShown = vWhole;
    if (!vPart.isEmpty())
        vShown += QLatin1Char('.') + vPart;
    if (vShown.isEmpty())
        vShown = QStringLiteral("0");
    static const QRegularExpression vNonZero(QStringLiteral("[1-9]"));
    if (aValue < 0 && !vNegativeSection && vShown.contains(vNonZero))
        vShown.prepend(QLatin1Char('-'));
    return vShown;
}

std::optional<double> zrParseNumber(const QString &aText, QChar aDecimalSeparator)
{
    QString vText = aText.trimmed();
    for (const QChar vBlank : {QChar(QLatin1Char(' ')), QChar(0x00A0), QChar(0x202F), QChar(0x2009)})
        vText.remove(vBlank);
    if (vText.isEmpty())
        return std::nullopt;
    const QChar vOther = aDecimalSeparator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    if (const auto vValue = zrParseIn(vText, aDecimalSeparator))
        return vValue;
    return zrParseIn(vText, vOther);
}

} // namespace ZRSheetShown
