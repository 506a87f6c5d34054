#include "common/ZRException.h"
#include "common/ZRStationFolder.h"
#include "fixtures/ZRTestClock.h"
#include "fixtures/ZRTestStation.h"
#include "fixtures/ZRTestUserConfig.h"
#include "platform/ZRAutoStart.h"
#include "platform/ZRUserStore.h"
#include "settings/ZRINI.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRREG.h"
#include "settings/ZRSettingDescriptor.h"
#include "settings/ZRSettings.h"

#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include <climits>
#include <functional>
#include <map>

namespace {
using ZRValues = std::map<QString, QString>;

int gWrites = 0;
void zrCountWrite(const QString &)
{
    ++gWrites;
}

// The database side of the logo, kept in memory.
class ZRMemoryLogoStore : public ZRLogoStore
{
public:
    QByteArray zrReadLogo() override { return FBytes; }
    void zrWriteLogo(const QByteArray &aBytes) override
    {
        FBytes = aBytes;
        ++FWrites;
    }
    QByteArray FBytes;
    int FWrites = 0;
};

const QByteArray cPng = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
const QByteArray cGif = QByteArrayLiteral("GIF89a\x01\x00\x01\x00");
const QByteArray cPdf = QByteArrayLiteral("%PDF-1.4\n");
} // namespace

// A station folder and a config folder of its own, with the catalogue on top.
class ZRCatalogueStation
{
public:
    ZRCatalogueStation() { FInstallation.zrLoad(); }

    ZRTestStation FStation;
    ZRTestUserConfig FConfig;
    ZRInstallationSettings FInstallation;
    ZRMainFormSettings FMainForm;
    ZRSettings FSettings{FMainForm, FInstallation};

    ZRValues zrConfig(const QString &aSection) const
    {
        ZRValues vValues;
        for (const auto &[vIdent, vValue] : ZRINI(QStringLiteral("CONFIG")).zrDocument().zrSectionValues(aSection))
            vValues[vIdent] = vValue;
        return vValues;
    }
    QString zrValue(const QString &aSection, const QString &aIdent) const
    {
        return ZRINI::zrGetString(aSection, aIdent, QStringLiteral("CONFIG"), QStringLiteral("<absent>"));
    }
};

