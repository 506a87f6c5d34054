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

namespace {
const QString cConfig = QStringLiteral("CONFIG");
const QString cAppearance = QStringLiteral("Appearance");
const QString cEtc = QStringLiteral("Etc");

const ZRSettingKey cGS_CalvetraSectionVisible{cEtc, QStringLiteral("SectionVisible")};
const ZRSettingKey cGI_ComPortNumber{cEtc, QStringLiteral("ComPortNumber")};
const ZRSettingKey cGS_ComPortName{cEtc, QStringLiteral("ComPortName")};
const ZRSettingKey cGS_CallingType{cEtc, QStringLiteral("CallingType")};
const ZRSettingKey cGS_Branch{cEtc, QStringLiteral("Branch")};
const ZRSettingKey cGS_Title{cAppearance, QStringLiteral("Title")};
const ZRSettingKey cGS_ColorBackground_TitleBar{cAppearance, QStringLiteral("ColorBackgroundTitle")};
const ZRSettingKey cGI_PercentageHeight_TitleBar{cAppearance, QStringLiteral("PercentageHeightTitle")};
const ZRSettingKey cGS_ColorFont_Clock{cAppearance, QStringLiteral("ColorFontClock")};
const ZRSettingKey cGS_ColorFont_Title{cAppearance, QStringLiteral("ColorFontTitle")};
const ZRSettingKey cGS_ColorFont_CallCount{cAppearance, QStringLiteral("ColorFontCallCount")};
const ZRSettingKey cGS_ColorBackground_Client{cAppearance, QStringLiteral("ColorBackgroundClient")};
const ZRSettingKey cGB_VisibleLog{cAppearance, QStringLiteral("VisibleLog")};
const ZRSettingKey cGB_VisibleMemo{cAppearance, QStringLiteral("VisibleMemo")};
const ZRSettingKey cGI_PercentageWidth_MainCallArea{cAppearance, QStringLiteral("PercentageWidthMainCallArea")};
const ZRSettingKey cGB_VisibleChart{cAppearance, QStringLiteral("VisibleChart")};
const ZRSettingKey cGS_ColorDefault_Border{cAppearance, QStringLiteral("ColorDefaultBorder")};
const ZRSettingKey cGS_ColorDefaultBlock{cAppearance, QStringLiteral("ColorDefaultBlock")};
const ZRSettingKey cGB_Flash_Border{cAppearance, QStringLiteral("FlashBorder")};
const ZRSettingKey cGB_Flash_Block{cAppearance, QStringLiteral("FlashBlock")};
const ZRSettingKey cGB_ColorFlashBorderUseBellSetting_Call{cAppearance,
                                                           QStringLiteral("ColorFlashBorderUseBellSettingCall")};
const ZRSettingKey cGS_ColorFlashBorder_Call{cAppearance, QStringLiteral("ColorFlashBorderCall")};
const ZRSettingKey cGS_ColorFlashBorder_ReCall{cAppearance, QStringLiteral("ColorFlashBorderReCall")};
const ZRSettingKey cGS_ColorFlashBorder_Receive{cAppearance, QStringLiteral("ColorFlashBorderReceive")};
const ZRSettingKey cGS_ColorFlashBorder_Complete{cAppearance, QStringLiteral("ColorFlashBorderComplete")};
const ZRSettingKey cGB_ColorFlashBlockUseBellSetting_Call{cAppearance,
                                                          QStringLiteral("ColorFlashBlockUseBellSettingCall")};
const ZRSettingKey cGS_ColorFlashBlock_Call{cAppearance, QStringLiteral("ColorFlashBlockCall")};
const ZRSettingKey cGS_ColorFlashBlock_ReCall{cAppearance, QStringLiteral("ColorFlashBlockReCall")};
const ZRSettingKey cGS_ColorFlashBlock_Receive{cAppearance, QStringLiteral("ColorFlashBlockReceive")};
const ZRSettingKey cGS_ColorFlashBlock_Complete{cAppearance, QStringLiteral("ColorFlashBlockComplete")};
const ZRSettingKey cGB_ColorFontUseBellSetting_Display1{cAppearance, QStringLiteral("ColorFontUseBellSettingDisplay1")};
const ZRSettingKey cGB_ColorFontUseBellSetting_Display2{cAppearance, QStringLiteral("ColorFontUseBellSettingDisplay2")};
const ZRSettingKey cGB_ColorFontUseBellSetting_ReceiveUser{cAppearance,
                                                           QStringLiteral("ColorFontUseBellSettingReceiveUser")};
const ZRSettingKey cGB_ColorFontUseBellSetting_PassTime{cAppearance, QStringLiteral("ColorFontUseBellSettingPassTime")};
const ZRSettingKey cGS_ColorFont_Display1{cAppearance, QStringLiteral("ColorFontDisplay1")};
const ZRSettingKey cGS_ColorFont_Display2{cAppearance, QStringLiteral("ColorFontDisplay2")};
const ZRSettingKey cGS_ColorFont_ReceiveUser{cAppearance, QStringLiteral("ColorFontReceiveUser")};
const ZRSettingKey cGS_ColorFont_PassTime{cAppearance, QStringLiteral("ColorFontPassTime")};
const ZRSettingKey cGI_PercentageHeight_MainDisplay1{cAppearance, QStringLiteral("PercentageHeightMainDisplay1")};
const ZRSettingKey cGI_PercentageHeight_MainDisplay2{cAppearance, QStringLiteral("PercentageHeightMainDisplay2")};
const ZRSettingKey cGI_PercentageHeight_MainReceiveUser{cAppearance, QStringLiteral("PercentageHeightMainReceiveUser")};
const ZRSettingKey cGI_PercentageHeight_MainPassTime{cAppearance, QStringLiteral("PercentageHeightMainPassTime")};
const ZRSettingKey cGI_PercentageHeight_MainDealingTimeProgressBar{
    cAppearance, QStringLiteral("PercentageHeightMainDealingTimeProgressBar")};
const ZRSettingKey cGI_PercentageHeight_SubDisplay1{cAppearance, QStringLiteral("PercentageHeightSubDisplay1")};
const ZRSettingKey cGI_PercentageHeight_SubDisplay2{cAppearance, QStringLiteral("PercentageHeightSubDisplay2")};
const ZRSettingKey cGI_PercentageHeight_SubReceiveUser{cAppearance, QStringLiteral("PercentageHeightSubReceiveUser")};
const ZRSettingKey cGI_PercentageHeight_SubPassTime{cAppearance, QStringLiteral("PercentageHeightSubPassTime")};
const ZRSettingKey cGI_PercentageHeight_SubDealingTimeProgressBar{
    cAppearance, QStringLiteral("PercentageHeightSubDealingTimeProgressBar")};
const ZRSettingKey cGI_SubCallCount_Col{cAppearance, QStringLiteral("SubCallCountCol")};
const ZRSettingKey cGI_SubCallCount_Row{cAppearance, QStringLiteral("SubCallCountRow")};
const ZRSettingKey cGS_Position_NewCall{cAppearance, QStringLiteral("PositionNewCall")};
const ZRSettingKey cGB_WarningSound{cAppearance, QStringLiteral("SoundWarning")};
const ZRSettingKey cGB_CallCancelSound{cAppearance, QStringLiteral("SoundCallCancel")};
const ZRSettingKey cGB_UseChipGroup{cEtc, QStringLiteral("UseChipGroup")};
const ZRSettingKey cGI_SecondsCountDown_DealingTime{cAppearance, QStringLiteral("SecondsCountDownDealingTime")};
const ZRSettingKey cGI_SecondsCountDown_RemindCallTime{cAppearance, QStringLiteral("SecondsCountDownRemindCallTime")};
const ZRSettingKey cGI_SecondsCountDown_CancelDelay{cAppearance, QStringLiteral("SecondsCountDownCompleteDelay")};
const ZRSettingKey cGS_RestPostURL{cEtc, QStringLiteral("RestPostURL")};
const ZRSettingKey cGS_DataBackupPath{cEtc, QStringLiteral("DataBackupPath")};
const ZRSettingKey cGI_DataBackupIntervalMinutes{cEtc, QStringLiteral("DataBackupIntervalMinutes")};
const ZRSettingKey cGB_StartWithWindow{cEtc, QStringLiteral("StartWithWindow")};
const ZRSettingKey cGD_BellImageWidth{cAppearance, QStringLiteral("PercentageBellImageWidth")};
const ZRSettingKey cGD_BellImageHeight{cAppearance, QStringLiteral("PercentageBellImageHeight")};
const ZRSettingKey cGI_CallSoundRepeat{cEtc, QStringLiteral("CallSoundRepeat")};
const ZRSettingKey cGS_DataBaseServerIP{cEtc, QStringLiteral("DataBaseServerIP")};

constexpr int cBranchLength = 20;
constexpr qint64 cFiveDaysMSecs = 432000000;

bool zrIsOneOf(const QString &aValue, const QString &aFirst, const QString &aSecond)
{
    return aValue.compare(aFirst, Qt::CaseInsensitive) == 0 || aValue.compare(aSecond, Qt::CaseInsensitive) == 0;
}

QString zrLogoPath(const QString &aName, const QString &aExtension)
{
    const QString vFile = aExtension.isEmpty() ? aName : aName + QLatin1Char('.') + aExtension;
    return QDir(ZRStationFolder::zrSubPath(QStringLiteral("image"))).filePath(vFile);
}

void zrSaveLogoFile(const QString &aPath, const QByteArray &aBytes)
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
}

