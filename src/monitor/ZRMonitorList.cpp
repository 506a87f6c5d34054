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

namespace {

// The columns of a call the page reads, in the order of the text.
const QStringList &zrColumnNames()
{
    static const QStringList cNames{
        QStringLiteral("CAL_ZRID"),          QStringLiteral("CAL_STATUS"),      QStringLiteral("CAL_BELL_CHIP"),
        QStringLiteral("CAL_BELL_KEY16"),    QStringLiteral("CAL_DISPLAY1"),    QStringLiteral("CAL_DISPLAY2"),
        QStringLiteral("CAL_CALL_TIME"),     QStringLiteral("CAL_ACTION_TIME"), QStringLiteral("CAL_RECEIVE_USER"),
        QStringLiteral("CAL_COMPLETE_TIME"), QStringLiteral("BEL_COLOR")};
    return cNames;
}

// A call's values of zrColumnNames, BEL_COLOR as the row holds it.
QStringList zrColumns(const ZRCallRow &aRow)
{
    return {QString::number(aRow.CAL_ZRID),
            aRow.CAL_STATUS,
            aRow.CAL_BELL_CHIP,
            aRow.CAL_BELL_KEY16,
            aRow.CAL_DISPLAY1,
            aRow.CAL_DISPLAY2,
            aRow.CAL_CALL_TIME,
            aRow.CAL_ACTION_TIME,
            aRow.CAL_RECEIVE_USER,
            aRow.CAL_COMPLETE_TIME,
            aRow.BEL_COLOR};
}

// One call's object as it stands in the list's text.
QByteArray zrCallText(const QStringList &aColumns, const ZRMonitorLook &aLook)
{
    QJsonObject vCall;
    for (qsizetype i = 0; i < aColumns.size(); ++i)
        vCall.insert(zrColumnNames().at(i), aColumns.at(i));
    const QString vColorName = QStringLiteral("BEL_COLOR");
    vCall.insert(vColorName, zrCssColor(vCall.value(vColorName).toString(), aLook.Call));
    return QJsonDocument(vCall).toJson(QJsonDocument::Compact);
}

// The list's text from the calls' texts in order.
QByteArray zrListText(const QList<QByteArray> &aCalls, const ZRMonitorLook &aLook)
{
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
    // The keys in the order a JSON object of Qt writes them.
    QByteArray vJson = "{\"Calls\":[";
    for (qsizetype i = 0; i < aCalls.size(); ++i) {
        if (i > 0)
            vJson += ',';
        vJson += aCalls.at(i);
    }
    vJson += "],\"Look\":" + QJsonDocument(vLook).toJson(QJsonDocument::Compact) + '}';
    // Display texts are anyone's: no "<" reaches a browser that might take the JSON for markup.
    return vJson.replace('<', "\\u003c");
}

} // namespace

QByteArray zrJson(const ZRCallList &aCalls, const ZRMonitorLook &aLook)
{
    QList<QByteArray> vCalls;
    vCalls.reserve(aCalls.zrCount());
    for (const ZRCallRow &vRow : aCalls)
        vCalls << zrCallText(zrColumns(vRow), aLook);
    return zrListText(vCalls, aLook);
}

QByteArray zrStamped(const QByteArray &aJson, const QDateTime &aNow)
{
    const QByteArray vNow = "{\"Now\":\"" + ZRTimeText::zrFromDateTime(aNow).toLatin1() + '"';
    const QByteArray vRest = aJson.trimmed().mid(1).trimmed();
    return vRest.startsWith('}') || vRest.isEmpty() ? vNow + '}' : vNow + ',' + vRest;
}

} // namespace ZRMonitorList

QByteArray ZRMonitorJson::zrJson(const ZRCallList &aCalls, const ZRMonitorLook &aLook)
{
    if (aLook.Call != FCallColor) {
        FCalls.clear();
        FCallColor = aLook.Call;
    }
    QHash<qint64, ZRKept> vKept;
    vKept.reserve(aCalls.zrCount());
    QList<QByteArray> vCalls;
    vCalls.reserve(aCalls.zrCount());
    for (const ZRCallRow &vRow : aCalls) {
        QStringList vColumns = ZRMonitorList::zrColumns(vRow);
        auto vAt = FCalls.find(vRow.CAL_ZRID);
        if (vAt == FCalls.end() || vAt->Columns != vColumns) {
            QByteArray vText = ZRMonitorList::zrCallText(vColumns, aLook);
            vAt = FCalls.insert(vRow.CAL_ZRID, ZRKept{std::move(vColumns), std::move(vText)});
        }
        vCalls << vAt->Text;
        vKept.insert(vRow.CAL_ZRID, *vAt);
    }
    // What left the list is let go.
    FCalls = std::move(vKept);
    return ZRMonitorList::zrListText(vCalls, aLook);
}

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
