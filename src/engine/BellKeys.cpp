#include "engine/BellKeys.h"

#include "common/ZRException.h"

#include <QHash>
#include <QStringList>

namespace {

// The 29 key codes a bell can send; each also arrives with +1, +2, +3 for its status bits.
const QStringList cAcceptedKeys = {
    QStringLiteral("14"), QStringLiteral("28"), QStringLiteral("38"), QStringLiteral("48"), QStringLiteral("58"),
    QStringLiteral("68"), QStringLiteral("78"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
    QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("60"), QStringLiteral("70"), QStringLiteral("24"),
    QStringLiteral("34"), QStringLiteral("44"), QStringLiteral("54"), QStringLiteral("64"), QStringLiteral("74"),
    QStringLiteral("84"), QStringLiteral("E4"), QStringLiteral("F4"), QStringLiteral("B4"), QStringLiteral("B8"),
    QStringLiteral("C4"), QStringLiteral("C8"), QStringLiteral("D4"), QStringLiteral("D8"),
};

// Pair-cancel keys: the key number of the call key beside them, and that key's code.
struct ZRPairKey
{
    const char *PairCode;
    const char *StatusKey16;
};
const QHash<QString, ZRPairKey> cPairKeys = {
    {QStringLiteral("24"), {"1", "14"}},  {QStringLiteral("34"), {"3", "28"}},  {QStringLiteral("44"), {"5", "38"}},
    {QStringLiteral("54"), {"7", "48"}},  {QStringLiteral("64"), {"9", "58"}},  {QStringLiteral("74"), {"11", "68"}},
    {QStringLiteral("A4"), {"17", "98"}}, {QStringLiteral("B4"), {"19", "A8"}}, {QStringLiteral("C4"), {"21", "B8"}},
    {QStringLiteral("D4"), {"23", "C8"}},
};

// Keys that cancel more than a pair, and the repeater's status key.
const QHash<QString, QString> cSpecialTypes = {
    {QStringLiteral("F4"), QStringLiteral("5")},
    {QStringLiteral("E4"), QStringLiteral("4")},
    {QStringLiteral("84"), QStringLiteral("3")},
    {QStringLiteral("D8"), QStringLiteral("0")},
};

const QHash<QString, QString> cTypeTexts = {
    {QStringLiteral("0"), QStringLiteral("Repeater")},    {QStringLiteral("1"), QStringLiteral("Call")},
    {QStringLiteral("2"), QStringLiteral("PairCancel")},  {QStringLiteral("3"), QStringLiteral("ManagerCancel")},
    {QStringLiteral("4"), QStringLiteral("GroupCancel")}, {QStringLiteral("5"), QStringLiteral("TotalCancel")},
};

const char *const cKeyList[][2] = {
    {"1", "14"},    {"2", "24"},    {"3", "28"},    {"4", "34"},    {"5", "38"},    {"6", "44"},    {"7", "48"},
    {"8", "54"},    {"9", "58"},    {"10", "64"},   {"11", "68"},   {"12", "74"},   {"13", "78"},   {"14", "84"},
    {"15", "E4"},   {"16", "F4"},   {"17", "98"},   {"18", "A4"},   {"19", "A8"},   {"20", "B4"},   {"21", "B8"},
    {"22", "C4"},   {"23", "C8"},   {"24", "D4"},   {"25", "D8"},   {"1-1", "10"},  {"2-1", "2C"},  {"3-1", "20"},
    {"4-1", "3C"},  {"5-1", "30"},  {"6-1", "4C"},  {"7-1", "40"},  {"8-1", "5C"},  {"9-1", "50"},  {"10-1", "6C"},
    {"11-1", "60"}, {"12-1", "7C"}, {"13-1", "70"}, {"14-1", "8C"}, {"15-1", "E0"}, {"16-1", "F0"},
};

} // namespace

QString func_ReviseBellKey16(const QString &aBellKey16, QString &aNoPower, QString &aLowBattery)
{
    bool vOk = false;
    const int vRaw = aBellKey16.size() == 2 ? aBellKey16.toInt(&vOk, 16) : -1;
    if (vOk) {
        const QString vKey16 = QStringLiteral("%1").arg(vRaw & ~0x03, 2, 16, QLatin1Char('0')).toUpper();
        if (cAcceptedKeys.contains(vKey16)) {
            if (vRaw & 0x01)
                aNoPower = QStringLiteral("1");
            if (vRaw & 0x02)
                aLowBattery = QStringLiteral("1");
            return vKey16;
        }
    }
    throw ZRError(QStringLiteral("error3344: unknown bell key 16"));
}

QString func_GetPairCode(const QString &aBellKey16)
{
    if (cSpecialTypes.contains(aBellKey16))
        return QString();
    const auto vPair = cPairKeys.constFind(aBellKey16);
    if (vPair != cPairKeys.constEnd())
        return QString::fromLatin1(vPair->PairCode);
    return aBellKey16;
}

QString func_GetDeviceStatus(const QString &aDeviceType, const QString &aNoPower, const QString &aLowBattery)
{
    QStringList vWords;
    if (aNoPower == QLatin1String("1"))
        vWords << (aDeviceType == QLatin1String("0") ? QStringLiteral("NoPower") : QStringLiteral("LineBreak"));
    if (aLowBattery == QLatin1String("1"))
        vWords << QStringLiteral("LowBattery");
    return vWords.join(QLatin1Char(','));
}

ZRLearnedKey func_GetLearnedKey(const QString &aBellKey16, const QString &aBelKey)
{
    const QString vCanceled = QStringLiteral("canceled.wav");
    ZRLearnedKey vKey;
    const auto vPair = cPairKeys.constFind(aBellKey16);
    if (vPair != cPairKeys.constEnd()) {
        vKey.BEL_TYPE = QStringLiteral("2");
        vKey.BEL_PAIRCODE = QString::fromLatin1(vPair->PairCode);
        vKey.BEL_SOUND = vCanceled;
    } else if (cSpecialTypes.contains(aBellKey16)) {
        vKey.BEL_TYPE = cSpecialTypes.value(aBellKey16);
        if (vKey.BEL_TYPE != QLatin1String("0"))
            vKey.BEL_SOUND = vCanceled;
    } else {
        vKey.BEL_TYPE = QStringLiteral("1");
        vKey.BEL_PAIRCODE = aBelKey;
        vKey.BEL_SOUND = QStringLiteral("call.wav");
    }
    vKey.BEL_TYPESTR = cTypeTexts.value(vKey.BEL_TYPE);
    return vKey;
}

std::optional<ZRStatusKey> func_GetStatusKey(const QString &aBellKey16)
{
    const auto vSpecial = cSpecialTypes.constFind(aBellKey16);
    if (vSpecial != cSpecialTypes.constEnd())
        return ZRStatusKey{*vSpecial, aBellKey16};
    const auto vPair = cPairKeys.constFind(aBellKey16);
    if (vPair != cPairKeys.constEnd())
        return ZRStatusKey{QStringLiteral("2"), QString::fromLatin1(vPair->StatusKey16)};
    return std::nullopt;
}

ZRStringList zrBuildKeyList()
{
    ZRStringList vList(ZRDuplicates::dupIgnore);
    for (const auto &vEntry : cKeyList)
        vList.zrAdd(QString::fromLatin1(vEntry[0]), QString::fromLatin1(vEntry[1]));
    return vList;
}