void ZRSettings::LoadSettings()
{
    FMainForm.zrResetLanguage();
    SetGS_CalvetraSectionVisible(zrReadText(cGS_CalvetraSectionVisible, QStringLiteral("0")));
    SetGI_ComPortNumber(zrReadInteger(cGI_ComPortNumber, 0));
    SetGS_ComPortName(zrReadText(cGS_ComPortName, QString()));
    SetGS_CallingType(zrReadText(cGS_CallingType, QStringLiteral("Cancel")));
    zrLoadLogo();
    SetGS_Branch(zrReadText(cGS_Branch, QStringLiteral("Unique")));
    SetGS_Title(zrReadText(cGS_Title, QStringLiteral("QUOR Monitoring Program")));
    SetGS_ColorBackground_TitleBar(zrReadText(cGS_ColorBackground_TitleBar, QStringLiteral("clMaroon")));
    SetGI_PercentageHeight_TitleBar(zrReadInteger(cGI_PercentageHeight_TitleBar, 5));
    SetGS_ColorFont_Clock(zrReadText(cGS_ColorFont_Clock, QStringLiteral("clWhite")));
    SetGS_ColorFont_Title(zrReadText(cGS_ColorFont_Title, QStringLiteral("clWhite")));
    SetGS_ColorFont_CallCount(zrReadText(cGS_ColorFont_CallCount, QStringLiteral("clWhite")));
    SetGS_ColorBackground_Client(zrReadText(cGS_ColorBackground_Client, QStringLiteral("clWhite")));
    SetGB_VisibleLog(zrReadBoolean(cGB_VisibleLog, true));
    SetGB_VisibleMemo(zrReadBoolean(cGB_VisibleMemo, true));
    SetGI_PercentageWidth_MainCallArea(zrReadInteger(cGI_PercentageWidth_MainCallArea, 60));
    SetGB_VisibleChart(zrReadBoolean(cGB_VisibleChart, true));
    SetGS_ColorDefault_Border(zrReadText(cGS_ColorDefault_Border, QStringLiteral("clGray")));
    SetGS_ColorDefaultBlock(zrReadText(cGS_ColorDefaultBlock, QStringLiteral("clWhite")));
    SetGB_Flash_Border(zrReadBoolean(cGB_Flash_Border, false));
    SetGB_Flash_Block(zrReadBoolean(cGB_Flash_Block, true));
    SetGB_ColorFlashBorderUseBellSetting_Call(zrReadBoolean(cGB_ColorFlashBorderUseBellSetting_Call, false));
    SetGS_ColorFlashBorder_Call(zrReadText(cGS_ColorFlashBorder_Call, QStringLiteral("clRed")));
    SetGS_ColorFlashBorder_ReCall(zrReadText(cGS_ColorFlashBorder_ReCall, QStringLiteral("clBlue")));
    SetGS_ColorFlashBorder_Receive(zrReadText(cGS_ColorFlashBorder_Receive, QStringLiteral("$000098FF")));
    SetGS_ColorFlashBorder_Complete(zrReadText(cGS_ColorFlashBorder_Complete, QStringLiteral("clGreen")));
    SetGB_ColorFlashBlockUseBellSetting_Call(zrReadBoolean(cGB_ColorFlashBlockUseBellSetting_Call, false));
    SetGS_ColorFlashBlock_Call(zrReadText(cGS_ColorFlashBlock_Call, QStringLiteral("clRed")));
    SetGS_ColorFlashBlock_ReCall(zrReadText(cGS_ColorFlashBlock_ReCall, QStringLiteral("clBlue")));
    SetGS_ColorFlashBlock_Receive(zrReadText(cGS_ColorFlashBlock_Receive, QStringLiteral("$000098FF")));
    SetGS_ColorFlashBlock_Complete(zrReadText(cGS_ColorFlashBlock_Complete, QStringLiteral("clGreen")));
    SetGB_ColorFontUseBellSetting_Display1(zrReadBoolean(cGB_ColorFontUseBellSetting_Display1, false));
    SetGB_ColorFontUseBellSetting_Display2(zrReadBoolean(cGB_ColorFontUseBellSetting_Display2, false));
    SetGB_ColorFontUseBellSetting_ReceiveUser(zrReadBoolean(cGB_ColorFontUseBellSetting_ReceiveUser, false));
    SetGB_ColorFontUseBellSetting_PassTime(zrReadBoolean(cGB_ColorFontUseBellSetting_PassTime, false));
    SetGS_ColorFont_Display1(zrReadText(cGS_ColorFont_Display1, QStringLiteral("clBlack")));
    SetGS_ColorFont_Display2(zrReadText(cGS_ColorFont_Display2, QStringLiteral("clBlack")));
    SetGS_ColorFont_ReceiveUser(zrReadText(cGS_ColorFont_ReceiveUser, QStringLiteral("clBlack")));
    SetGS_ColorFont_PassTime(zrReadText(cGS_ColorFont_PassTime, QStringLiteral("clBlack")));
    SetGI_PercentageHeight_MainDisplay1(zrReadInteger(cGI_PercentageHeight_MainDisplay1, 25));
    SetGI_PercentageHeight_MainDisplay2(zrReadInteger(cGI_PercentageHeight_MainDisplay2, 50));
    SetGI_PercentageHeight_MainReceiveUser(0);
    SetGI_PercentageHeight_MainPassTime(zrReadInteger(cGI_PercentageHeight_MainPassTime, 10));
    SetGI_PercentageHeight_MainDealingTimeProgressBar(
        zrReadInteger(cGI_PercentageHeight_MainDealingTimeProgressBar, 5));
    SetGI_PercentageHeight_SubDisplay1(zrReadInteger(cGI_PercentageHeight_SubDisplay1, 20));
    SetGI_PercentageHeight_SubDisplay2(zrReadInteger(cGI_PercentageHeight_SubDisplay2, 20));
    SetGI_PercentageHeight_SubReceiveUser(zrReadInteger(cGI_PercentageHeight_SubReceiveUser, 20));
    SetGI_PercentageHeight_SubPassTime(zrReadInteger(cGI_PercentageHeight_SubPassTime, 20));
    SetGI_PercentageHeight_SubDealingTimeProgressBar(zrReadInteger(cGI_PercentageHeight_SubDealingTimeProgressBar, 20));
    SetGI_SubCallCount_Col(zrReadInteger(cGI_SubCallCount_Col, 2));
    SetGI_SubCallCount_Row(zrReadInteger(cGI_SubCallCount_Row, 6));
    SetGS_Position_NewCall(zrReadText(cGS_Position_NewCall, QStringLiteral("TOP")));
    SetGB_WarningSound(zrReadBoolean(cGB_WarningSound, true));
    SetGB_CallCancelSound(zrReadBoolean(cGB_CallCancelSound, true));
    SetGB_UseChipGroup(zrReadBoolean(cGB_UseChipGroup, false));
    SetGI_SecondsCountDown_DealingTime(zrReadInteger(cGI_SecondsCountDown_DealingTime, 30));
    SetGI_SecondsCountDown_RemindCallTime(zrReadInteger(cGI_SecondsCountDown_RemindCallTime, 30));
    SetGI_SecondsCountDown_CancelDelay(zrReadInteger(cGI_SecondsCountDown_CancelDelay, 3));
    SetGS_RestPostURL(zrReadText(cGS_RestPostURL, QString()));
    SetGS_DataBackupPath(zrReadText(cGS_DataBackupPath, ZRStationFolder::zrDataPath()));
    SetGI_DataBackupIntervalMinutes(zrReadInteger(cGI_DataBackupIntervalMinutes, 180));
    SetGB_StartWithWindow(zrReadBoolean(cGB_StartWithWindow, false));
    SetGD_BellImageWidth(zrReadFloat(cGD_BellImageWidth, 0.06875));
    SetGD_BellImageHeight(zrReadFloat(cGD_BellImageHeight, 0.11228813559322035));
    SetGI_CallSoundRepeat(zrReadInteger(cGI_CallSoundRepeat, 1));
    FHttpServerPort = FInstallation.HttpServerPort();
    emit zrHttpServerPortChanged(FHttpServerPort);
    emit zrSettingsLoaded();
}

