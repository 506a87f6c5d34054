#include "settings/ZRSettingDescriptor.h"

#include "common/ZRException.h"
#include "common/ZRStationFolder.h"

#include <algorithm>

namespace {
const QLatin1String cEtc("Etc");
const QLatin1String cAppearance("Appearance");
const QLatin1String cInstallation("Installation");

const std::vector<ZRSettingDescriptor> &catalogue()
{
#define ZR_SETTING_DESCRIPTOR(aPrefix, aName, aKind, aPlace, aDefault, aRule, aEffect, aLoad)                          \
    ZRSettingDescriptor{                                                                                               \
        ZRSettingId::aPrefix##_##aName, QLatin1String(#aPrefix "_" #aName),                                            \
        ZRSettingKind::aKind,           ZRSettingPlace::aPlace,                                                        \
        ZRSettingRule::aRule,           ZRSettingEffect::aEffect,                                                      \
        ZRSettingLoad::aLoad,           [] { return zrSettingVariant(ZRSettingValue_##aPrefix(aDefault)); }},
    static const std::vector<ZRSettingDescriptor> vCatalogue{ZR_SETTINGS_TABLE(ZR_SETTING_DESCRIPTOR)};
#undef ZR_SETTING_DESCRIPTOR
    return vCatalogue;
}
} // namespace

ZRSettingPlace ZRSettingPlace::zrEtc(const char *aKey)
{
    return {ZRSettingStore::zrConfigFile, cEtc, QLatin1String(aKey)};
}

ZRSettingPlace ZRSettingPlace::zrAppearance(const char *aKey)
{
    return {ZRSettingStore::zrConfigFile, cAppearance, QLatin1String(aKey)};
}

ZRSettingPlace ZRSettingPlace::zrInstallation(const char *aKey)
{
    return {ZRSettingStore::zrInstallationFile, cInstallation, QLatin1String(aKey)};
}

ZRSettingPlace ZRSettingPlace::zrUserValue(const char *aKey)
{
    return {ZRSettingStore::zrUserStore, QLatin1String(), QLatin1String(aKey)};
}

ZRSettingPlace ZRSettingPlace::zrDatabaseColumn(const char *aKey)
{
    return {ZRSettingStore::zrDatabase, QLatin1String(), QLatin1String(aKey)};
}

ZRSettingPlace ZRSettingPlace::zrNotStored()
{
    return {};
}

ZRSettingRule ZRSettingRule::zrRange(double aMin, double aMax)
{
    ZRSettingRule vRule;
    vRule.Min = aMin;
    vRule.Max = aMax;
    return vRule;
}

ZRSettingRule ZRSettingRule::zrOffOrRange(double aMin, double aMax)
{
    ZRSettingRule vRule = zrRange(aMin, aMax);
    vRule.OffAllowed = true;
    return vRule;
}

ZRSettingRule ZRSettingRule::zrChoices(const char *aName, const char *aFirst, const char *aSecond)
{
    ZRSettingRule vRule;
    vRule.ChoiceName = QString::fromLatin1(aName);
    vRule.Choices = {QString::fromLatin1(aFirst), QString::fromLatin1(aSecond)};
    return vRule;
}

ZRSettingRule ZRSettingRule::zrCutTo(int aLength)
{
    ZRSettingRule vRule;
    vRule.MaxLength = aLength;
    return vRule;
}

ZRSettingRule ZRSettingRule::zrEmptyIsDefault()
{
    ZRSettingRule vRule;
    vRule.EmptyIsDefault = true;
    return vRule;
}

ZRSettingRule ZRSettingRule::zrAlways() const
{
    ZRSettingRule vRule = *this;
    vRule.Always = true;
    return vRule;
}

std::span<const ZRSettingDescriptor> zrSettingsCatalogue()
{
    return catalogue();
}

const ZRSettingDescriptor &zrSettingDescriptor(ZRSettingId aId)
{
    return catalogue().at(std::size_t(aId));
}

const ZRSettingDescriptor &zrSettingDescriptor(QStringView aName)
{
    const auto &vCatalogue = catalogue();
    const auto vFound = std::find_if(vCatalogue.begin(), vCatalogue.end(),
                                     [&](const ZRSettingDescriptor &aSetting) { return aSetting.Name == aName; });
    if (vFound == vCatalogue.end())
        throw ZRException(QStringLiteral("Undefined setting: ") + aName.toString());
    return *vFound;
}
