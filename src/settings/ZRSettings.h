#pragma once

#include "settings/ZRLogo.h"

#include <QObject>
#include <QReadWriteLock>
#include <QString>

class ZRInstallationSettings;
class ZRMainFormSettings;

// Where a setting lives in CONFIG.ini.
struct ZRSettingKey
{
    QString Section;
    QString Ident;
};

// Every setting of the station with its field, reader and setter. Setters are the only writers:
// they trim texts, return at once when the value is unchanged, clamp, store the field, write it
// to data/CONFIG.ini (or the per-user store) and then announce what else must follow. Windows,
// timers and other subsystems connect to the signals; nothing here reaches into them.
// All setters run on the main thread; values the post threads read are replaced whole.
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

    const QString &GS_CalvetraSectionVisible() const { return FGS_CalvetraSectionVisible; }
    // The n-th serial port of the system; 0: search the ports.
    qint32 GI_ComPortNumber() const { return FGI_ComPortNumber; }
    // A serial device path; when set it wins over GI_ComPortNumber.
    const QString &GS_ComPortName() const { return FGS_ComPortName; }
    const QString &GS_CallingType() const { return FGS_CallingType; }
    // Read by the post threads too.
    QString GS_Branch() const;
    const QString &GS_Title() const { return FGS_Title; }
    const QString &GS_ColorBackground_TitleBar() const { return FGS_ColorBackground_TitleBar; }
    qint32 GI_PercentageHeight_TitleBar() const { return FGI_PercentageHeight_TitleBar; }
    const QString &GS_ColorFont_Clock() const { return FGS_ColorFont_Clock; }
    const QString &GS_ColorFont_Title() const { return FGS_ColorFont_Title; }
    const QString &GS_ColorFont_CallCount() const { return FGS_ColorFont_CallCount; }
    const QString &GS_ColorBackground_Client() const { return FGS_ColorBackground_Client; }
    bool GB_VisibleLog() const { return FGB_VisibleLog; }
    bool GB_VisibleMemo() const { return FGB_VisibleMemo; }
    qint32 GI_PercentageWidth_MainCallArea() const { return FGI_PercentageWidth_MainCallArea; }
    bool GB_VisibleChart() const { return FGB_VisibleChart; }
    const QString &GS_ColorDefault_Border() const { return FGS_ColorDefault_Border; }
    const QString &GS_ColorDefaultBlock() const { return FGS_ColorDefaultBlock; }
    bool GB_Flash_Border() const { return FGB_Flash_Border; }
    bool GB_Flash_Block() const { return FGB_Flash_Block; }
    bool GB_ColorFlashBorderUseBellSetting_Call() const { return FGB_ColorFlashBorderUseBellSetting_Call; }
    const QString &GS_ColorFlashBorder_Call() const { return FGS_ColorFlashBorder_Call; }
    const QString &GS_ColorFlashBorder_ReCall() const { return FGS_ColorFlashBorder_ReCall; }
    const QString &GS_ColorFlashBorder_Receive() const { return FGS_ColorFlashBorder_Receive; }
    const QString &GS_ColorFlashBorder_Complete() const { return FGS_ColorFlashBorder_Complete; }
    bool GB_ColorFlashBlockUseBellSetting_Call() const { return FGB_ColorFlashBlockUseBellSetting_Call; }
    const QString &GS_ColorFlashBlock_Call() const { return FGS_ColorFlashBlock_Call; }
    const QString &GS_ColorFlashBlock_ReCall() const { return FGS_ColorFlashBlock_ReCall; }
    const QString &GS_ColorFlashBlock_Receive() const { return FGS_ColorFlashBlock_Receive; }
    const QString &GS_ColorFlashBlock_Complete() const { return FGS_ColorFlashBlock_Complete; }
    bool GB_ColorFontUseBellSetting_Display1() const { return FGB_ColorFontUseBellSetting_Display1; }
    bool GB_ColorFontUseBellSetting_Display2() const { return FGB_ColorFontUseBellSetting_Display2; }
    bool GB_ColorFontUseBellSetting_ReceiveUser() const { return FGB_ColorFontUseBellSetting_ReceiveUser; }
    bool GB_ColorFontUseBellSetting_PassTime() const { return FGB_ColorFontUseBellSetting_PassTime; }
    const QString &GS_ColorFont_Display1() const { return FGS_ColorFont_Display1; }
    const QString &GS_ColorFont_Display2() const { return FGS_ColorFont_Display2; }
    const QString &GS_ColorFont_ReceiveUser() const { return FGS_ColorFont_ReceiveUser; }
    const QString &GS_ColorFont_PassTime() const { return FGS_ColorFont_PassTime; }
    qint32 GI_PercentageHeight_MainDisplay1() const { return FGI_PercentageHeight_MainDisplay1; }
    qint32 GI_PercentageHeight_MainDisplay2() const { return FGI_PercentageHeight_MainDisplay2; }
    qint32 GI_PercentageHeight_MainReceiveUser() const { return FGI_PercentageHeight_MainReceiveUser; }
    qint32 GI_PercentageHeight_MainPassTime() const { return FGI_PercentageHeight_MainPassTime; }
    qint32 GI_PercentageHeight_MainDealingTimeProgressBar() const
    {
        return FGI_PercentageHeight_MainDealingTimeProgressBar;
    }
    qint32 GI_PercentageHeight_SubDisplay1() const { return FGI_PercentageHeight_SubDisplay1; }
    qint32 GI_PercentageHeight_SubDisplay2() const { return FGI_PercentageHeight_SubDisplay2; }
    qint32 GI_PercentageHeight_SubReceiveUser() const { return FGI_PercentageHeight_SubReceiveUser; }
    qint32 GI_PercentageHeight_SubPassTime() const { return FGI_PercentageHeight_SubPassTime; }
    qint32 GI_PercentageHeight_SubDealingTimeProgressBar() const
    {
        return FGI_PercentageHeight_SubDealingTimeProgressBar;
    }
    qint32 GI_SubCallCount_Col() const { return FGI_SubCallCount_Col; }
    qint32 GI_SubCallCount_Row() const { return FGI_SubCallCount_Row; }
    const QString &GS_Position_NewCall() const { return FGS_Position_NewCall; }
    bool GB_WarningSound() const { return FGB_WarningSound; }
    bool GB_CallCancelSound() const { return FGB_CallCancelSound; }
    bool GB_UseChipGroup() const { return FGB_UseChipGroup; }
    qint32 GI_SecondsCountDown_DealingTime() const { return FGI_SecondsCountDown_DealingTime; }
    qint32 GI_SecondsCountDown_RemindCallTime() const { return FGI_SecondsCountDown_RemindCallTime; }
    qint32 GI_SecondsCountDown_CancelDelay() const { return FGI_SecondsCountDown_CancelDelay; }
    // Read by the post threads too.
    QString GS_RestPostURL() const;
    const QString &GS_DataBackupPath() const { return FGS_DataBackupPath; }
    qint32 GI_DataBackupIntervalMinutes() const { return FGI_DataBackupIntervalMinutes; }
    bool GB_StartWithWindow() const { return FGB_StartWithWindow; }
    double GD_BellImageWidth() const { return FGD_BellImageWidth; }
    double GD_BellImageHeight() const { return FGD_BellImageHeight; }
    qint32 GI_CallSoundRepeat() const { return FGI_CallSoundRepeat; }
    const ZRLogo &GO_LOGO() const { return FGO_LOGO; }
    const QString &GS_DataBaseServerIP() const { return FGS_DataBaseServerIP; }
    // Receive mode: "1" the KDE receiver, "2" the KDV receiver. Read by the post threads too.
    QString GS_Device() const;
    const QString &GS_VisibleBellManager() const { return FGS_VisibleBellManager; }
    const QString &GS_VisibleBellType() const { return FGS_VisibleBellType; }
    const QString &GS_UseMapView() const { return FGS_UseMapView; }
    const QString &GS_ActiveLogin() const { return FGS_ActiveLogin; }
    // The port the HTTP server listens on, set by the loader.
    int zrHttpServerPort() const { return FHttpServerPort; }

    void SetGS_CalvetraSectionVisible(const QString &aValue);
    void SetGI_ComPortNumber(qint32 aValue);
    void SetGS_ComPortName(const QString &aValue);
    void SetGS_CallingType(const QString &aValue);
    void SetGS_Branch(const QString &aValue);
    void SetGS_Title(const QString &aValue);
    void SetGS_ColorBackground_TitleBar(const QString &aValue);
    void SetGI_PercentageHeight_TitleBar(qint32 aValue);
    void SetGS_ColorFont_Clock(const QString &aValue);
    void SetGS_ColorFont_Title(const QString &aValue);
    void SetGS_ColorFont_CallCount(const QString &aValue);
    void SetGS_ColorBackground_Client(const QString &aValue);
    void SetGB_VisibleLog(bool aValue);
    void SetGB_VisibleMemo(bool aValue);
    void SetGI_PercentageWidth_MainCallArea(qint32 aValue);
    void SetGB_VisibleChart(bool aValue);
    void SetGS_ColorDefault_Border(const QString &aValue);
    void SetGS_ColorDefaultBlock(const QString &aValue);
    void SetGB_Flash_Border(bool aValue);
    void SetGB_Flash_Block(bool aValue);
    void SetGB_ColorFlashBorderUseBellSetting_Call(bool aValue);
    void SetGS_ColorFlashBorder_Call(const QString &aValue);
    void SetGS_ColorFlashBorder_ReCall(const QString &aValue);
    void SetGS_ColorFlashBorder_Receive(const QString &aValue);
    void SetGS_ColorFlashBorder_Complete(const QString &aValue);
    void SetGB_ColorFlashBlockUseBellSetting_Call(bool aValue);
    void SetGS_ColorFlashBlock_Call(const QString &aValue);
    void SetGS_ColorFlashBlock_ReCall(const QString &aValue);
    void SetGS_ColorFlashBlock_Receive(const QString &aValue);
    void SetGS_ColorFlashBlock_Complete(const QString &aValue);
    void SetGB_ColorFontUseBellSetting_Display1(bool aValue);
    void SetGB_ColorFontUseBellSetting_Display2(bool aValue);
    void SetGB_ColorFontUseBellSetting_ReceiveUser(bool aValue);
    void SetGB_ColorFontUseBellSetting_PassTime(bool aValue);
    void SetGS_ColorFont_Display1(const QString &aValue);
    void SetGS_ColorFont_Display2(const QString &aValue);
    void SetGS_ColorFont_ReceiveUser(const QString &aValue);
    void SetGS_ColorFont_PassTime(const QString &aValue);
    void SetGI_PercentageHeight_MainDisplay1(qint32 aValue);
    void SetGI_PercentageHeight_MainDisplay2(qint32 aValue);
    void SetGI_PercentageHeight_MainReceiveUser(qint32 aValue);
    void SetGI_PercentageHeight_MainPassTime(qint32 aValue);
    void SetGI_PercentageHeight_MainDealingTimeProgressBar(qint32 aValue);
    void SetGI_PercentageHeight_SubDisplay1(qint32 aValue);
    void SetGI_PercentageHeight_SubDisplay2(qint32 aValue);
    void SetGI_PercentageHeight_SubReceiveUser(qint32 aValue);
    void SetGI_PercentageHeight_SubPassTime(qint32 aValue);
    void SetGI_PercentageHeight_SubDealingTimeProgressBar(qint32 aValue);
    void SetGI_SubCallCount_Col(qint32 aValue);
    void SetGI_SubCallCount_Row(qint32 aValue);
    void SetGS_Position_NewCall(const QString &aValue);
    void SetGB_WarningSound(bool aValue);
    void SetGB_CallCancelSound(bool aValue);
    void SetGB_UseChipGroup(bool aValue);
    void SetGI_SecondsCountDown_DealingTime(qint32 aValue);
    void SetGI_SecondsCountDown_RemindCallTime(qint32 aValue);
    void SetGI_SecondsCountDown_CancelDelay(qint32 aValue);
    void SetGS_RestPostURL(const QString &aValue);
    void SetGS_DataBackupPath(const QString &aValue);
    void SetGI_DataBackupIntervalMinutes(qint32 aValue);
    void SetGB_StartWithWindow(bool aValue);
    void SetGD_BellImageWidth(double aValue);
    void SetGD_BellImageHeight(double aValue);
    void SetGI_CallSoundRepeat(qint32 aValue);
    // Unchanged content writes nothing; else the logo is saved under image/ (and a copy named
    // by the time), written to the database and the view laid out again.
    void SetGO_LOGO(const ZRLogo &aValue);
    void SetGS_DataBaseServerIP(const QString &aValue);
    void SetGS_Device(const QString &aValue);
    void SetGS_VisibleBellManager(const QString &aValue);
    void SetGS_VisibleBellType(const QString &aValue);
    void SetGS_UseMapView(const QString &aValue);
    void SetGS_ActiveLogin(const QString &aValue);