void ZRSettings::zrLoadDataBaseServerIP()
{
    SetGS_DataBaseServerIP(zrReadText(cGS_DataBaseServerIP, QStringLiteral("127.0.0.1")));
}

void ZRSettings::zrLoadUserSettings()
{
    const QString &vPath = ZRREG::cVDNRegPath;
    SetGS_Device(ZRREG::zrGetString(QStringLiteral("dvc"), QStringLiteral("1"), vPath));
    SetGS_VisibleBellManager(ZRREG::zrGetString(QStringLiteral("vbm"), QStringLiteral("0"), vPath));
    SetGS_VisibleBellType(ZRREG::zrGetString(QStringLiteral("vbt"), QStringLiteral("0"), vPath));
    SetGS_UseMapView(ZRREG::zrGetString(QStringLiteral("umv"), QStringLiteral("0"), vPath));
}

void ZRSettings::SetMonitoringViewLayout()
{
    emit zrMonitoringViewLayout();
}

qint64 ZRSettings::zrDataBackupIntervalMSecs(qint32 aMinutes)
{
    return aMinutes > 0 ? qint64(aMinutes) * 60000 : cFiveDaysMSecs;
}

QString ZRSettings::zrReadText(const ZRSettingKey &aKey, const QString &aDefault) const
{
    return ZRINI::zrGetString(aKey.Section, aKey.Ident, cConfig, aDefault);
}

