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

ZRPagingSettings ZRPagingSettings::zrFromValues(const QList<std::pair<QString, QString>> &aValues)
{
    static const QString cSectionPrefix = QStringLiteral("PagingEscalation_");
    ZRPagingSettings vSettings;
    vSettings.FEscalation =
        zrParseEscalation(QStringLiteral("PagingEscalation"), QStringLiteral("0:101,60:102,180:199"));
    for (const auto &[vIdent, vValue] : aValues) {
        const auto vIs = [&vIdent](const char *aName) {
            return vIdent.compare(QLatin1String(aName), Qt::CaseInsensitive) == 0;
        };
        if (vIs("PagingPortName"))
            vSettings.FPortName = vValue.trimmed();
        else if (vIs("PagingBaudRate"))
            vSettings.FBaudRate = zrParseNumber(vIdent, vValue, 300, 115200);
        else if (vIs("PagingFraming"))
            vSettings.FSevenBit = zrParseFraming(vValue);
        else if (vIs("PagingControlStation"))
            vSettings.FControlStation = zrParseSwitch(vIdent, vValue);
        else if (vIs("PagingStationAddress"))
            vSettings.FStationAddress = zrParseAddress(vIdent, vValue);
        else if (vIs("PagingSystemAddress"))
            vSettings.FSystemAddress = zrParseAddress(vIdent, vValue);
        else if (vIs("PagingEscalation"))
            vSettings.FEscalation = zrParseEscalation(vIdent, vValue);
        else if (vIs("PagingTextLength"))
            vSettings.FTextLength = zrParseNumber(vIdent, vValue, 1, 160);
        else if (vIdent.startsWith(cSectionPrefix, Qt::CaseInsensitive) && vIdent.size() > cSectionPrefix.size())
            vSettings.FSectionEscalation.insert(vIdent.mid(cSectionPrefix.size()), zrParseEscalation(vIdent, vValue));
    }
    if (vSettings.FStationAddress == vSettings.FSystemAddress)
        throw ZRException(QStringLiteral("PagingStationAddress and PagingSystemAddress are both \"%1\"")
                              .arg(QChar::fromLatin1(vSettings.FStationAddress)));
    return vSettings;
}