class tst_Catalogue : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { ZRINI::zrSetBeforeReplace(nullptr); }

    void freshStationGetsTheDefaults()
    {
        ZRCatalogueStation vStation;
        vStation.FSettings.LoadSettings();
        const ZRValues vEtc{
            {QStringLiteral("Language"), QStringLiteral("English")},
            {QStringLiteral("SectionVisible"), QStringLiteral("0")},
            {QStringLiteral("CallingType"), QStringLiteral("Cancel")},
            {QStringLiteral("Branch"), QStringLiteral("Unique")},
            {QStringLiteral("DataBackupPath"), ZRStationFolder::zrDataPath()},
            {QStringLiteral("DataBackupIntervalMinutes"), QStringLiteral("180")},
            {QStringLiteral("CallSoundRepeat"), QStringLiteral("1")},
        };
        const ZRValues vAppearance{
            {QStringLiteral("Title"), QStringLiteral("QUOR Monitoring Program")},
            {QStringLiteral("ColorBackgroundTitle"), QStringLiteral("clMaroon")},
            {QStringLiteral("PercentageHeightTitle"), QStringLiteral("5")},
            {QStringLiteral("ColorFontClock"), QStringLiteral("clWhite")},
            {QStringLiteral("ColorFontTitle"), QStringLiteral("clWhite")},
            {QStringLiteral("ColorFontCallCount"), QStringLiteral("clWhite")},
            {QStringLiteral("ColorBackgroundClient"), QStringLiteral("clWhite")},
            {QStringLiteral("VisibleLog"), QStringLiteral("1")},
            {QStringLiteral("VisibleMemo"), QStringLiteral("1")},
            {QStringLiteral("PercentageWidthMainCallArea"), QStringLiteral("60")},
            {QStringLiteral("VisibleChart"), QStringLiteral("1")},
            {QStringLiteral("ColorDefaultBorder"), QStringLiteral("clGray")},
            {QStringLiteral("ColorDefaultBlock"), QStringLiteral("clWhite")},
            {QStringLiteral("FlashBlock"), QStringLiteral("1")},
            {QStringLiteral("ColorFlashBorderCall"), QStringLiteral("clRed")},
            {QStringLiteral("ColorFlashBorderReCall"), QStringLiteral("clBlue")},
            {QStringLiteral("ColorFlashBorderReceive"), QStringLiteral("$000098FF")},
            {QStringLiteral("ColorFlashBorderComplete"), QStringLiteral("clGreen")},
            {QStringLiteral("ColorFlashBlockCall"), QStringLiteral("clRed")},
            {QStringLiteral("ColorFlashBlockReCall"), QStringLiteral("clBlue")},
            {QStringLiteral("ColorFlashBlockReceive"), QStringLiteral("$000098FF")},
            {QStringLiteral("ColorFlashBlockComplete"), QStringLiteral("clGreen")},
            {QStringLiteral("ColorFontDisplay1"), QStringLiteral("clBlack")},
            {QStringLiteral("ColorFontDisplay2"), QStringLiteral("clBlack")},
            {QStringLiteral("ColorFontReceiveUser"), QStringLiteral("clBlack")},
            {QStringLiteral("ColorFontPassTime"), QStringLiteral("clBlack")},
            {QStringLiteral("PercentageHeightMainDisplay1"), QStringLiteral("25")},
            {QStringLiteral("PercentageHeightMainDisplay2"), QStringLiteral("50")},
            {QStringLiteral("PercentageHeightMainPassTime"), QStringLiteral("10")},
            {QStringLiteral("PercentageHeightMainDealingTimeProgressBar"), QStringLiteral("5")},
            {QStringLiteral("PercentageHeightSubDisplay1"), QStringLiteral("20")},
            {QStringLiteral("PercentageHeightSubDisplay2"), QStringLiteral("20")},
            {QStringLiteral("PercentageHeightSubReceiveUser"), QStringLiteral("20")},
            {QStringLiteral("PercentageHeightSubPassTime"), QStringLiteral("20")},
            {QStringLiteral("PercentageHeightSubDealingTimeProgressBar"), QStringLiteral("20")},
            {QStringLiteral("SubCallCountCol"), QStringLiteral("2")},
            {QStringLiteral("SubCallCountRow"), QStringLiteral("6")},
            {QStringLiteral("PositionNewCall"), QStringLiteral("TOP")},
            {QStringLiteral("SoundWarning"), QStringLiteral("1")},
            {QStringLiteral("SoundCallCancel"), QStringLiteral("1")},
            {QStringLiteral("SecondsCountDownDealingTime"), QStringLiteral("30")},
            {QStringLiteral("SecondsCountDownRemindCallTime"), QStringLiteral("30")},
            {QStringLiteral("SecondsCountDownCompleteDelay"), QStringLiteral("3")},
            {QStringLiteral("PercentageBellImageWidth"), QStringLiteral("6.875")},
            {QStringLiteral("PercentageBellImageHeight"), QStringLiteral("11.23")},
        };
        QCOMPARE(vStation.zrConfig(QStringLiteral("Etc")), vEtc);
        QCOMPARE(vStation.zrConfig(QStringLiteral("Appearance")), vAppearance);
        QCOMPARE(ZRINI(QStringLiteral("CONFIG")).zrDocument().zrSections().size(), 2);

        // A second start finds what it would write and leaves the file as it was.
        const QString vFirst = vStation.FStation.zrReadText(QStringLiteral("data/CONFIG.ini"));
        ZRMainFormSettings vMainForm;
        ZRSettings vAgain(vMainForm, vStation.FInstallation);
        vAgain.LoadSettings();
        QCOMPARE(vStation.FStation.zrReadText(QStringLiteral("data/CONFIG.ini")), vFirst);
        QCOMPARE(vAgain.GS_Title(), QStringLiteral("QUOR Monitoring Program"));
        QCOMPARE(vAgain.GD_BellImageHeight(), 11.23);
        QCOMPARE(vAgain.zrHttpServerPort(), 8080);
    }

    void clamps_data()
    {
        QTest::addColumn<QString>("ident");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("stored");
        QTest::newRow("col 0") << QStringLiteral("SubCallCountCol") << 0 << 1;
        QTest::newRow("col 7") << QStringLiteral("SubCallCountCol") << 7 << 6;
        QTest::newRow("row 0") << QStringLiteral("SubCallCountRow") << 0 << 1;
        QTest::newRow("row 9") << QStringLiteral("SubCallCountRow") << 9 << 6;
        QTest::newRow("title 3") << QStringLiteral("PercentageHeightTitle") << 3 << 5;
        QTest::newRow("title 11") << QStringLiteral("PercentageHeightTitle") << 11 << 10;
        QTest::newRow("title 7") << QStringLiteral("PercentageHeightTitle") << 7 << 7;
        QTest::newRow("call area 61") << QStringLiteral("PercentageWidthMainCallArea") << 61 << 60;
        QTest::newRow("call area -1") << QStringLiteral("PercentageWidthMainCallArea") << -1 << 0;
        QTest::newRow("display 101") << QStringLiteral("PercentageHeightSubDisplay1") << 101 << 100;
        QTest::newRow("dealing 10000") << QStringLiteral("SecondsCountDownDealingTime") << 10000 << 9999;
        QTest::newRow("delay -5") << QStringLiteral("SecondsCountDownCompleteDelay") << -5 << 0;
        QTest::newRow("backup 30") << QStringLiteral("DataBackupIntervalMinutes") << 30 << 60;
        QTest::newRow("backup 1") << QStringLiteral("DataBackupIntervalMinutes") << 1 << 60;
        QTest::newRow("backup 0") << QStringLiteral("DataBackupIntervalMinutes") << 0 << 0;
        QTest::newRow("backup 61") << QStringLiteral("DataBackupIntervalMinutes") << 61 << 61;
        QTest::newRow("repeat 0") << QStringLiteral("CallSoundRepeat") << 0 << 1;
        QTest::newRow("repeat -3") << QStringLiteral("CallSoundRepeat") << -3 << 1;
        QTest::newRow("repeat 4") << QStringLiteral("CallSoundRepeat") << 4 << 4;
        QTest::newRow("repeat 2e9") << QStringLiteral("CallSoundRepeat") << 2000000000 << 99;
        QTest::newRow("backup 2e9") << QStringLiteral("DataBackupIntervalMinutes") << 2000000000 << 10080;
        QTest::newRow("port 2e9") << QStringLiteral("ComPortNumber") << 2000000000 << 256;
        QTest::newRow("port -1") << QStringLiteral("ComPortNumber") << -1 << 0;
    }
    void clamps()
    {
        QFETCH(QString, ident);
        QFETCH(int, value);
        QFETCH(int, stored);
        ZRCatalogueStation vStation;
        ZRSettings &vSettings = vStation.FSettings;
        const std::map<QString, std::pair<std::function<void(int)>, std::function<int()>>> vSetters{
            {QStringLiteral("SubCallCountCol"),
             {[&](int v) { vSettings.SetGI_SubCallCount_Col(v); }, [&] { return vSettings.GI_SubCallCount_Col(); }}},
            {QStringLiteral("SubCallCountRow"),
             {[&](int v) { vSettings.SetGI_SubCallCount_Row(v); }, [&] { return vSettings.GI_SubCallCount_Row(); }}},
            {QStringLiteral("PercentageHeightTitle"),
             {[&](int v) { vSettings.SetGI_PercentageHeight_TitleBar(v); },
              [&] { return vSettings.GI_PercentageHeight_TitleBar(); }}},
            {QStringLiteral("PercentageWidthMainCallArea"),
             {[&](int v) { vSettings.SetGI_PercentageWidth_MainCallArea(v); },
              [&] { return vSettings.GI_PercentageWidth_MainCallArea(); }}},
            {QStringLiteral("PercentageHeightSubDisplay1"),
             {[&](int v) { vSettings.SetGI_PercentageHeight_SubDisplay1(v); },
              [&] { return vSettings.GI_PercentageHeight_SubDisplay1(); }}},
            {QStringLiteral("SecondsCountDownDealingTime"),
             {[&](int v) { vSettings.SetGI_SecondsCountDown_DealingTime(v); },
              [&] { return vSettings.GI_SecondsCountDown_DealingTime(); }}},
            {QStringLiteral("SecondsCountDownCompleteDelay"),
             {[&](int v) { vSettings.SetGI_SecondsCountDown_CancelDelay(v); },
              [&] { return vSettings.GI_SecondsCountDown_CancelDelay(); }}},
            {QStringLiteral("DataBackupIntervalMinutes"),
             {[&](int v) { vSettings.SetGI_DataBackupIntervalMinutes(v); },
              [&] { return vSettings.GI_DataBackupIntervalMinutes(); }}},
            {QStringLiteral("CallSoundRepeat"),
             {[&](int v) { vSettings.SetGI_CallSoundRepeat(v); }, [&] { return vSettings.GI_CallSoundRepeat(); }}},
            {QStringLiteral("ComPortNumber"),
             {[&](int v) { vSettings.SetGI_ComPortNumber(v); }, [&] { return vSettings.GI_ComPortNumber(); }}},
        };
        const auto &[vSet, vGet] = vSetters.at(ident);
        // Another value first, so that the field never already holds the one under test.
        vSet(value + 1);
        vSet(value);
        QCOMPARE(vGet(), stored);
        const QString vSection = ident == QLatin1String("DataBackupIntervalMinutes") ||
                                         ident == QLatin1String("CallSoundRepeat") ||
                                         ident == QLatin1String("ComPortNumber")
                                     ? QStringLiteral("Etc")
                                     : QStringLiteral("Appearance");
        QCOMPARE(vStation.zrValue(vSection, ident), QString::number(stored));
    }

    void everyNumberHasABoundedClamp()
    {
        for (const ZRSettingDescriptor &vSetting : zrSettingsCatalogue()) {
            if (vSetting.Kind != ZRSettingKind::zrInteger && vSetting.Kind != ZRSettingKind::zrFloat)
                continue;
            // Far inside the 32-bit range: no number a hand can type makes a queue or a timer huge.
            QVERIFY2(vSetting.Rule.Min > -1e6 && vSetting.Rule.Max < 1e6, vSetting.Name.data());
            QVERIFY2(vSetting.Rule.Min <= vSetting.Rule.Max, vSetting.Name.data());
        }
    }

    void loaderClampsHandEditedHugeNumbers()
    {
        ZRCatalogueStation vStation;
        vStation.FStation.zrWriteText(QStringLiteral("data/CONFIG.ini"),
                                      QStringLiteral("[Etc]\nCallSoundRepeat=2000000000\nComPortNumber=99999\n"
                                                     "[Appearance]\nPercentageBellImageWidth=1e300\n"));
        vStation.FSettings.LoadSettings();
        QCOMPARE(vStation.FSettings.GI_CallSoundRepeat(), 99);
        QCOMPARE(vStation.FSettings.GI_ComPortNumber(), 256);
        QCOMPARE(vStation.FSettings.GD_BellImageWidth(), 100.0);
        QCOMPARE(vStation.zrValue(QStringLiteral("Etc"), QStringLiteral("CallSoundRepeat")), QStringLiteral("99"));
    }

    void bellImageSizes_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("stored");
        QTest::newRow("0.5") << 0.5 << 1.0;
        QTest::newRow("1000") << 1000.0 << 100.0;
        QTest::newRow("0") << 0.0 << 1.0;
        QTest::newRow("2.25") << 2.25 << 2.25;
    }
    void bellImageSizes()
    {
        QFETCH(double, value);
        QFETCH(double, stored);
        ZRCatalogueStation vStation;
        vStation.FSettings.SetGD_BellImageWidth(1.0);
        vStation.FSettings.SetGD_BellImageHeight(1.0);
        QSignalSpy vResized(&vStation.FSettings, &ZRSettings::zrBellImageSizeChanged);
        vStation.FSettings.SetGD_BellImageWidth(value);
        vStation.FSettings.SetGD_BellImageHeight(value);
        QCOMPARE(vStation.FSettings.GD_BellImageWidth(), stored);
        QCOMPARE(vStation.FSettings.GD_BellImageHeight(), stored);
        QCOMPARE(ZRINI::zrGetFloat(QStringLiteral("Appearance"), QStringLiteral("PercentageBellImageWidth"),
                                   QStringLiteral("CONFIG"), -1),
                 stored);
        QCOMPARE(vResized.count(), 2);
    }

    void branchIsCutTo20()
    {
        ZRCatalogueStation vStation;
        vStation.FSettings.SetGS_Branch(QStringLiteral("  Nordflügel-Station-3-Ost  "));
        QCOMPARE(vStation.FSettings.GS_Branch(), QStringLiteral("Nordflügel-Station-3"));
        QCOMPARE(vStation.zrValue(QStringLiteral("Etc"), QStringLiteral("Branch")),
                 QStringLiteral("Nordflügel-Station-3"));
    }

    void choices_data()
    {
        QTest::addColumn<bool>("callingType");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("error");
        QTest::newRow("cancel") << true << QStringLiteral("cancel") << QString();
        QTest::newRow("Cancel") << true << QStringLiteral(" Cancel ") << QString();
        QTest::newRow("NORMAL") << true << QStringLiteral("NORMAL") << QString();
        QTest::newRow("abort") << true << QStringLiteral("abort")
                               << QStringLiteral("ZRException\rUndefined CallingType: abort");
        QTest::newRow("empty") << true << QString() << QStringLiteral("ZRException\rUndefined CallingType: ");
        QTest::newRow("bottom") << false << QStringLiteral("Bottom") << QString();
        QTest::newRow("top") << false << QStringLiteral("top") << QString();
        QTest::newRow("middle") << false << QStringLiteral(" middle")
                                << QStringLiteral("ZRException\rUndefined Position NewCall: middle");
    }
    void choices()
    {
        QFETCH(bool, callingType);
        QFETCH(QString, value);
        QFETCH(QString, error);
        ZRCatalogueStation vStation;
        vStation.FSettings.SetGS_CallingType(QStringLiteral("Cancel"));
        vStation.FSettings.SetGS_Position_NewCall(QStringLiteral("TOP"));
        const QString vIdent = callingType ? QStringLiteral("CallingType") : QStringLiteral("PositionNewCall");
        const QString vSection = callingType ? QStringLiteral("Etc") : QStringLiteral("Appearance");
        const QString vBefore = vStation.zrValue(vSection, vIdent);
        const bool vChanged = value.trimmed() != vBefore;
        QSignalSpy vLayout(&vStation.FSettings, &ZRSettings::zrMonitoringViewLayout);
        QString vMessage;
        try {
            if (callingType)
                vStation.FSettings.SetGS_CallingType(value);
            else
                vStation.FSettings.SetGS_Position_NewCall(value);
        } catch (const ZRException &vError) {
            vMessage = vError.message();
        }
        QCOMPARE(vMessage, error);
        // The field takes the value either way; only an accepted one reaches the file.
        QCOMPARE(callingType ? vStation.FSettings.GS_CallingType() : vStation.FSettings.GS_Position_NewCall(),
                 value.trimmed());
        QCOMPARE(vStation.zrValue(vSection, vIdent), error.isEmpty() ? value.trimmed() : vBefore);
        // An unchanged value (" Cancel " after "Cancel") is not even looked at.
        QCOMPARE(vLayout.count(), error.isEmpty() && vChanged ? 1 : 0);
    }

    void invalidChoiceInTheFileStopsTheLoader()
    {
        ZRCatalogueStation vStation;
        vStation.FStation.zrWriteText(QStringLiteral("data/CONFIG.ini"),
                                      QStringLiteral("[Etc]\nComPortNumber=4\nCallingType=abort\n"));
        QVERIFY_THROWS_EXCEPTION(ZRException, vStation.FSettings.LoadSettings());
        QCOMPARE(vStation.FSettings.GI_ComPortNumber(), 4);
        QCOMPARE(vStation.FSettings.GS_Branch(), QString());
        QCOMPARE(vStation.zrValue(QStringLiteral("Appearance"), QStringLiteral("Title")), QStringLiteral("<absent>"));
        QCOMPARE(vStation.zrValue(QStringLiteral("Etc"), QStringLiteral("CallingType")), QStringLiteral("abort"));
    }

    // An installation that chose its icon size keeps it, also the smallest one.
    void storedIconSizeStays()
    {
        ZRCatalogueStation vStation;
        vStation.FStation.zrWriteText(QStringLiteral("data/CONFIG.ini"),
                                      QStringLiteral("[Appearance]\nPercentageBellImageWidth=1\n"
                                                     "PercentageBellImageHeight=2.5\n"));
        vStation.FSettings.LoadSettings();
        QCOMPARE(vStation.FSettings.GD_BellImageWidth(), 1.0);
        QCOMPARE(vStation.FSettings.GD_BellImageHeight(), 2.5);
        QCOMPARE(vStation.zrValue(QStringLiteral("Appearance"), QStringLiteral("PercentageBellImageWidth")),
                 QStringLiteral("1"));
    }

    void handEditedWrongTypesReadAsDefaults()
    {
        ZRCatalogueStation vStation;
        vStation.FStation.zrWriteText(QStringLiteral("data/CONFIG.ini"),
                                      QStringLiteral("[Appearance]\nPercentageHeightTitle=abc\nVisibleLog=yes\n"
                                                     "PercentageBellImageWidth=2,5\nSubCallCountCol=4\n"
                                                     "[Etc]\nComPortNumber=COM3\nComPortName= /dev/ttyUSB0 \n"));
        vStation.FSettings.LoadSettings();
        QCOMPARE(vStation.FSettings.GI_PercentageHeight_TitleBar(), 5);
        QCOMPARE(vStation.FSettings.GB_VisibleLog(), true);
        QCOMPARE(vStation.FSettings.GD_BellImageWidth(), 6.875);
        QCOMPARE(vStation.FSettings.GI_SubCallCount_Col(), 4);
        QCOMPARE(vStation.FSettings.GI_ComPortNumber(), 0);
        QCOMPARE(vStation.FSettings.GS_ComPortName(), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(vStation.zrValue(QStringLiteral("Appearance"), QStringLiteral("PercentageHeightTitle")),
                 QStringLiteral("5"));
    }

    void unchangedValuesWriteNothing()
    {
        ZRCatalogueStation vStation;
        vStation.FSettings.LoadSettings();
        ZRINI::zrSetBeforeReplace(&zrCountWrite);
        gWrites = 0;
        vStation.FSettings.SetGS_Title(QStringLiteral(" QUOR Monitoring Program "));
        vStation.FSettings.SetGI_SubCallCount_Col(2);
        vStation.FSettings.SetGB_VisibleLog(true);
        vStation.FSettings.SetGD_BellImageWidth(6.875);
        vStation.FSettings.SetGS_Branch(QStringLiteral("Unique"));
        vStation.FMainForm.SetzrLanguage(QStringLiteral("English "));
        QCOMPARE(gWrites, 0);
        // These two are always applied.
        vStation.FSettings.SetGI_DataBackupIntervalMinutes(180);
        vStation.FSettings.SetGS_DataBaseServerIP(QString());
        QCOMPARE(gWrites, 2);
        vStation.FSettings.SetGS_Title(QStringLiteral("Ward 3"));
        QCOMPARE(gWrites, 3);
    }

    void sideEffectsAreSignals()
    {
        ZRCatalogueStation vStation;
        ZRSettings &vSettings = vStation.FSettings;
        vSettings.LoadSettings();
        QSignalSpy vLayout(&vSettings, &ZRSettings::zrMonitoringViewLayout);
        QSignalSpy vLog(&vSettings, &ZRSettings::zrVisibleLogChanged);
        QSignalSpy vChart(&vSettings, &ZRSettings::zrVisibleChartChanged);
        QSignalSpy vCalling(&vSettings, &ZRSettings::zrCallingTypeChanged);
        QSignalSpy vBackup(&vSettings, &ZRSettings::zrDataBackupIntervalChanged);
        QSignalSpy vMapView(&vSettings, &ZRSettings::zrUseMapViewChanged);
        QSignalSpy vManager(&vSettings, &ZRSettings::zrVisibleBellManagerChanged);

        vSettings.SetGS_ColorFlashBlock_Call(QStringLiteral("clYellow"));
        vSettings.SetGI_SecondsCountDown_RemindCallTime(45);
        vSettings.SetGB_Flash_Border(true);
        QCOMPARE(vLayout.count(), 3);
        vSettings.SetGB_VisibleLog(false);
        vSettings.SetGB_VisibleChart(false);
        vSettings.SetGB_WarningSound(false);
        vSettings.SetGS_RestPostURL(QStringLiteral("https://example.invalid/post"));
        QCOMPARE(vLayout.count(), 3);
        QCOMPARE(vLog.count(), 1);
        QCOMPARE(vLog.at(0).at(0).toBool(), false);
        QCOMPARE(vChart.count(), 1);
        vSettings.SetGS_CallingType(QStringLiteral("normal"));
        QCOMPARE(vCalling.count(), 1);
        QCOMPARE(vLayout.count(), 4);
        vSettings.SetGI_DataBackupIntervalMinutes(0);
        QCOMPARE(vBackup.count(), 1);
        QCOMPARE(vBackup.at(0).at(0).toInt(), 0);
        vSettings.SetGS_UseMapView(QStringLiteral("1"));
        vSettings.SetGS_VisibleBellManager(QStringLiteral("0"));
        QCOMPARE(vMapView.count(), 1);
        QCOMPARE(vMapView.at(0).at(0).toBool(), true);
        QCOMPARE(vManager.count(), 1);
        QCOMPARE(vManager.at(0).at(0).toBool(), false);
        QCOMPARE(ZRUserStore::zrReadString(ZRREG::cVDNRegPath, QStringLiteral("umv")), QStringLiteral("1"));
    }

    void backupTimerInterval_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<qint64>("msecs");
        QTest::newRow("0") << 0 << qint64(432000000);
        QTest::newRow("60") << 60 << qint64(3600000);
        QTest::newRow("180") << 180 << qint64(10800000);
    }
    void backupTimerInterval()
    {
        QFETCH(int, minutes);
        QFETCH(qint64, msecs);
        QCOMPARE(ZRSettings::zrDataBackupIntervalMSecs(minutes), msecs);
    }

    void emptyBackupPathIsTheDataFolder()
    {
        ZRCatalogueStation vStation;
        vStation.FSettings.SetGS_DataBackupPath(QStringLiteral("/srv/backup"));
        vStation.FSettings.SetGS_DataBackupPath(QStringLiteral("  "));
        QCOMPARE(vStation.FSettings.GS_DataBackupPath(), ZRStationFolder::zrDataPath());
        QCOMPARE(vStation.zrValue(QStringLiteral("Etc"), QStringLiteral("DataBackupPath")),
                 ZRStationFolder::zrDataPath());
    }

    void startWithWindowSwitchesTheAutostartEntry()
    {
        ZRCatalogueStation vStation;
        vStation.FSettings.SetGB_StartWithWindow(true);
        QVERIFY(vStation.FStation.zrReadText(QStringLiteral("data/CONFIG.ini"))
                    .contains(QStringLiteral("StartWithWindow=1")));
        QFile vEntry(zrAutoStartPath());
        QVERIFY(vEntry.open(QIODevice::ReadOnly));
        QVERIFY(vEntry.readAll().contains("Hidden=false"));
        vEntry.close();
        vStation.FSettings.SetGB_StartWithWindow(false);
        QVERIFY(vEntry.open(QIODevice::ReadOnly));
        QVERIFY(vEntry.readAll().contains("Hidden=true"));
    }

    void settingsOutsideTheLoader()
    {
        ZRCatalogueStation vStation;
        ZRREG::zrSetString(QStringLiteral("dvc"), QStringLiteral("2"), ZRREG::cVDNRegPath);
        vStation.FSettings.zrLoadUserSettings();
        QCOMPARE(vStation.FSettings.GS_Device(), QStringLiteral("2"));
        QCOMPARE(vStation.FSettings.GS_VisibleBellManager(), QStringLiteral("0"));
        QCOMPARE(vStation.FSettings.GS_UseMapView(), QStringLiteral("0"));
        for (const char *vName : {"vbm", "vbt", "umv"})
            QCOMPARE(ZRUserStore::zrReadString(ZRREG::cVDNRegPath, QString::fromLatin1(vName)), QStringLiteral("0"));

        vStation.FSettings.zrLoadDataBaseServerIP();
        QCOMPARE(vStation.FSettings.GS_DataBaseServerIP(), QStringLiteral("127.0.0.1"));
        QCOMPARE(vStation.zrValue(QStringLiteral("Etc"), QStringLiteral("DataBaseServerIP")),
                 QStringLiteral("127.0.0.1"));
        vStation.FSettings.SetGS_DataBaseServerIP(QStringLiteral(" 10.0.0.2 "));
        QCOMPARE(vStation.zrValue(QStringLiteral("Etc"), QStringLiteral("DataBaseServerIP")),
                 QStringLiteral("10.0.0.2"));

        QCOMPARE(vStation.FSettings.GS_ActiveLogin(), QStringLiteral("1"));
        vStation.FSettings.SetGS_ActiveLogin(QStringLiteral("0"));
        QCOMPARE(vStation.FSettings.GS_ActiveLogin(), QStringLiteral("0"));
        QCOMPARE(vStation.zrValue(QStringLiteral("Etc"), QStringLiteral("ActiveLogin")), QStringLiteral("<absent>"));
    }

    void languageReturnsToEnglishAtStart()
    {
        ZRTestStation vFolder;
        vFolder.zrWriteText(QStringLiteral("data/CONFIG.ini"),
                            QStringLiteral("[Etc]\nLanguage=Deutsch\nConfirmPassword=0\n"));
        ZRMainFormSettings vMainForm;
        QCOMPARE(vMainForm.zrLanguage(), QStringLiteral("Deutsch"));
        QCOMPARE(vMainForm.zrConfirmPassword(), QStringLiteral("0"));
        QSignalSpy vTranslate(&vMainForm, &ZRMainFormSettings::zrLanguageChanged);
        vMainForm.zrResetLanguage();
        QCOMPARE(vMainForm.zrLanguage(), QStringLiteral("English"));
        QCOMPARE(vTranslate.count(), 1);
        QCOMPARE(
            ZRINI::zrGetString(QStringLiteral("Etc"), QStringLiteral("Language"), QStringLiteral("CONFIG"), QString()),
            QStringLiteral("English"));
        vMainForm.SetzrConfirmPassword(QStringLiteral(" 1 "));
        QCOMPARE(ZRINI::zrGetString(QStringLiteral("Etc"), QStringLiteral("ConfirmPassword"), QStringLiteral("CONFIG"),
                                    QString()),
                 QStringLiteral("1"));
    }

    void catalogueListsEverySettingOnce()
    {
        const auto vCatalogue = zrSettingsCatalogue();
        QSet<QString> vNames;
        QSet<QString> vPlaces;
        for (std::size_t vIndex = 0; vIndex < vCatalogue.size(); ++vIndex) {
            const ZRSettingDescriptor &vSetting = vCatalogue[vIndex];
            QCOMPARE(std::size_t(vSetting.Id), vIndex);
            QVERIFY2(!vNames.contains(vSetting.Name), qPrintable(vSetting.Name));
            vNames.insert(vSetting.Name);
            if (vSetting.Place.Store != ZRSettingStore::zrMemory) {
                const QString vPlace = vSetting.Place.Section + QLatin1Char('/') + vSetting.Place.Key;
                QVERIFY2(!vPlaces.contains(vPlace), qPrintable(vPlace));
                vPlaces.insert(vPlace);
            }
            QCOMPARE(&zrSettingDescriptor(QStringView(QString(vSetting.Name))), &vSetting);
        }
        QCOMPARE(vNames.size(), 79);
        QVERIFY_THROWS_EXCEPTION(ZRException, zrSettingDescriptor(u"GS_Nothing"));
    }

    void descriptorsTellTheScreenWhatToShow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("effect");
        QTest::newRow("col") << QStringLiteral("GI_SubCallCount_Col") << int(ZRSettingKind::zrInteger)
                             << QStringLiteral("Appearance/SubCallCountCol") << QVariant(2) << 1.0 << 6.0
                             << int(ZRSettingEffect::zrLayout);
        QTest::newRow("colour") << QStringLiteral("GS_ColorFlashBorder_Receive") << int(ZRSettingKind::zrColour)
                                << QStringLiteral("Appearance/ColorFlashBorderReceive")
                                << QVariant(QStringLiteral("$000098FF")) << double(INT_MIN) << double(INT_MAX)
                                << int(ZRSettingEffect::zrLayout);
        QTest::newRow("log") << QStringLiteral("GB_VisibleLog") << int(ZRSettingKind::zrBoolean)
                             << QStringLiteral("Appearance/VisibleLog") << QVariant(true) << double(INT_MIN)
                             << double(INT_MAX) << int(ZRSettingEffect::zrVisibleLog);
        QTest::newRow("image") << QStringLiteral("GD_BellImageWidth") << int(ZRSettingKind::zrFloat)
                               << QStringLiteral("Appearance/PercentageBellImageWidth") << QVariant(6.875) << 1.0
                               << 100.0 << int(ZRSettingEffect::zrBellImageSize);
        QTest::newRow("backup") << QStringLiteral("GI_DataBackupIntervalMinutes") << int(ZRSettingKind::zrInteger)
                                << QStringLiteral("Etc/DataBackupIntervalMinutes") << QVariant(180) << 60.0 << 10080.0
                                << int(ZRSettingEffect::zrDataBackupInterval);
        QTest::newRow("map view") << QStringLiteral("GS_UseMapView") << int(ZRSettingKind::zrSwitch)
                                  << QStringLiteral("/umv") << QVariant(QStringLiteral("0")) << double(INT_MIN)
                                  << double(INT_MAX) << int(ZRSettingEffect::zrUseMapView);
        QTest::newRow("logo") << QStringLiteral("GO_LOGO") << int(ZRSettingKind::zrPicture)
                              << QStringLiteral("/CNF_LOGO") << QVariant(QByteArray()) << double(INT_MIN)
                              << double(INT_MAX) << int(ZRSettingEffect::zrLayout);
    }
    void descriptorsTellTheScreenWhatToShow()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QString, place);
        QFETCH(QVariant, defaultValue);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, effect);
        ZRTestStation vFolder;
        const ZRSettingDescriptor &vSetting = zrSettingDescriptor(name);
        QCOMPARE(int(vSetting.Kind), kind);
        QCOMPARE(vSetting.Place.Section + QLatin1Char('/') + vSetting.Place.Key, place);
        QCOMPARE(vSetting.zrDefault(), defaultValue);
        QCOMPARE(vSetting.Rule.Min, min);
        QCOMPARE(vSetting.Rule.Max, max);
        QCOMPARE(int(vSetting.Effect), effect);
        QCOMPARE(zrSettingDescriptor(ZRSettingId::GS_CallingType).Rule.Choices,
                 QStringList({QStringLiteral("normal"), QStringLiteral("cancel")}));
        QCOMPARE(zrSettingDescriptor(ZRSettingId::GS_DataBackupPath).zrDefault().toString(),
                 ZRStationFolder::zrDataPath());
    }

    // The paging line belongs to the installation: its rows are in INSTALLATION.ini, where the
    // hosting station reads them, beside the keys that stay there (the database's password).
    void pagingSettingsLiveInTheInstallationFile()
    {
        ZRCatalogueStation vStation;
        vStation.FStation.zrWriteText(
            QStringLiteral("data/INSTALLATION.ini"),
            QStringLiteral("[Installation]\nDataBasePassword=secret\nPagingBaudRate=19200\n"));
        vStation.FSettings.LoadSettings();
        QCOMPARE(vStation.FSettings.GI_PagingBaudRate(), 19200);
        QCOMPARE(vStation.FSettings.GS_PagingFraming(), QStringLiteral("8N1"));
        vStation.FSettings.zrSetValue(ZRSettingId::GS_PagingPortName, QStringLiteral("/dev/ttyUSB1"));
        vStation.FSettings.zrSetValue(ZRSettingId::GS_PagingEscalation, QStringLiteral("0:5,30:6"));
        const ZRINI vIni(QStringLiteral("INSTALLATION"));
        QMap<QString, QString> vRead;
        for (const auto &[vKey, vValue] : vIni.zrDocument().zrSectionValues(QStringLiteral("Installation")))
            vRead.insert(vKey, vValue);
        QCOMPARE(vRead.value("PagingPortName"), QStringLiteral("/dev/ttyUSB1"));
        QCOMPARE(vRead.value("PagingEscalation"), QStringLiteral("0:5,30:6"));
        QCOMPARE(vRead.value("DataBasePassword"), QStringLiteral("secret"));
        QCOMPARE(vStation.zrValue(QStringLiteral("Etc"), QStringLiteral("PagingPortName")), QStringLiteral("<absent>"));
    }

    // What the screen writes through the catalogue is what the next start reads.
    void everyStoredSettingComesBackAtTheNextStart()
    {
        ZRCatalogueStation vStation;
        vStation.FSettings.LoadSettings();
        vStation.FSettings.zrLoadDataBaseServerIP();
        vStation.FSettings.zrLoadUserSettings();
        QSignalSpy vChanged(&vStation.FSettings, &ZRSettings::zrSettingChanged);
        std::map<ZRSettingId, QVariant> vWritten;
        for (const ZRSettingDescriptor &vSetting : zrSettingsCatalogue()) {
            const bool vStored = vSetting.Place.Store == ZRSettingStore::zrConfigFile ||
                                 vSetting.Place.Store == ZRSettingStore::zrInstallationFile ||
                                 vSetting.Place.Store == ZRSettingStore::zrUserStore;
            if (!vStored || vSetting.Load == ZRSettingLoad::zrAtStartUnread)
                continue;
            QVariant vValue;
            switch (vSetting.Kind) {
            case ZRSettingKind::zrInteger: {
                const qint32 vLowest = qint32(std::max(vSetting.Rule.Min, 0.0));
                vValue = vStation.FSettings.zrValue(vSetting.Id).toInt() == vLowest ? vLowest + 1 : vLowest;
                break;
            }
            case ZRSettingKind::zrBoolean:
                vValue = !vStation.FSettings.zrValue(vSetting.Id).toBool();
                break;
            case ZRSettingKind::zrFloat:
                vValue = 2.5;
                break;
            case ZRSettingKind::zrSwitch:
                vValue = QStringLiteral("1") == vStation.FSettings.zrValue(vSetting.Id) ? QStringLiteral("0")
                                                                                        : QStringLiteral("1");
                break;
            default: {
                // A choice other than the one stored, so that the change is one.
                const QStringList &vChoices = vSetting.Rule.Choices;
                const QString vNow = vStation.FSettings.zrValue(vSetting.Id).toString();
                vValue = vChoices.isEmpty() ? (QStringLiteral("x-") + vSetting.Name)
                                                  .left(vSetting.Rule.MaxLength > 0 ? vSetting.Rule.MaxLength : -1)
                         : vChoices.first().compare(vNow, Qt::CaseInsensitive) == 0 ? vChoices.last()
                                                                                    : vChoices.first();
            }
            }
            vStation.FSettings.zrSetValue(vSetting.Id, vValue);
            QCOMPARE(vStation.FSettings.zrValue(vSetting.Id), vValue);
            QCOMPARE(vChanged.last().at(0).value<ZRSettingId>(), vSetting.Id);
            vWritten[vSetting.Id] = vValue;
        }
        QVERIFY(vWritten.size() > 60);

        ZRMainFormSettings vMainForm;
        ZRSettings vAgain(vMainForm, vStation.FInstallation);
        vAgain.LoadSettings();
        vAgain.zrLoadDataBaseServerIP();
        vAgain.zrLoadUserSettings();
        for (const auto &[vId, vValue] : vWritten)
            QVERIFY2(vAgain.zrValue(vId) == vValue, qPrintable(zrSettingDescriptor(vId).Name));
    }

    void catalogueSetterKeepsTheRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("error");
        QTest::newRow("clamped") << QStringLiteral("GI_SubCallCount_Col") << QVariant(9) << QVariant(6) << QString();
        QTest::newRow("number text") << QStringLiteral("GI_SubCallCount_Row") << QVariant(QStringLiteral("3"))
                                     << QVariant(3) << QString();
        QTest::newRow("not a number") << QStringLiteral("GI_SubCallCount_Row") << QVariant(QStringLiteral("three"))
                                      << QVariant(6)
                                      << QStringLiteral("ZRException\rInvalid value of GI_SubCallCount_Row: three");
        QTest::newRow("cut") << QStringLiteral("GS_Branch") << QVariant(QStringLiteral("123456789012345678901234"))
                             << QVariant(QStringLiteral("12345678901234567890")) << QString();
        QTest::newRow("refused") << QStringLiteral("GS_CallingType") << QVariant(QStringLiteral("abort"))
                                 << QVariant(QStringLiteral("abort"))
                                 << QStringLiteral("ZRException\rUndefined CallingType: abort");
        QTest::newRow("floor") << QStringLiteral("GD_BellImageHeight") << QVariant(0.2) << QVariant(1.0) << QString();
    }
    void catalogueSetterKeepsTheRules()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QFETCH(QVariant, stored);
        QFETCH(QString, error);
        ZRCatalogueStation vStation;
        vStation.FSettings.LoadSettings();
        const ZRSettingId vId = zrSettingDescriptor(name).Id;
        QString vMessage;
        try {
            vStation.FSettings.zrSetValue(vId, value);
        } catch (const ZRException &vError) {
            vMessage = vError.message();
        }
        QCOMPARE(vMessage, error);
        QCOMPARE(vStation.FSettings.zrValue(vId), stored);
    }

    void logoComesFromTheStore()
    {
        ZRTestClock vClock;
        ZRCatalogueStation vStation;
        ZRMemoryLogoStore vStore;
        vStore.FBytes = cPng;
        vStation.FSettings.zrSetLogoStore(&vStore);
        vStation.FSettings.LoadSettings();
        QCOMPARE(vStation.FSettings.GO_LOGO().Bytes, cPng);
        QCOMPARE(vStation.FSettings.GO_LOGO().Extension, QStringLiteral("png"));
        QFile vFile(vStation.FStation.zrFile(QStringLiteral("image/logo.png")));
        QVERIFY(vFile.open(QIODevice::ReadOnly));
        QCOMPARE(vFile.readAll(), cPng);

        QSignalSpy vLayout(&vStation.FSettings, &ZRSettings::zrMonitoringViewLayout);
        vStation.FSettings.SetGO_LOGO(ZRLogo::zrFromBytes(cPng));
        QCOMPARE(vStore.FWrites, 0);
        QCOMPARE(vLayout.count(), 0);

        vStation.FSettings.SetGO_LOGO(ZRLogo::zrFromBytes(cGif));
        QCOMPARE(vStore.FWrites, 1);
        QCOMPARE(vStore.FBytes, cGif);
        QCOMPARE(vLayout.count(), 1);
        QCOMPARE(vStation.FSettings.GO_LOGO().Extension, QStringLiteral("gif"));
        QVERIFY(QFile::exists(vStation.FStation.zrFile(QStringLiteral("image/logo.gif"))));
        QVERIFY(QFile::exists(vStation.FStation.zrFile(QStringLiteral("image/logo240506070809.gif"))));
    }

    void logoThatIsNoPictureStaysEmpty_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("file");
        QTest::newRow("pdf") << cPdf << QStringLiteral("image/logo.pdf");
        QTest::newRow("unknown") << QByteArrayLiteral("\x01\x02\x03") << QStringLiteral("image/logo");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void logoThatIsNoPictureStaysEmpty()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, file);
        ZRCatalogueStation vStation;
        ZRMemoryLogoStore vStore;
        vStore.FBytes = bytes;
        vStation.FSettings.zrSetLogoStore(&vStore);
        vStation.FSettings.LoadSettings();
        QVERIFY(vStation.FSettings.GO_LOGO().isEmpty());
        QCOMPARE(vStation.FSettings.GS_Title(), QStringLiteral("QUOR Monitoring Program"));
        if (!file.isEmpty())
            QVERIFY(QFile::exists(vStation.FStation.zrFile(file)));
    }

    void logoExtensionBySignature_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("extension");
        QTest::newRow("gif") << QByteArrayLiteral("GI") << QStringLiteral("gif");
        QTest::newRow("xlsx") << QByteArrayLiteral("PK") << QStringLiteral("xlsx");
        QTest::newRow("bmp") << QByteArrayLiteral("BM") << QStringLiteral("bmp");
        QTest::newRow("pdf") << QByteArrayLiteral("%P") << QStringLiteral("pdf");
        QTest::newRow("png") << QByteArray::fromHex("8950") << QStringLiteral("png");
        QTest::newRow("txt") << QByteArrayLiteral("as") << QStringLiteral("txt");
        QTest::newRow("xls") << QByteArray::fromHex("d0cf") << QStringLiteral("xls");
        QTest::newRow("jpg") << QByteArray::fromHex("ffd8") << QStringLiteral("jpg");
        QTest::newRow("one byte") << QByteArray::fromHex("ff") << QString();
        QTest::newRow("other") << QByteArrayLiteral("ZZ") << QString();
    }
    void logoExtensionBySignature()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, extension);
        QCOMPARE(ZRLogo::zrExtension(bytes), extension);
    }
};

QTEST_GUILESS_MAIN(tst_Catalogue)
#include "tst_catalogue.moc"