qint32 ZRSettings::zrReadInteger(const ZRSettingKey &aKey, qint32 aDefault) const
{
    return ZRINI::zrGetInteger(aKey.Section, aKey.Ident, cConfig, aDefault);
}

bool ZRSettings::zrReadBoolean(const ZRSettingKey &aKey, bool aDefault) const
{
    return ZRINI::zrGetBoolean(aKey.Section, aKey.Ident, cConfig, aDefault);
}

double ZRSettings::zrReadFloat(const ZRSettingKey &aKey, double aDefault) const
{
    return ZRINI::zrGetFloat(aKey.Section, aKey.Ident, cConfig, aDefault);
}

bool ZRSettings::zrDiffers(const QString &aField, const QString &aValue)
{
    return aValue.trimmed() != aField;
}

void ZRSettings::zrAssign(QString &aField, const QString &aValue)
{
    QWriteLocker vLock(&FSharedLock);
    aField = aValue;
}

bool ZRSettings::zrApplyText(QString &aField, const QString &aValue, const ZRSettingKey &aKey)
{
    if (!zrDiffers(aField, aValue))
        return false;
    zrAssign(aField, aValue.trimmed());
    ZRINI::zrSetString(aKey.Section, aKey.Ident, cConfig, aField);
    return true;
}

