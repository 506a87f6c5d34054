#include "engine/receiver/ZRFrames.h"

#include "common/ZRException.h"
#include "engine/BellKeys.h"

namespace {

bool zrIsHexText(const QString &aText)
{
    for (const QChar vChar : aText) {
        if (!((vChar >= QLatin1Char('0') && vChar <= QLatin1Char('9')) ||
              (vChar >= QLatin1Char('A') && vChar <= QLatin1Char('F')) ||
              (vChar >= QLatin1Char('a') && vChar <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

QString zrHex2(quint8 aByte)
{
    return QStringLiteral("%1").arg(aByte, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString zrFrameText(const QByteArray &aFrame)
{
    return QString::fromLatin1(aFrame);
}

QString zrPrintableFrame(const QByteArray &aFrame)
{
    QString vText;
    vText.reserve(aFrame.size() * 2);
    for (const char vChar : aFrame) {
        const auto vByte = static_cast<quint8>(vChar);
        if (vByte < 0x20 || vByte >= 0x7F)
            vText += QLatin1Char('<') + zrHex2(vByte) + QLatin1Char('>');
        else
            vText += QLatin1Char(vChar);
    }
    return vText;
}

ZRBellPress zrDecodeEventFrame(const QByteArray &aFrame)
{
    // STX, key (2), one character, chip (6), then at least the ETX.
    if (aFrame.size() < 11 || aFrame.front() != zrSTX || aFrame.back() != zrETX)
        throw ZRError(QStringLiteral("Invalid event frame: ") + zrPrintableFrame(aFrame));
    ZRBellPress vPress;
    vPress.RawKey16 = QString::fromLatin1(aFrame.mid(1, 2));
    vPress.BellChip = QString::fromLatin1(aFrame.mid(4, 6));
    if (!zrIsHexText(vPress.BellChip))
        throw ZRError(QStringLiteral("Invalid event frame: ") + zrPrintableFrame(aFrame));
    vPress.BellChip = vPress.BellChip.toUpper();
    vPress.NoPower = QStringLiteral("0");
    vPress.LowBattery = QStringLiteral("0");
    vPress.BellKey16 = func_ReviseBellKey16(vPress.RawKey16, vPress.NoPower, vPress.LowBattery);
    return vPress;
}

QString zrDisplayCodeText(quint8 aCode)
{
    if (aCode <= 9)
        return QString(QLatin1Char(static_cast<char>('0' + aCode)));
    switch (aCode) {
    case 10:
    case 39:
        return QString();
    case 37:
        return QStringLiteral("-");
    case 38:
        return QStringLiteral("_");
    default:
        // 11..36 are "A".."Z"; the receiver means the same shift for every other value.
        return QString(QChar(static_cast<char16_t>(aCode + 54)));
    }
}

ZRLearningFrame zrDecodeLearningFrame(const QByteArray &aFrame)
{
    const QString vText = zrFrameText(aFrame);
    if (!aFrame.startsWith(zrLearningStart))
        throw ZRError(QStringLiteral("!vBellData.StartsWith(@): ") + vText);
    if (aFrame.size() != zrLearningFrameLength || !aFrame.endsWith(zrLearningEnd))
        throw ZRError(QStringLiteral("!vBellData.EndsWith(#): ") + vText);

    const auto vByte = [&](int aOffset) { return static_cast<quint8>(aFrame.at(aOffset)); };
    ZRLearningFrame vFrame;
    const quint8 vRawKey = vByte(3);
    vFrame.RawKeyHex = QString::number(vRawKey, 16).toUpper();
    if (!vFrame.zrCarriesBell())
        return vFrame;
    if (vFrame.RawKeyHex.size() != 2)
        throw ZRError(QStringLiteral("Length(vBellOXHex)<>2"));

    // Bit 0 tells the receive flag; the key code is the raw code less 3 or 2 in its second digit.
    // A second digit too small gives a code no key list holds, and the lookup reports it.
    const bool vReceive = (vRawKey & 0x01) != 0;
    const int vSecond = (vRawKey & 0x0F) - (vReceive ? 3 : 2);
    vFrame.Receive = vReceive ? QStringLiteral("O") : QStringLiteral("X");
    vFrame.BellKey16 = vFrame.RawKeyHex.left(1) + QString::number(vSecond, 16).toUpper();

    vFrame.BellChip = zrHex2(vByte(7)) + zrHex2(vByte(6)) + zrHex2(vByte(5));
    for (const int vOffset : {9, 10, 11, 13, 14, 15})
        vFrame.Display += zrDisplayCodeText(vByte(vOffset));
    return vFrame;
}
