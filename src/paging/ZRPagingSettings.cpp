#include "paging/ZRPagingSettings.h"

#include "common/ZRException.h"

#include <algorithm>

const QList<ZRPagingStep> &ZRPagingSettings::zrLadderFor(const QString &aSection) const
{
    const auto vFound = FSectionEscalation.constFind(aSection);
    return vFound != FSectionEscalation.cend() ? *vFound : FEscalation;
}

static ZRException zrBadValue(const QString &aSetting, const QString &aValue, const QString &aWhy)
{
    return ZRException(QStringLiteral("%1 \"%2\": %3").arg(aSetting, aValue, aWhy));
}

static bool zrAllDigits(const QString &aText)
{
    return !aText.isEmpty() && std::all_of(aText.begin(), aText.end(), [](QChar aChar) {
        return aChar >= QLatin1Char('0') && aChar <= QLatin1Char('9');
    });
}

QList<ZRPagingStep> ZRPagingSettings::zrParseEscalation(const QString &aSetting, const QString &aValue)
{
    QList<ZRPagingStep> vSteps;
    if (aValue.trimmed().isEmpty())
        return vSteps;
    for (const QString &vPart : aValue.split(QLatin1Char(','))) {
        const QStringList vPair = vPart.trimmed().split(QLatin1Char(':'));
        if (vPair.size() != 2)
            throw zrBadValue(aSetting, aValue, QStringLiteral("a step is not \"seconds:address\": \"%1\"").arg(vPart));
        const QString vSeconds = vPair.at(0).trimmed();
        const QString vAddress = vPair.at(1).trimmed();
        if (!zrAllDigits(vSeconds) || vSeconds.size() > 6)
            throw zrBadValue(aSetting, aValue, QStringLiteral("\"%1\" is not a number of seconds").arg(vSeconds));
        if (!zrAllDigits(vAddress) || vAddress.size() > 16)
            throw zrBadValue(aSetting, aValue, QStringLiteral("\"%1\" is not a call address").arg(vAddress));
        vSteps.append({vSeconds.toInt(), vAddress});
    }
    std::stable_sort(vSteps.begin(), vSteps.end(),
                     [](const ZRPagingStep &a, const ZRPagingStep &b) { return a.FSeconds < b.FSeconds; });
    for (qsizetype i = 1; i < vSteps.size(); ++i)
        if (vSteps.at(i).FSeconds == vSteps.at(i - 1).FSeconds)
            throw zrBadValue(aSetting, aValue, QStringLiteral("two steps at %1 seconds").arg(vSteps.at(i).FSeconds));
    return vSteps;
}

bool ZRPagingSettings::zrParseFraming(const QString &aValue)
{
    const QString vValue = aValue.trimmed().toUpper();
    if (vValue == QLatin1String("8N1"))
        return false;
    if (vValue == QLatin1String("7E1"))
        return true;
    throw zrBadValue(QStringLiteral("PagingFraming"), aValue, QStringLiteral("expected \"8N1\" or \"7E1\""));
}

char ZRPagingSettings::zrParseAddress(const QString &aSetting, const QString &aValue)
{
    const QString vValue = aValue.trimmed();
    if (vValue.size() != 1 || vValue.at(0) < QLatin1Char('1') || vValue.at(0) > QLatin1Char('9'))
        throw zrBadValue(aSetting, aValue, QStringLiteral("expected one digit 1 to 9"));
    return vValue.at(0).toLatin1();
}

int ZRPagingSettings::zrParseNumber(const QString &aSetting, const QString &aValue, int aMin, int aMax)
{
    const QString vValue = aValue.trimmed();
    bool vOk = false;
    const int vNumber = vValue.toInt(&vOk);
    if (!zrAllDigits(vValue) || !vOk || vNumber < aMin || vNumber > aMax)
        throw zrBadValue(aSetting, aValue, QStringLiteral("expected a number from %1 to %2").arg(aMin).arg(aMax));
    return vNumber;
}

bool ZRPagingSettings::zrParseSwitch(const QString &aSetting, const QString &aValue)
{
    const QString vValue = aValue.trimmed();
    if (vValue == QLatin1String("1"))
        return true;
    if (vValue == QLatin1String("0"))
        return false;
    throw zrBadValue(aSetting, aValue, QStringLiteral("expected \"0\" or \"1\""));
}