bool ZRSettings::zrApplyInteger(qint32 &aField, qint32 aValue, qint32 aMin, qint32 aMax, const ZRSettingKey &aKey)
{
    if (aValue == aField)
        return false;
    aField = std::clamp(aValue, aMin, aMax);
    ZRINI::zrSetInteger(aKey.Section, aKey.Ident, cConfig, aField);
    return true;
}

bool ZRSettings::zrApplyBoolean(bool &aField, bool aValue, const ZRSettingKey &aKey)
{
    if (aValue == aField)
        return false;
    aField = aValue;
    ZRINI::zrSetBoolean(aKey.Section, aKey.Ident, cConfig, aField);
    return true;
}

bool ZRSettings::zrApplyFloat(double &aField, double aValue, double aMin, const ZRSettingKey &aKey)
{
    if (aValue == aField)
        return false;
    aField = std::max(aValue, aMin);
    ZRINI::zrSetFloat(aKey.Section, aKey.Ident, cConfig, aField);
    return true;
}

bool ZRSettings::zrApplyUserText(QString &aField, const QString &aValue, const QString &aName)
{
    if (!zrDiffers(aField, aValue))
        return false;
    zrAssign(aField, aValue.trimmed());
    ZRREG::zrSetString(aName, aField, ZRREG::cVDNRegPath);
    return true;
}

QString ZRSettings::GS_Branch() const
{
    QReadLocker vLock(&FSharedLock);
    return FGS_Branch;
}

QString ZRSettings::GS_RestPostURL() const
{
    QReadLocker vLock(&FSharedLock);
    return FGS_RestPostURL;
}

QString ZRSettings::GS_Device() const
{
    QReadLocker vLock(&FSharedLock);
    return FGS_Device;
}

void ZRSettings::SetGS_CalvetraSectionVisible(const QString &aValue)
{
    zrApplyText(FGS_CalvetraSectionVisible, aValue, cGS_CalvetraSectionVisible);
}

void ZRSettings::SetGI_ComPortNumber(qint32 aValue)
{
    zrApplyInteger(FGI_ComPortNumber, aValue, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(),
                   cGI_ComPortNumber);
}

void ZRSettings::SetGS_ComPortName(const QString &aValue)
{
    zrApplyText(FGS_ComPortName, aValue, cGS_ComPortName);
}

