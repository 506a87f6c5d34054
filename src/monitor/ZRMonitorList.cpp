#include "monitor/ZRMonitorList.h"

#include "common/ZRColor.h"
#include "common/ZRTimeText.h"
#include "engine/calls/ZRCallRow.h"
#include "settings/ZRSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ZRMonitorList {

QString zrCssColor(const QString &aColorText, const QString &aFallback)
{
    const std::optional<ZRColorValue> vColor = ZRColor::zrStringToColor(aColorText);
    if (!vColor || *vColor == ZRColor::clNone || *vColor == ZRColor::clDefault)
        return aFallback;
    // 0x00BBGGRR
    const auto vValue = quint32(*vColor);
    return QStringLiteral("#%1%2%3")
        .arg(vValue & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((vValue >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((vValue >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

QByteArray zrJson(const ZRCallList &aCalls, const ZRMonitorLook &aLook)
{
    QJsonArray vCalls;
    for (const ZRCallRow &vRow : ZRCallRow::zrRowsOf(aCalls.zrRows())) {
        vCalls.append(QJsonObject{
            {QStringLiteral("CAL_ZRID"), QString::number(vRow.CAL_ZRID)},
            {QStringLiteral("CAL_STATUS"), vRow.CAL_STATUS},
            {QStringLiteral("CAL_BELL_CHIP"), vRow.CAL_BELL_CHIP},
            {QStringLiteral("CAL_BELL_KEY16"), vRow.CAL_BELL_KEY16},
            {QStringLiteral("CAL_DISPLAY1"), vRow.CAL_DISPLAY1},
            {QStringLiteral("CAL_DISPLAY2"), vRow.CAL_DISPLAY2},
            {QStringLiteral("CAL_CALL_TIME"), vRow.CAL_CALL_TIME},
            {QStringLiteral("CAL_ACTION_TIME"), vRow.CAL_ACTION_TIME},
            {QStringLiteral("CAL_RECEIVE_USER"), vRow.CAL_RECEIVE_USER},
            {QStringLiteral("CAL_COMPLETE_TIME"), vRow.CAL_COMPLETE_TIME},
            {QStringLiteral("BEL_COLOR"), zrCssColor(vRow.BEL_COLOR, aLook.Call)},
        });
    }
    const QJsonObject vLook{
        {QStringLiteral("Title"), aLook.Title},
        {QStringLiteral("PositionNewCall"), aLook.PositionNewCall},
        {QStringLiteral("UseChipGroup"), aLook.UseChipGroup},
        {QStringLiteral("DealingSeconds"), aLook.DealingSeconds},
        {QStringLiteral("FlashBlock"), aLook.FlashBlock},
        {QStringLiteral("UseBellColor"), aLook.UseBellColor},
        {QStringLiteral("Default"), aLook.Default},
        {QStringLiteral("Call"), aLook.Call},
        {QStringLiteral("ReCall"), aLook.ReCall},
        {QStringLiteral("Receive"), aLook.Receive},
        {QStringLiteral("Complete"), aLook.Complete},
        {QStringLiteral("Text"), aLook.Text},
        {QStringLiteral("TitleBar"), aLook.TitleBar},
        {QStringLiteral("TitleText"), aLook.TitleText},
    };
    QByteArray vJson = QJsonDocument(QJsonObject{{QStringLiteral("Look"), vLook}, {QStringLiteral("Calls"), vCalls}})
                           .toJson(QJsonDocument::Compact);
    // Display texts are anyone's: no "<" reaches a browser that might take the JSON for markup.
    return vJson.replace('<', "\\u003c");
}

QByteArray zrStamped(const QByteArray &aJson, const QDateTime &aNow)
{
    const QByteArray vNow = "{\"Now\":\"" + ZRTimeText::zrFromDateTime(aNow).toLatin1() + '"';
    const QByteArray vRest = aJson.trimmed().mid(1).trimmed();
    return vRest.startsWith('}') || vRest.isEmpty() ? vNow + '}' : vNow + ',' + vRest;
}

} // namespace ZRMonitorList

ZRMonitorLook ZRMonitorLook::zrFrom(const ZRSettings &aSettings)
{
    using ZRMonitorList::zrCssColor;
    ZRMonitorLook v;
    v.Title = aSettings.GS_Title();
    v.PositionNewCall = aSettings.GS_Position_NewCall();
    v.UseChipGroup = aSettings.GB_UseChipGroup();
    v.DealingSeconds = aSettings.GI_SecondsCountDown_DealingTime();
    v.FlashBlock = aSettings.GB_Flash_Block();
    v.UseBellColor = aSettings.GB_ColorFlashBlockUseBellSetting_Call();
    v.Default = zrCssColor(aSettings.GS_ColorDefaultBlock(), QStringLiteral("#ffffff"));
    v.Call = zrCssColor(aSettings.GS_ColorFlashBlock_Call(), QStringLiteral("#ff0000"));
    v.ReCall = zrCssColor(aSettings.GS_ColorFlashBlock_ReCall(), QStringLiteral("#0000ff"));
    v.Receive = zrCssColor(aSettings.GS_ColorFlashBlock_Receive(), QStringLiteral("#ff9800"));
    v.Complete = zrCssColor(aSettings.GS_ColorFlashBlock_Complete(), QStringLiteral("#008000"));
    v.Text = zrCssColor(aSettings.GS_ColorFont_Display1(), QStringLiteral("#000000"));
    v.TitleBar = zrCssColor(aSettings.GS_ColorBackground_TitleBar(), QStringLiteral("#800000"));
    v.TitleText = zrCssColor(aSettings.GS_ColorFont_Title(), QStringLiteral("#ffffff"));
    return v;
}