signals:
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
    QString zrReadText(const ZRSettingKey &aKey, const QString &aDefault) const;
    qint32 zrReadInteger(const ZRSettingKey &aKey, qint32 aDefault) const;
    bool zrReadBoolean(const ZRSettingKey &aKey, bool aDefault) const;
    double zrReadFloat(const ZRSettingKey &aKey, double aDefault) const;

    // Each returns false when the value equals the field and nothing was written.
    bool zrApplyText(QString &aField, const QString &aValue, const ZRSettingKey &aKey);
    bool zrApplyInteger(qint32 &aField, qint32 aValue, qint32 aMin, qint32 aMax, const ZRSettingKey &aKey);
    bool zrApplyBoolean(bool &aField, bool aValue, const ZRSettingKey &aKey);
    bool zrApplyFloat(double &aField, double aValue, double aMin, const ZRSettingKey &aKey);
    bool zrApplyUserText(QString &aField, const QString &aValue, const QString &aName);
    // Trims and compares; true when the trimmed value differs from the field.
    static bool zrDiffers(const QString &aField, const QString &aValue);
    void zrAssign(QString &aField, const QString &aValue);
    void zrLoadLogo();

    ZRMainFormSettings &FMainForm;
    const ZRInstallationSettings &FInstallation;
    ZRLogoStore *FLogoStore = nullptr;
    // Guards the texts the post threads read while the main thread replaces them.
    mutable QReadWriteLock FSharedLock;
    int FHttpServerPort = 0;

    QString FGS_CalvetraSectionVisible;
    qint32 FGI_ComPortNumber = 0;
    QString FGS_ComPortName;
    QString FGS_CallingType;
    QString FGS_Branch;
    QString FGS_Title;
    QString FGS_ColorBackground_TitleBar;
    qint32 FGI_PercentageHeight_TitleBar = 0;
    QString FGS_ColorFont_Clock;
    QString FGS_ColorFont_Title;
    QString FGS_ColorFont_CallCount;
    QString FGS_ColorBackground_Client;
    bool FGB_VisibleLog = false;
    bool FGB_VisibleMemo = false;
    qint32 FGI_PercentageWidth_MainCallArea = 0;
    bool FGB_VisibleChart = false;
    QString FGS_ColorDefault_Border;
    QString FGS_ColorDefaultBlock;
    bool FGB_Flash_Border = false;
    bool FGB_Flash_Block = false;
    bool FGB_ColorFlashBorderUseBellSetting_Call = false;
    QString FGS_ColorFlashBorder_Call;
    QString FGS_ColorFlashBorder_ReCall;
    QString FGS_ColorFlashBorder_Receive;
    QString FGS_ColorFlashBorder_Complete;
    bool FGB_ColorFlashBlockUseBellSetting_Call = false;
    QString FGS_ColorFlashBlock_Call;
    QString FGS_ColorFlashBlock_ReCall;
    QString FGS_ColorFlashBlock_Receive;
    QString FGS_ColorFlashBlock_Complete;
    bool FGB_ColorFontUseBellSetting_Display1 = false;
    bool FGB_ColorFontUseBellSetting_Display2 = false;
    bool FGB_ColorFontUseBellSetting_ReceiveUser = false;
    bool FGB_ColorFontUseBellSetting_PassTime = false;
    QString FGS_ColorFont_Display1;
    QString FGS_ColorFont_Display2;
    QString FGS_ColorFont_ReceiveUser;
    QString FGS_ColorFont_PassTime;
    qint32 FGI_PercentageHeight_MainDisplay1 = 0;
    qint32 FGI_PercentageHeight_MainDisplay2 = 0;
    qint32 FGI_PercentageHeight_MainReceiveUser = 0;
    qint32 FGI_PercentageHeight_MainPassTime = 0;
    qint32 FGI_PercentageHeight_MainDealingTimeProgressBar = 0;
    qint32 FGI_PercentageHeight_SubDisplay1 = 0;
    qint32 FGI_PercentageHeight_SubDisplay2 = 0;
    qint32 FGI_PercentageHeight_SubReceiveUser = 0;
    qint32 FGI_PercentageHeight_SubPassTime = 0;
    qint32 FGI_PercentageHeight_SubDealingTimeProgressBar = 0;
    qint32 FGI_SubCallCount_Col = 0;
    qint32 FGI_SubCallCount_Row = 0;
    QString FGS_Position_NewCall;
    bool FGB_WarningSound = false;
    bool FGB_CallCancelSound = false;
    bool FGB_UseChipGroup = false;
    qint32 FGI_SecondsCountDown_DealingTime = 0;
    qint32 FGI_SecondsCountDown_RemindCallTime = 0;
    qint32 FGI_SecondsCountDown_CancelDelay = 0;
    QString FGS_RestPostURL;
    QString FGS_DataBackupPath;
    qint32 FGI_DataBackupIntervalMinutes = 0;
    bool FGB_StartWithWindow = false;
    double FGD_BellImageWidth = 0.0;
    double FGD_BellImageHeight = 0.0;
    qint32 FGI_CallSoundRepeat = 0;
    ZRLogo FGO_LOGO;
    QString FGS_DataBaseServerIP;
    QString FGS_Device;
    QString FGS_VisibleBellManager;
    QString FGS_VisibleBellType;
    QString FGS_UseMapView;
    QString FGS_ActiveLogin = QStringLiteral("1");
};