void ZRSettings::SetGS_Title(const QString &aValue)
{
    if (zrApplyText(FGS_Title, aValue, cGS_Title))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGS_ColorBackground_TitleBar(const QString &aValue)
{
    if (zrApplyText(FGS_ColorBackground_TitleBar, aValue, cGS_ColorBackground_TitleBar))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGI_PercentageHeight_TitleBar(qint32 aValue)
{
    if (zrApplyInteger(FGI_PercentageHeight_TitleBar, aValue, 5, 10, cGI_PercentageHeight_TitleBar))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGS_ColorFont_Clock(const QString &aValue)
{
    if (zrApplyText(FGS_ColorFont_Clock, aValue, cGS_ColorFont_Clock))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGS_ColorFont_Title(const QString &aValue)
{
    if (zrApplyText(FGS_ColorFont_Title, aValue, cGS_ColorFont_Title))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGS_ColorFont_CallCount(const QString &aValue)
{
    if (zrApplyText(FGS_ColorFont_CallCount, aValue, cGS_ColorFont_CallCount))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGS_ColorBackground_Client(const QString &aValue)
{
    if (zrApplyText(FGS_ColorBackground_Client, aValue, cGS_ColorBackground_Client))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGB_VisibleLog(bool aValue)
{
    if (zrApplyBoolean(FGB_VisibleLog, aValue, cGB_VisibleLog))
        emit zrVisibleLogChanged(FGB_VisibleLog);
}

void ZRSettings::SetGB_VisibleMemo(bool aValue)
{
    if (zrApplyBoolean(FGB_VisibleMemo, aValue, cGB_VisibleMemo))
        emit zrVisibleMemoChanged(FGB_VisibleMemo);
}

void ZRSettings::SetGI_PercentageWidth_MainCallArea(qint32 aValue)
{
    if (zrApplyInteger(FGI_PercentageWidth_MainCallArea, aValue, 0, 60, cGI_PercentageWidth_MainCallArea))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGB_VisibleChart(bool aValue)
{
    if (zrApplyBoolean(FGB_VisibleChart, aValue, cGB_VisibleChart))
        emit zrVisibleChartChanged(FGB_VisibleChart);
}

void ZRSettings::SetGS_ColorDefault_Border(const QString &aValue)
{
    if (zrApplyText(FGS_ColorDefault_Border, aValue, cGS_ColorDefault_Border))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGS_ColorDefaultBlock(const QString &aValue)
{
    if (zrApplyText(FGS_ColorDefaultBlock, aValue, cGS_ColorDefaultBlock))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGB_Flash_Border(bool aValue)
{
    if (zrApplyBoolean(FGB_Flash_Border, aValue, cGB_Flash_Border))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGB_Flash_Block(bool aValue)
{
    if (zrApplyBoolean(FGB_Flash_Block, aValue, cGB_Flash_Block))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGB_ColorFlashBorderUseBellSetting_Call(bool aValue)
{
    if (zrApplyBoolean(FGB_ColorFlashBorderUseBellSetting_Call, aValue, cGB_ColorFlashBorderUseBellSetting_Call))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGS_ColorFlashBorder_Call(const QString &aValue)
{
    if (zrApplyText(FGS_ColorFlashBorder_Call, aValue, cGS_ColorFlashBorder_Call))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGS_ColorFlashBorder_ReCall(const QString &aValue)
{
    if (zrApplyText(FGS_ColorFlashBorder_ReCall, aValue, cGS_ColorFlashBorder_ReCall))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGS_ColorFlashBorder_Receive(const QString &aValue)
{
    if (zrApplyText(FGS_ColorFlashBorder_Receive, aValue, cGS_ColorFlashBorder_Receive))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGS_ColorFlashBorder_Complete(const QString &aValue)
{
    if (zrApplyText(FGS_ColorFlashBorder_Complete, aValue, cGS_ColorFlashBorder_Complete))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGB_ColorFlashBlockUseBellSetting_Call(bool aValue)
{
    if (zrApplyBoolean(FGB_ColorFlashBlockUseBellSetting_Call, aValue, cGB_ColorFlashBlockUseBellSetting_Call))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGS_ColorFlashBlock_Call(const QString &aValue)
{
    if (zrApplyText(FGS_ColorFlashBlock_Call, aValue, cGS_ColorFlashBlock_Call))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGS_ColorFlashBlock_ReCall(const QString &aValue)
{
    if (zrApplyText(FGS_ColorFlashBlock_ReCall, aValue, cGS_ColorFlashBlock_ReCall))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGS_ColorFlashBlock_Receive(const QString &aValue)
{
    if (zrApplyText(FGS_ColorFlashBlock_Receive, aValue, cGS_ColorFlashBlock_Receive))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGS_ColorFlashBlock_Complete(const QString &aValue)
{
    if (zrApplyText(FGS_ColorFlashBlock_Complete, aValue, cGS_ColorFlashBlock_Complete))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGB_ColorFontUseBellSetting_Display1(bool aValue)
{
    if (zrApplyBoolean(FGB_ColorFontUseBellSetting_Display1, aValue, cGB_ColorFontUseBellSetting_Display1))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGB_ColorFontUseBellSetting_Display2(bool aValue)
{
    if (zrApplyBoolean(FGB_ColorFontUseBellSetting_Display2, aValue, cGB_ColorFontUseBellSetting_Display2))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGB_ColorFontUseBellSetting_ReceiveUser(bool aValue)
{
    if (zrApplyBoolean(FGB_ColorFontUseBellSetting_ReceiveUser, aValue, cGB_ColorFontUseBellSetting_ReceiveUser))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGB_ColorFontUseBellSetting_PassTime(bool aValue)
{
    if (zrApplyBoolean(FGB_ColorFontUseBellSetting_PassTime, aValue, cGB_ColorFontUseBellSetting_PassTime))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGS_ColorFont_Display1(const QString &aValue)
{
    if (zrApplyText(FGS_ColorFont_Display1, aValue, cGS_ColorFont_Display1))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGS_ColorFont_Display2(const QString &aValue)
{
    if (zrApplyText(FGS_ColorFont_Display2, aValue, cGS_ColorFont_Display2))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGS_ColorFont_ReceiveUser(const QString &aValue)
{
    if (zrApplyText(FGS_ColorFont_ReceiveUser, aValue, cGS_ColorFont_ReceiveUser))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGS_ColorFont_PassTime(const QString &aValue)
{
    if (zrApplyText(FGS_ColorFont_PassTime, aValue, cGS_ColorFont_PassTime))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGI_PercentageHeight_MainDisplay1(qint32 aValue)
{
    if (zrApplyInteger(FGI_PercentageHeight_MainDisplay1, aValue, 0, 100, cGI_PercentageHeight_MainDisplay1))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGI_PercentageHeight_MainDisplay2(qint32 aValue)
{
    if (zrApplyInteger(FGI_PercentageHeight_MainDisplay2, aValue, 0, 100, cGI_PercentageHeight_MainDisplay2))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGI_PercentageHeight_MainReceiveUser(qint32 aValue)
{
    if (zrApplyInteger(FGI_PercentageHeight_MainReceiveUser, aValue, 0, 100, cGI_PercentageHeight_MainReceiveUser))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGI_PercentageHeight_MainPassTime(qint32 aValue)
{
    if (zrApplyInteger(FGI_PercentageHeight_MainPassTime, aValue, 0, 100, cGI_PercentageHeight_MainPassTime))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGI_PercentageHeight_MainDealingTimeProgressBar(qint32 aValue)
{
    if (zrApplyInteger(FGI_PercentageHeight_MainDealingTimeProgressBar, aValue, 0, 100,
                       cGI_PercentageHeight_MainDealingTimeProgressBar))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGI_PercentageHeight_SubDisplay1(qint32 aValue)
{
    if (zrApplyInteger(FGI_PercentageHeight_SubDisplay1, aValue, 0, 100, cGI_PercentageHeight_SubDisplay1))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGI_PercentageHeight_SubDisplay2(qint32 aValue)
{
    if (zrApplyInteger(FGI_PercentageHeight_SubDisplay2, aValue, 0, 100, cGI_PercentageHeight_SubDisplay2))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGI_PercentageHeight_SubReceiveUser(qint32 aValue)
{
    if (zrApplyInteger(FGI_PercentageHeight_SubReceiveUser, aValue, 0, 100, cGI_PercentageHeight_SubReceiveUser))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGI_PercentageHeight_SubPassTime(qint32 aValue)
{
    if (zrApplyInteger(FGI_PercentageHeight_SubPassTime, aValue, 0, 100, cGI_PercentageHeight_SubPassTime))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGI_PercentageHeight_SubDealingTimeProgressBar(qint32 aValue)
{
    if (zrApplyInteger(FGI_PercentageHeight_SubDealingTimeProgressBar, aValue, 0, 100,
                       cGI_PercentageHeight_SubDealingTimeProgressBar))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGI_SubCallCount_Col(qint32 aValue)
{
    if (zrApplyInteger(FGI_SubCallCount_Col, aValue, 1, 6, cGI_SubCallCount_Col))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGI_SubCallCount_Row(qint32 aValue)
{
    if (zrApplyInteger(FGI_SubCallCount_Row, aValue, 1, 6, cGI_SubCallCount_Row))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGB_WarningSound(bool aValue)
{
    zrApplyBoolean(FGB_WarningSound, aValue, cGB_WarningSound);
}

void ZRSettings::SetGB_CallCancelSound(bool aValue)
{
    zrApplyBoolean(FGB_CallCancelSound, aValue, cGB_CallCancelSound);
}

void ZRSettings::SetGB_UseChipGroup(bool aValue)
{
    zrApplyBoolean(FGB_UseChipGroup, aValue, cGB_UseChipGroup);
}

void ZRSettings::SetGI_SecondsCountDown_DealingTime(qint32 aValue)
{
    if (zrApplyInteger(FGI_SecondsCountDown_DealingTime, aValue, 0, 9999, cGI_SecondsCountDown_DealingTime))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGI_SecondsCountDown_RemindCallTime(qint32 aValue)
{
    if (zrApplyInteger(FGI_SecondsCountDown_RemindCallTime, aValue, 0, 9999, cGI_SecondsCountDown_RemindCallTime))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGI_SecondsCountDown_CancelDelay(qint32 aValue)
{
    if (zrApplyInteger(FGI_SecondsCountDown_CancelDelay, aValue, 0, 9999, cGI_SecondsCountDown_CancelDelay))
        SetMonitoringViewLayout();
}

void ZRSettings::SetGS_RestPostURL(const QString &aValue)
{
    zrApplyText(FGS_RestPostURL, aValue, cGS_RestPostURL);
}

void ZRSettings::SetGB_StartWithWindow(bool aValue)
{
    if (zrApplyBoolean(FGB_StartWithWindow, aValue, cGB_StartWithWindow))
        zrSetAutoStart(FGB_StartWithWindow);
}

void ZRSettings::SetGD_BellImageWidth(double aValue)
{
    if (zrApplyFloat(FGD_BellImageWidth, aValue, 1.0, cGD_BellImageWidth))
        emit zrBellImageSizeChanged();
}

void ZRSettings::SetGD_BellImageHeight(double aValue)
{
    if (zrApplyFloat(FGD_BellImageHeight, aValue, 1.0, cGD_BellImageHeight))
        emit zrBellImageSizeChanged();
}

void ZRSettings::SetGI_CallSoundRepeat(qint32 aValue)
{
    zrApplyInteger(FGI_CallSoundRepeat, aValue, 1, std::numeric_limits<qint32>::max(), cGI_CallSoundRepeat);
}

void ZRSettings::SetGS_CallingType(const QString &aValue)
{
    if (!zrDiffers(FGS_CallingType, aValue))
        return;
    FGS_CallingType = aValue.trimmed();
    if (!zrIsOneOf(FGS_CallingType, QStringLiteral("normal"), QStringLiteral("cancel")))
        throw ZRException(QStringLiteral("Undefined ") + QStringLiteral("CallingType") + QStringLiteral(": ") +
                          FGS_CallingType);
    ZRINI::zrSetString(cGS_CallingType.Section, cGS_CallingType.Ident, cConfig, FGS_CallingType);
    emit zrCallingTypeChanged(FGS_CallingType);
    SetMonitoringViewLayout();
}

void ZRSettings::SetGS_Position_NewCall(const QString &aValue)
{
    if (!zrDiffers(FGS_Position_NewCall, aValue))
        return;
    FGS_Position_NewCall = aValue.trimmed();
    if (!zrIsOneOf(FGS_Position_NewCall, QStringLiteral("top"), QStringLiteral("bottom")))
        throw ZRException(QStringLiteral("Undefined ") + QStringLiteral("Position NewCall") + QStringLiteral(": ") +
                          FGS_Position_NewCall);
    ZRINI::zrSetString(cGS_Position_NewCall.Section, cGS_Position_NewCall.Ident, cConfig, FGS_Position_NewCall);
    SetMonitoringViewLayout();
}

void ZRSettings::SetGS_Branch(const QString &aValue)
{
    if (!zrDiffers(FGS_Branch, aValue))
        return;
    zrAssign(FGS_Branch, aValue.trimmed().left(cBranchLength));
    ZRINI::zrSetString(cGS_Branch.Section, cGS_Branch.Ident, cConfig, FGS_Branch);
}

void ZRSettings::SetGS_DataBackupPath(const QString &aValue)
{
    if (!zrDiffers(FGS_DataBackupPath, aValue))
        return;
    const QString vValue = aValue.trimmed();
    FGS_DataBackupPath = vValue.isEmpty() ? ZRStationFolder::zrDataPath() : vValue;
    ZRINI::zrSetString(cGS_DataBackupPath.Section, cGS_DataBackupPath.Ident, cConfig, FGS_DataBackupPath);
}

void ZRSettings::SetGI_DataBackupIntervalMinutes(qint32 aValue)
{
    // Always applied: the timer is set up again even when the value stays.
    FGI_DataBackupIntervalMinutes = aValue > 0 && aValue < 60 ? 60 : aValue;
    emit zrDataBackupIntervalChanged(FGI_DataBackupIntervalMinutes);
    ZRINI::zrSetInteger(cGI_DataBackupIntervalMinutes.Section, cGI_DataBackupIntervalMinutes.Ident, cConfig,
                        FGI_DataBackupIntervalMinutes);
}

void ZRSettings::SetGS_DataBaseServerIP(const QString &aValue)
{
    // Always written; it takes effect at the next start.
    FGS_DataBaseServerIP = aValue.trimmed();
    ZRINI::zrSetString(cGS_DataBaseServerIP.Section, cGS_DataBaseServerIP.Ident, cConfig, FGS_DataBaseServerIP);
}

void ZRSettings::SetGS_Device(const QString &aValue)
{
    zrApplyUserText(FGS_Device, aValue, QStringLiteral("dvc"));
}

void ZRSettings::SetGS_VisibleBellManager(const QString &aValue)
{
    if (zrApplyUserText(FGS_VisibleBellManager, aValue, QStringLiteral("vbm")))
        emit zrVisibleBellManagerChanged(FGS_VisibleBellManager == QLatin1String("1"));
}

void ZRSettings::SetGS_VisibleBellType(const QString &aValue)
{
    if (zrApplyUserText(FGS_VisibleBellType, aValue, QStringLiteral("vbt")))
        emit zrVisibleBellTypeChanged(FGS_VisibleBellType == QLatin1String("1"));
}

void ZRSettings::SetGS_UseMapView(const QString &aValue)
{
    if (zrApplyUserText(FGS_UseMapView, aValue, QStringLiteral("umv")))
        emit zrUseMapViewChanged(FGS_UseMapView == QLatin1String("1"));
}

void ZRSettings::SetGS_ActiveLogin(const QString &aValue)
{
    FGS_ActiveLogin = aValue.trimmed();
}

void ZRSettings::zrLoadLogo()
{
    FGO_LOGO = ZRLogo();
    if (!FLogoStore)
        return;
    const ZRLogo vLogo = ZRLogo::zrFromBytes(FLogoStore->zrReadLogo());
    if (vLogo.isEmpty())
        return;
    zrSaveLogoFile(zrLogoPath(QStringLiteral("logo"), vLogo.Extension), vLogo.Bytes);
    // Bytes that are no picture leave the logo empty; loading goes on.
    if (vLogo.zrIsPicture())
        FGO_LOGO = vLogo;
    else
        AppendTextLog(QStringLiteral("LOG"), QStringLiteral("The logo in the database is not a picture"));
}

void ZRSettings::SetGO_LOGO(const ZRLogo &aValue)
{
    if (aValue.Bytes == FGO_LOGO.Bytes)
        return;
    FGO_LOGO = ZRLogo::zrFromBytes(aValue.Bytes);
    const QString vExtension = FGO_LOGO.Extension;
    zrSaveLogoFile(zrLogoPath(QStringLiteral("logo"), vExtension), FGO_LOGO.Bytes);
    const QString vStamp = ZRClock::zrNow().toString(QStringLiteral("yyMMddhhmmss"));
    zrSaveLogoFile(zrLogoPath(QStringLiteral("logo") + vStamp, vExtension), FGO_LOGO.Bytes);
    if (FLogoStore)
        FLogoStore->zrWriteLogo(FGO_LOGO.Bytes);
    SetMonitoringViewLayout();
}
