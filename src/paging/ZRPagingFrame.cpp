#include "paging/ZRPagingFrame.h"

#include "common/ZRException.h"

namespace ZRPagingFrame {
QByteArray zrPoll(char aAddress)
{
    return QByteArray(1, EOT) + aAddress + ENQ;
}

QByteArray zrSelect(char aAddress)
{
    return QByteArray(1, aAddress) + ENQ;
}

char zrBcc(const QByteArray &aAfterSoh)
{
    char vBcc = 0;
    for (char vChar : aAfterSoh)
        vBcc = static_cast<char>(vBcc ^ vChar);
    return vBcc;
}

static bool zrIsControl(char aChar)
{
    const auto vCode = static_cast<unsigned char>(aChar);
    return vCode < 0x20 || vCode == 0x7F;
}

QByteArray zrBlock(char aHeader, const QList<ZRRecord> &aRecords)
{
    if (zrIsControl(aHeader))
        throw ZRException(QStringLiteral("Paging block header is a control character"));
    QByteArray vBody;
    vBody += aHeader;
    vBody += STX;
    for (qsizetype i = 0; i < aRecords.size(); ++i) {
        const ZRRecord &vRecord = aRecords.at(i);
        if (zrIsControl(vRecord.FIdent))
            throw ZRException(QStringLiteral("Paging record identifier is a control character"));
        for (char vChar : vRecord.FData)
            if (zrIsControl(vChar))
                throw ZRException(QStringLiteral("Paging record %1 holds a control character")
                                      .arg(QChar::fromLatin1(vRecord.FIdent)));
        if (i > 0)
            vBody += RS;
        vBody += vRecord.FIdent;
        vBody += US;
        vBody += vRecord.FData;
    }
    vBody += ETX;
    return SOH + vBody + zrBcc(vBody);
}

QByteArray zrDisplayText(const QString &aText, int aLength, bool aSevenBit)
{
    QByteArray vText;
    const int vLimit = aSevenBit ? 0x7E : 0xFF;
    for (QChar vChar : aText) {
        if (vText.size() >= aLength)
            break;
        const char16_t vCode = vChar.unicode();
        if (vCode < 0x20 || (vCode >= 0x7F && vCode < 0xA0))
            vText += ' ';
        else if (vCode > vLimit)
            vText += '?';
        else
            vText += static_cast<char>(vCode);
    }
    return vText;
}

QByteArray zrCallBlock(const QString &aAddress, const QString &aText, int aPriority, int aTextLength, bool aSevenBit)
{
    if (aAddress.isEmpty())
        throw ZRException(QStringLiteral("Paging call address is empty"));
    for (QChar vChar : aAddress)
        if (!vChar.isDigit() || vChar.unicode() > 0x7F)
            throw ZRException(QStringLiteral("Paging call address \"%1\" is not a number").arg(aAddress));
    if (aPriority < 1 || aPriority > 9)
        throw ZRException(QStringLiteral("Paging priority %1 is not between 1 and 9").arg(aPriority));
    return zrBlock(HeaderCall, {{RecordCallAddress, aAddress.toLatin1()},
                                {RecordDisplayMessage, zrDisplayText(aText, aTextLength, aSevenBit)},
                                {RecordPriority, QByteArray::number(aPriority)}});
}

bool zrParseBlock(const QByteArray &aBlock, ZRBlock *aOut)
{
    if (aBlock.size() < 5 || aBlock.at(0) != SOH || aBlock.at(2) != STX || aBlock.at(aBlock.size() - 2) != ETX)
        return false;
    if (zrBcc(aBlock.mid(1, aBlock.size() - 2)) != aBlock.back())
        return false;
    ZRBlock vBlock;
    vBlock.FHeader = aBlock.at(1);
    const QByteArray vRecords = aBlock.mid(3, aBlock.size() - 5);
    if (!vRecords.isEmpty())
        for (const QByteArray &vRecord : vRecords.split(RS)) {
            if (vRecord.size() < 2 || vRecord.at(1) != US)
                return false;
            vBlock.FRecords.append({vRecord.at(0), vRecord.mid(2)});
        }
    *aOut = vBlock;
    return true;
}
} // namespace ZRPagingFrame
