#pragma once

#include "settings/ZRLogo.h"
#include "settings/ZRSettingDescriptor.h"

#include <QObject>
#include <QReadWriteLock>
#include <QString>

class ZRInstallationSettings;
class ZRMainFormSettings;

// How each prefix is handed out and passed in.
using ZRSettingResult_GS = QString;
using ZRSettingResult_GI = qint32;
using ZRSettingResult_GB = bool;
using ZRSettingResult_GD = double;
using ZRSettingResult_GO = const ZRLogo &;
using ZRSettingArgument_GS = const QString &;
using ZRSettingArgument_GI = qint32;
using ZRSettingArgument_GB = bool;
using ZRSettingArgument_GD = double;
using ZRSettingArgument_GO = const ZRLogo &;

// Every setting of the station with its field, reader and setter, all made from the rows of
// ZRSettingsTable.h. Setters are the only writers: they trim texts, return at once when the
// value is unchanged, clamp, store the field, write it to data/CONFIG.ini (or the per-user
// store) and then announce what else must follow. Windows, timers and other subsystems connect
// to the signals; nothing here reaches into them. All setters run on the main thread; texts
// are replaced whole under a lock, so the post threads may read them.
class ZRSettings : public QObject
{
    Q_OBJECT

public:
    ZRSettings(ZRMainFormSettings &aMainForm, const ZRInstallationSettings &aInstallation, QObject *aParent = nullptr);

    // Reads every setting of the start-up table in its order and hands it to its setter. An
    // invalid CallingType or PositionNewCall raises and leaves the settings after it unread.
    void LoadSettings();
    // Read before the database connection is made.
    void zrLoadDataBaseServerIP();
    // The per-user values, read after the account check.
    void zrLoadUserSettings();

    // Where the loader and SetGO_LOGO find the logo; not owned, may be null (no logo).
    void zrSetLogoStore(ZRLogoStore *aStore) { FLogoStore = aStore; }

    // Asks the stack monitoring view, when it exists and is shown, to lay itself out again.
    void SetMonitoringViewLayout();

    // The backup timer's interval for aMinutes; 0 (and less) gives five days.
    static qint64 zrDataBackupIntervalMSecs(qint32 aMinutes);

    // The port the HTTP server listens on, set by the loader.
    int zrHttpServerPort() const { return FHttpServerPort; }

    // Every setting of the catalogue as a reader GS_Title() and a setter SetGS_Title(). Texts
    // are handed out whole, so the post threads may read them while the main thread sets them.
    // clang-format off
#define ZR_SETTING_ACCESSORS(aPrefix, aName, ...) \
    ZRSettingResult_##aPrefix aPrefix##_##aName() const { return zrRead(F##aPrefix##_##aName); } \
    void Set##aPrefix##_##aName(ZRSettingArgument_##aPrefix aValue) \
    { \
        zrApply(ZRSettingId::aPrefix##_##aName, F##aPrefix##_##aName, aValue); \
    }
    // clang-format on
    ZR_SETTINGS_TABLE(ZR_SETTING_ACCESSORS)
#undef ZR_SETTING_ACCESSORS

    // The same for the configuration screen, which lists zrSettingsCatalogue(): the value as
    // zrSettingVariant gives it, and a setter that converts aValue to the setting's type (a
    // value that does not convert raises ZRException naming the setting).
    QVariant zrValue(ZRSettingId aId) const;
    void zrSetValue(ZRSettingId aId, const QVariant &aValue);

signals:
    // After every change a setter stored, once its own effect has run.
    void zrSettingChanged(ZRSettingId aId);
    void zrMonitoringViewLayout();
    // The configuration screen's check boxes follow these.
    void zrVisibleLogChanged(bool aVisible);
    void zrVisibleMemoChanged(bool aVisible);
    void zrVisibleChartChanged(bool aVisible);
    // The statistics screen, when shown, refreshes its first page.
    void zrCallingTypeChanged(const QString &aCallingType);
    // The backup timer: on the local database server it runs every
    // zrDataBackupIntervalMSecs(aMinutes), elsewhere it is dropped.
    void zrDataBackupIntervalChanged(qint32 aMinutes);
    // The bell icons of the device screen's map and of the map view are sized again.
    void zrBellImageSizeChanged();
    // The device screen shows or hides its manager controls, type columns and map tab.
    void zrVisibleBellManagerChanged(bool aVisible);
    void zrVisibleBellTypeChanged(bool aVisible);
    void zrUseMapViewChanged(bool aVisible);
    void zrHttpServerPortChanged(int aPort);
    // The loader is through: the main window sets its status bar.
    void zrSettingsLoaded();

private:
    QString zrRead(const QString &aField) const;
    qint32 zrRead(qint32 aField) const
    {
        return aField;
    }
    bool zrRead(bool aField) const
    {
        return aField;
    }
    double zrRead(double aField) const
    {
        return aField;
    }
    const ZRLogo &zrRead(const ZRLogo &aField) const
    {
        return aField;
    }

    // The common setter: trims, returns when unchanged, applies the row's rule, stores, writes
    // and sets off the effect.
    void zrApply(ZRSettingId aId, QString &aField, const QString &aValue);
    void zrApply(ZRSettingId aId, qint32 &aField, qint32 aValue);
    void zrApply(ZRSettingId aId, bool &aField, bool aValue);
    void zrApply(ZRSettingId aId, double &aField, double aValue);
    void zrApply(ZRSettingId aId, ZRLogo &aField, const ZRLogo &aValue);
    void zrChanged(const ZRSettingDescriptor &aSetting);
    void zrLoad(ZRSettingLoad aLoad);
    void zrLoadLogo();
    // Calls aFunction with the field of aId of aSelf (a ZRSettings, const or not).
    template <typename S, typename F> static void zrWithField(S &aSelf, ZRSettingId aId, F &&aFunction);

    ZRMainFormSettings &FMainForm;
    const ZRInstallationSettings &FInstallation;
    ZRLogoStore *FLogoStore = nullptr;
    // Guards the texts the post threads read while the main thread replaces them.
    mutable QReadWriteLock FSharedLock;
    int FHttpServerPort = 0;

    // Fields start empty, zero or false, so that the first load writes every other default.
#define ZR_SETTING_FIELD(aPrefix, aName, ...) ZRSettingValue_##aPrefix F##aPrefix##_##aName{};
    ZR_SETTINGS_TABLE(ZR_SETTING_FIELD)
#undef ZR_SETTING_FIELD
};
