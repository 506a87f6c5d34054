#include "settings/ZRSettings.h"

#include "common/ZRClock.h"
#include "common/ZRException.h"
#include "common/ZRStationFolder.h"
#include "common/ZRTextLog.h"
#include "platform/ZRAutoStart.h"
#include "settings/ZRFileError.h"
#include "settings/ZRINI.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRREG.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>

namespace {
const QString cConfig = QStringLiteral("CONFIG");
const QString cInstallationFile = QStringLiteral("INSTALLATION");

// The ini file of a place in one of them.
const QString &fileOf(const ZRSettingPlace &aPlace)
{
    return aPlace.Store == ZRSettingStore::zrInstallationFile ? cInstallationFile : cConfig;
}
constexpr qint64 cFiveDaysMSecs = 432000000;

QString readStored(const ZRSettingPlace &aPlace, const QString &aDefault)
{
    if (aPlace.Store == ZRSettingStore::zrUserStore)
        return ZRREG::zrGetString(aPlace.Key, aDefault, ZRREG::cVDNRegPath);
    return ZRINI::zrGetString(aPlace.Section, aPlace.Key, fileOf(aPlace), aDefault);
}

qint32 readStored(const ZRSettingPlace &aPlace, qint32 aDefault)
{
    return ZRINI::zrGetInteger(aPlace.Section, aPlace.Key, fileOf(aPlace), aDefault);
}

bool readStored(const ZRSettingPlace &aPlace, bool aDefault)
{
    return ZRINI::zrGetBoolean(aPlace.Section, aPlace.Key, fileOf(aPlace), aDefault);
}

double readStored(const ZRSettingPlace &aPlace, double aDefault)
{
    return ZRINI::zrGetFloat(aPlace.Section, aPlace.Key, fileOf(aPlace), aDefault);
}

void writeStored(const ZRSettingPlace &aPlace, const QString &aValue)
{
    if (aPlace.Store == ZRSettingStore::zrUserStore)
        ZRREG::zrSetString(aPlace.Key, aValue, ZRREG::cVDNRegPath);
    else if (aPlace.Store == ZRSettingStore::zrConfigFile || aPlace.Store == ZRSettingStore::zrInstallationFile)
        ZRINI::zrSetString(aPlace.Section, aPlace.Key, fileOf(aPlace), aValue);
}

void writeStored(const ZRSettingPlace &aPlace, qint32 aValue)
{
    ZRINI::zrSetInteger(aPlace.Section, aPlace.Key, fileOf(aPlace), aValue);
}

void writeStored(const ZRSettingPlace &aPlace, bool aValue)
{
    ZRINI::zrSetBoolean(aPlace.Section, aPlace.Key, fileOf(aPlace), aValue);
}

void writeStored(const ZRSettingPlace &aPlace, double aValue)
{
    ZRINI::zrSetFloat(aPlace.Section, aPlace.Key, fileOf(aPlace), aValue);
}

// aValue as the type of the field; empty when it does not convert.
std::optional<QString> converted(const QString &, const QVariant &aValue)
{
    if (!aValue.canConvert<QString>())
        return std::nullopt;
    return aValue.toString();
}

std::optional<qint32> converted(qint32, const QVariant &aValue)
{
    bool vOk = false;
    const qint32 vValue = aValue.toInt(&vOk);
    return vOk ? std::optional(vValue) : std::nullopt;
}

std::optional<bool> converted(bool, const QVariant &aValue)
{
    if (!aValue.canConvert<bool>())
        return std::nullopt;
    return aValue.toBool();
}

std::optional<double> converted(double, const QVariant &aValue)
{
    bool vOk = false;
    const double vValue = aValue.toDouble(&vOk);
    return vOk ? std::optional(vValue) : std::nullopt;
}

QString logoPath(const QString &aName, const QString &aExtension)
{
    const QString vFile = aExtension.isEmpty() ? aName : aName + QLatin1Char('.') + aExtension;
    return QDir(ZRStationFolder::zrSubPath(QStringLiteral("image"))).filePath(vFile);
}

void saveLogoFile(const QString &aPath, const QByteArray &aBytes)
{
    QDir().mkpath(QFileInfo(aPath).absolutePath());
    QSaveFile vFile(aPath);
    if (!vFile.open(QIODevice::WriteOnly) || vFile.write(aBytes) != aBytes.size() || !vFile.commit())
        throw ZRFileError(ZRFileError::ZRAccess::zrWrite, aPath, vFile.errorString());
}
} // namespace

