#pragma once

#include "settings/ZRLogo.h"
#include "settings/ZRSettingsTable.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <limits>
#include <span>

// One value per row of the catalogue, in its order: GS_Title, GI_ComPortNumber, ...
enum class ZRSettingId : int {
#define ZR_SETTING_ID(aPrefix, aName, ...) aPrefix##_##aName,
    ZR_SETTINGS_TABLE(ZR_SETTING_ID)
#undef ZR_SETTING_ID
};

// The type of each prefix.
using ZRSettingValue_GS = QString;
using ZRSettingValue_GI = qint32;
using ZRSettingValue_GB = bool;
using ZRSettingValue_GD = double;
using ZRSettingValue_GO = ZRLogo;

// A value as the descriptors and the generic reader hand it out; a picture as its bytes.
inline QVariant zrSettingVariant(const QString &aValue)
{
    return aValue;
}
inline QVariant zrSettingVariant(qint32 aValue)
{
    return aValue;
}
inline QVariant zrSettingVariant(bool aValue)
{
    return aValue;
}
inline QVariant zrSettingVariant(double aValue)
{
    return aValue;
}
inline QVariant zrSettingVariant(const ZRLogo &aValue)
{
    return aValue.Bytes;
}

// How a value is edited. Texts, colours and "1"/"0" switches are GS_ texts.
enum class ZRSettingKind { zrText, zrColour, zrSwitch, zrInteger, zrBoolean, zrFloat, zrPicture };

enum class ZRSettingStore {
    zrConfigFile,       // data/CONFIG.ini, Section and Key
    zrInstallationFile, // data/INSTALLATION.ini, Section and Key
    zrUserStore,        // the per-user store under ZRREG::cVDNRegPath, value Key
    zrDatabase,         // column Key of the ZR_CONFIG row
    zrMemory            // not stored
};

// What a change sets off besides writing; each has the signal of ZRSettings named beside it.
enum class ZRSettingEffect {
    zrNone,
    zrLayout,             // zrMonitoringViewLayout
    zrVisibleLog,         // zrVisibleLogChanged
    zrVisibleMemo,        // zrVisibleMemoChanged
    zrVisibleChart,       // zrVisibleChartChanged
    zrCallingType,        // zrCallingTypeChanged, then zrMonitoringViewLayout
    zrDataBackupInterval, // zrDataBackupIntervalChanged
    zrAutoStart,          // no signal: the autostart entry is switched
    zrBellImageSize,      // zrBellImageSizeChanged
    zrVisibleBellManager, // zrVisibleBellManagerChanged
    zrVisibleBellType,    // zrVisibleBellTypeChanged
    zrUseMapView          // zrUseMapViewChanged
};

enum class ZRSettingLoad {
    zrAtStart,          // LoadSettings reads it, in catalogue order
    zrAtStartUnread,    // LoadSettings sets the default without reading
    zrBeforeConnection, // zrLoadDataBaseServerIP
    zrAfterAccount,     // zrLoadUserSettings
    zrNever             // the default from construction on
};

struct ZRSettingPlace
{
    ZRSettingStore Store = ZRSettingStore::zrMemory;
    QLatin1String Section;
    QLatin1String Key;

    static ZRSettingPlace zrEtc(const char *aKey);
    static ZRSettingPlace zrAppearance(const char *aKey);
    // Section Installation of INSTALLATION.ini: what belongs to the installation, not the desk.
    static ZRSettingPlace zrInstallation(const char *aKey);
    static ZRSettingPlace zrUserValue(const char *aKey);
    static ZRSettingPlace zrDatabaseColumn(const char *aKey);
    static ZRSettingPlace zrNotStored();
};

// What a setter does to a value before it stores it.
struct ZRSettingRule
{
    // Numbers are clamped to Min..Max. With OffAllowed, 0 and below pass unchanged and only
    // values between 0 and Min become Min.
    double Min = std::numeric_limits<qint32>::min();
    double Max = std::numeric_limits<qint32>::max();
    bool OffAllowed = false;
    // Texts: the accepted values in any case (empty: any), and the name the refusal gives.
    QStringList Choices;
    QString ChoiceName;
    // Texts: cut to this many characters (0: no cut).
    int MaxLength = 0;
    // Texts: an empty value stores the default.
    bool EmptyIsDefault = false;
    // No equality test: every call stores, writes and sets off the effect.
    bool Always = false;

    static ZRSettingRule zrAny() { return {}; }
    static ZRSettingRule zrRange(double aMin, double aMax);
    static ZRSettingRule zrOffOrRange(double aMin, double aMax);
    static ZRSettingRule zrChoices(const char *aName, const char *aFirst, const char *aSecond);
    static ZRSettingRule zrCutTo(int aLength);
    static ZRSettingRule zrEmptyIsDefault();
    ZRSettingRule zrAlways() const;
};

// One setting of the catalogue: what the configuration screen lists and edits through
// ZRSettings::zrValue and ZRSettings::zrSetValue.
struct ZRSettingDescriptor
{
    ZRSettingId Id;
    // The property: "GS_Title"; its setter is "Set" + Name.
    QLatin1String Name;
    ZRSettingKind Kind;
    ZRSettingPlace Place;
    ZRSettingRule Rule;
    ZRSettingEffect Effect;
    ZRSettingLoad Load;
    // The default as the loader passes it (some are known only at run time: the data folder).
    // QString, qint32, bool, double, or the picture's bytes.
    QVariant (*DefaultOf)();

    QVariant zrDefault() const { return DefaultOf(); }
};

// Every setting in catalogue order; zrSettingsCatalogue()[int(aId)] is aId's.
std::span<const ZRSettingDescriptor> zrSettingsCatalogue();
const ZRSettingDescriptor &zrSettingDescriptor(ZRSettingId aId);
// The setting named aName ("GS_Title"); raises ZRException for an unknown name.
const ZRSettingDescriptor &zrSettingDescriptor(QStringView aName);