ZRSettings::ZRSettings(ZRMainFormSettings &aMainForm, const ZRInstallationSettings &aInstallation, QObject *aParent)
    : QObject(aParent)
    , FMainForm(aMainForm)
    , FInstallation(aInstallation)
{
    // Values no loader reads hold their default from the start.
    for (const ZRSettingDescriptor &vSetting : zrSettingsCatalogue())
        if (vSetting.Load == ZRSettingLoad::zrNever)
            zrWithField(*this, vSetting.Id, [&](auto &aField) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(aField)>, ZRLogo>)
                    aField = *converted(aField, vSetting.zrDefault());
            });
}

template <typename S, typename F> void ZRSettings::zrWithField(S &aSelf, ZRSettingId aId, F &&aFunction)
{
    switch (aId) {
#define ZR_SETTING_CASE(aPrefix, aName, ...)                                                                           \
    case ZRSettingId::aPrefix##_##aName:                                                                               \
        aFunction(aSelf.F##aPrefix##_##aName);                                                                         \
        return;
        ZR_SETTINGS_TABLE(ZR_SETTING_CASE)
#undef ZR_SETTING_CASE
    }
}

void ZRSettings::LoadSettings()
{
    FMainForm.zrResetLanguage();
    zrLoad(ZRSettingLoad::zrAtStart);
    FHttpServerPort = FInstallation.HttpServerPort();
    emit zrHttpServerPortChanged(FHttpServerPort);
    emit zrSettingsLoaded();
}

void ZRSettings::zrLoadDataBaseServerIP()
{
    zrLoad(ZRSettingLoad::zrBeforeConnection);
}

void ZRSettings::zrLoadUserSettings()
{
    zrLoad(ZRSettingLoad::zrAfterAccount);
}

void ZRSettings::zrLoad(ZRSettingLoad aLoad)
{
    for (const ZRSettingDescriptor &vSetting : zrSettingsCatalogue()) {
        const bool vUnread = aLoad == ZRSettingLoad::zrAtStart && vSetting.Load == ZRSettingLoad::zrAtStartUnread;
        if (vSetting.Load != aLoad && !vUnread)
            continue;
        zrWithField(*this, vSetting.Id, [&](auto &aField) {
            using T = std::decay_t<decltype(aField)>;
            if constexpr (std::is_same_v<T, ZRLogo>) {
                zrLoadLogo();
            } else {
                const T vDefault = *converted(aField, vSetting.zrDefault());
                zrApply(vSetting.Id, aField, vUnread ? vDefault : readStored(vSetting.Place, vDefault));
            }
        });
    }
}

QVariant ZRSettings::zrValue(ZRSettingId aId) const
{
    QVariant vValue;
    zrWithField(*this, aId, [&](const auto &aField) { vValue = zrSettingVariant(zrRead(aField)); });
    return vValue;
}

void ZRSettings::zrSetValue(ZRSettingId aId, const QVariant &aValue)
{
    zrWithField(*this, aId, [&](auto &aField) {
        using T = std::decay_t<decltype(aField)>;
        if constexpr (std::is_same_v<T, ZRLogo>) {
            zrApply(aId, aField, ZRLogo::zrFromBytes(aValue.toByteArray()));
        } else {
            const std::optional<T> vValue = converted(aField, aValue);
            if (!vValue)
                throw ZRException(QStringLiteral("Invalid value of ") + zrSettingDescriptor(aId).Name +
                                  QStringLiteral(": ") + aValue.toString());
            zrApply(aId, aField, *vValue);
        }
    });
}

void ZRSettings::SetMonitoringViewLayout()
{
    emit zrMonitoringViewLayout();
}

qint64 ZRSettings::zrDataBackupIntervalMSecs(qint32 aMinutes)
{
    return aMinutes > 0 ? qint64(aMinutes) * 60000 : cFiveDaysMSecs;
}

QString ZRSettings::zrRead(const QString &aField) const
{
    QReadLocker vLock(&FSharedLock);
    return aField;
}

void ZRSettings::zrApply(ZRSettingId aId, QString &aField, const QString &aValue)
{
    const ZRSettingDescriptor &vSetting = zrSettingDescriptor(aId);
    const ZRSettingRule &vRule = vSetting.Rule;
    QString vValue = aValue.trimmed();
    if (!vRule.Always && vValue == aField)
        return;
    if (vRule.MaxLength > 0)
        vValue.truncate(vRule.MaxLength);
    if (vRule.EmptyIsDefault && vValue.isEmpty())
        vValue = vSetting.zrDefault().toString();
    {
        QWriteLocker vLock(&FSharedLock);
        aField = vValue;
    }
    // A refused choice stays in the field but never reaches the file.
    if (!vRule.Choices.isEmpty() && !vRule.Choices.contains(vValue, Qt::CaseInsensitive))
        throw ZRException(QStringLiteral("Undefined ") + vRule.ChoiceName + QStringLiteral(": ") + vValue);
    writeStored(vSetting.Place, vValue);
    zrChanged(vSetting);
}

void ZRSettings::zrApply(ZRSettingId aId, qint32 &aField, qint32 aValue)
{
    const ZRSettingDescriptor &vSetting = zrSettingDescriptor(aId);
    const ZRSettingRule &vRule = vSetting.Rule;
    if (!vRule.Always && aValue == aField)
        return;
    if (!(vRule.OffAllowed && aValue <= 0))
        aValue = qint32(std::clamp<double>(aValue, vRule.Min, vRule.Max));
    aField = aValue;
    writeStored(vSetting.Place, aField);
    zrChanged(vSetting);
}

void ZRSettings::zrApply(ZRSettingId aId, bool &aField, bool aValue)
{
    const ZRSettingDescriptor &vSetting = zrSettingDescriptor(aId);
    if (!vSetting.Rule.Always && aValue == aField)
        return;
    aField = aValue;
    writeStored(vSetting.Place, aField);
    zrChanged(vSetting);
}

void ZRSettings::zrApply(ZRSettingId aId, double &aField, double aValue)
{
    const ZRSettingDescriptor &vSetting = zrSettingDescriptor(aId);
    const ZRSettingRule &vRule = vSetting.Rule;
    if (!vRule.Always && aValue == aField)
        return;
    aField = std::clamp(aValue, vRule.Min, vRule.Max);
    writeStored(vSetting.Place, aField);
    zrChanged(vSetting);
}

void ZRSettings::zrApply(ZRSettingId aId, ZRLogo &aField, const ZRLogo &aValue)
{
    if (aValue.Bytes == aField.Bytes)
        return;
    aField = ZRLogo::zrFromBytes(aValue.Bytes);
    const QString vExtension = aField.Extension;
    saveLogoFile(logoPath(QStringLiteral("logo"), vExtension), aField.Bytes);
    const QString vStamp = ZRClock::zrNow().toString(QStringLiteral("yyMMddhhmmss"));
    saveLogoFile(logoPath(QStringLiteral("logo") + vStamp, vExtension), aField.Bytes);
    if (FLogoStore)
        FLogoStore->zrWriteLogo(aField.Bytes);
    zrChanged(zrSettingDescriptor(aId));
}

void ZRSettings::zrChanged(const ZRSettingDescriptor &aSetting)
{
    const QVariant vValue = zrValue(aSetting.Id);
    switch (aSetting.Effect) {
    case ZRSettingEffect::zrNone:
        break;
    case ZRSettingEffect::zrLayout:
        SetMonitoringViewLayout();
        break;
    case ZRSettingEffect::zrVisibleLog:
        emit zrVisibleLogChanged(vValue.toBool());
        break;
    case ZRSettingEffect::zrVisibleMemo:
        emit zrVisibleMemoChanged(vValue.toBool());
        break;
    case ZRSettingEffect::zrVisibleChart:
        emit zrVisibleChartChanged(vValue.toBool());
        break;
    case ZRSettingEffect::zrCallingType:
        emit zrCallingTypeChanged(vValue.toString());
        SetMonitoringViewLayout();
        break;
    case ZRSettingEffect::zrDataBackupInterval:
        emit zrDataBackupIntervalChanged(vValue.toInt());
        break;
    case ZRSettingEffect::zrAutoStart:
        zrSetAutoStart(vValue.toBool());
        break;
    case ZRSettingEffect::zrBellImageSize:
        emit zrBellImageSizeChanged();
        break;
    case ZRSettingEffect::zrVisibleBellManager:
        emit zrVisibleBellManagerChanged(vValue.toString() == QLatin1String("1"));
        break;
    case ZRSettingEffect::zrVisibleBellType:
        emit zrVisibleBellTypeChanged(vValue.toString() == QLatin1String("1"));
        break;
    case ZRSettingEffect::zrUseMapView:
        emit zrUseMapViewChanged(vValue.toString() == QLatin1String("1"));
        break;
    }
    emit zrSettingChanged(aSetting.Id);
}

void ZRSettings::zrLoadLogo()
{
    FGO_LOGO = ZRLogo();
    if (!FLogoStore)
        return;
    const ZRLogo vLogo = ZRLogo::zrFromBytes(FLogoStore->zrReadLogo());
    if (vLogo.isEmpty())
        return;
    saveLogoFile(logoPath(QStringLiteral("logo"), vLogo.Extension), vLogo.Bytes);
    // Bytes that are no picture leave the logo empty; loading goes on.
    if (vLogo.zrIsPicture())
        FGO_LOGO = vLogo;
    else
        AppendTextLog(QStringLiteral("LOG"), QStringLiteral("The logo in the database is not a picture"));
}
