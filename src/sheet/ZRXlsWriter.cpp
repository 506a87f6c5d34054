#include "sheet/ZRXlsWriter.h"

#include "common/ZRException.h"
#include "sheet/ZRGsf.h"
#include "sheet/ZRSheetReader.h"

#include <QHash>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

constexpr int vMaxRows = 65536;
constexpr int vMaxColumns = 256;
constexpr int vMaxText = 32767;
constexpr int vMaxRecord = 8224; // payload of one record, CONTINUE included

// Record types of BIFF8.
enum : quint16 {
    rtEOF = 0x000A,
    rtDATEMODE = 0x0022,
    rtFONT = 0x0031,
    rtFORMAT = 0x041E,
    rtCONTINUE = 0x003C,
    rtWINDOW1 = 0x003D,
    rtCODEPAGE = 0x0042,
    rtCOLINFO = 0x007D,
    rtBOUNDSHEET = 0x0085,
    rtXF = 0x00E0,
    rtSST = 0x00FC,
    rtLABELSST = 0x00FD,
    rtEXTSST = 0x00FF,
    rtDIMENSIONS = 0x0200,
    rtNUMBER = 0x0203,
    rtBOOLERR = 0x0205,
    rtWINDOW2 = 0x023E,
    rtSTYLE = 0x0293,
    rtBOF = 0x0809,
};

constexpr quint16 vCellXf = 15; // the default cell format
constexpr quint16 vBoldXf = 16;

// Little-endian payload builder.
class ZRBytes
{
public:
    ZRBytes &u8(quint8 aValue)
    {
        FBytes.append(char(aValue));
        return *this;
    }
    ZRBytes &u16(quint16 aValue)
    {
        char vBuffer[2];
        qToLittleEndian(aValue, vBuffer);
        FBytes.append(vBuffer, 2);
        return *this;
    }
    ZRBytes &u32(quint32 aValue)
    {
        char vBuffer[4];
        qToLittleEndian(aValue, vBuffer);
        FBytes.append(vBuffer, 4);
        return *this;
    }
    ZRBytes &f64(double aValue)
    {
        quint64 vBits;
        std::memcpy(&vBits, &aValue, sizeof vBits);
        char vBuffer[8];
        qToLittleEndian(vBits, vBuffer);
        FBytes.append(vBuffer, 8);
        return *this;
    }
    ZRBytes &utf16(const QString &aText)
    {
        for (const QChar vChar : aText)
            u16(vChar.unicode());
        return *this;
    }
    // ShortXLUnicodeString: 8-bit length, always stored as UTF-16.
    ZRBytes &shortString(const QString &aText) { return u8(quint8(aText.size())).u8(1).utf16(aText); }
    const QByteArray &bytes() const { return FBytes; }

private:
    QByteArray FBytes;
};

class ZRStream
{
public:
    void record(quint16 aType, const ZRBytes &aPayload) { record(aType, aPayload.bytes()); }
    void record(quint16 aType, const QByteArray &aPayload)
    {
        ZRBytes vHeader;
        vHeader.u16(aType).u16(quint16(aPayload.size()));
        FBytes += vHeader.bytes();
        FBytes += aPayload;
    }
    qsizetype size() const { return FBytes.size(); }
    QByteArray &bytes() { return FBytes; }

private:
    QByteArray FBytes;
};

void zrBof(ZRStream &aStream, quint16 aKind)
{
    // BIFF8, build 3515 of 1996: what readers expect of an Excel 97 file.
    aStream.record(rtBOF, ZRBytes().u16(0x0600).u16(aKind).u16(0x0DBB).u16(0x07CC).u32(0x00000041).u32(0x00000006));
}

void zrFont(ZRStream &aStream, bool aBold)
{
    aStream.record(rtFONT, ZRBytes()
                               .u16(200) // 10 points
                               .u16(0)
                               .u16(0x7FFF)
                               .u16(aBold ? 700 : 400)
                               .u16(0)
                               .u8(0)
                               .u8(0)
                               .u8(0)
                               .u8(0)
                               .shortString(QStringLiteral("Arial")));
}

void zrXf(ZRStream &aStream, quint16 aFont, bool aStyle, quint16 aFormat = 0)
{
    aStream.record(rtXF, ZRBytes()
                             .u16(aFont)
                             .u16(aFormat)                  // 0: General
                             .u16(aStyle ? 0xFFF5 : 0x0001) // locked; style or cell of style 0
                             .u8(0x20)                      // bottom aligned
                             .u8(0)
                             .u8(0)
                             .u8(aStyle ? 0 : (aFormat ? 0xFC : 0xF8)) // which attributes are its own
                             .u32(0)
                             .u32(0)
                             .u16(0x20C0));
}

struct ZRSstPosition
{
    quint32 Stream; // where the string starts in the workbook stream
    quint16 Record; // and in its record, header included
};

// The shared string table, split into CONTINUE records; a string may break between characters,
// each continued part starting again with its option byte. Strings of Latin-1 characters are
// stored with one byte a character, as spreadsheet programs do.
QList<ZRSstPosition> zrWriteSst(ZRStream &aStream, const QStringList &aStrings, quint32 aTotal)
{
    QList<ZRSstPosition> vPositions;
    QByteArray vRecord;
    quint16 vType = rtSST;
    ZRBytes vCounts;
    vCounts.u32(aTotal).u32(quint32(aStrings.size()));
    vRecord = vCounts.bytes();
    const auto vFlush = [&] {
        aStream.record(vType, vRecord);
        vType = rtCONTINUE;
        vRecord.clear();
    };
    for (const QString &vText : aStrings) {
        const bool vWide = std::any_of(vText.begin(), vText.end(), [](QChar aChar) { return aChar.unicode() > 0xFF; });
        const int vCharSize = vWide ? 2 : 1;
        if (vRecord.size() + 3 + std::min<qsizetype>(vCharSize, vText.size() * vCharSize) > vMaxRecord)
            vFlush();
        vPositions.append({quint32(aStream.size() + 4 + vRecord.size()), quint16(4 + vRecord.size())});
        vRecord += ZRBytes().u16(quint16(vText.size())).u8(vWide ? 1 : 0).bytes();
        qsizetype vDone = 0;
        while (vDone < vText.size()) {
            const qsizetype vRoom = (vMaxRecord - vRecord.size()) / vCharSize;
            if (vRoom <= 0) {
                vFlush();
                vRecord += ZRBytes().u8(vWide ? 1 : 0).bytes();
                continue;
            }
            const qsizetype vTake = std::min(vRoom, vText.size() - vDone);
            const QString vPart = vText.mid(vDone, vTake);
            vRecord += vWide ? ZRBytes().utf16(vPart).bytes() : vPart.toLatin1();
            vDone += vTake;
        }
    }
    vFlush();
    return vPositions;
}

void zrWriteExtSst(ZRStream &aStream, const QList<ZRSstPosition> &aPositions)
{
    const int vPerBucket = std::max<int>(8, int((aPositions.size() + 127) / 128));
    ZRBytes vPayload;
    vPayload.u16(quint16(vPerBucket));
    for (qsizetype i = 0; i < aPositions.size(); i += vPerBucket)
        vPayload.u32(aPositions.at(i).Stream).u16(aPositions.at(i).Record).u16(0);
    aStream.record(rtEXTSST, vPayload);
}

enum class ZRCellKind { ckEmpty, ckText, ckNumber, ckBool };

ZRCellKind zrKind(const QVariant &aValue)
{
    switch (aValue.typeId()) {
    case QMetaType::UnknownType:
        return ZRCellKind::ckEmpty;
    case QMetaType::Bool:
        return ZRCellKind::ckBool;
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return ZRCellKind::ckNumber;
    default:
        return ZRCellKind::ckText; // dates and the rest as the text they show
    }
}

QString zrLimitCause(const ZRSheet &aSheet)
{
    if (aSheet.zrRowCount() > vMaxRows)
        return QStringLiteral("an .xls sheet holds at most %1 rows, this one has %2")
            .arg(vMaxRows)
            .arg(aSheet.zrRowCount());
    if (aSheet.zrColumnCount() > vMaxColumns)
        return QStringLiteral("an .xls sheet holds at most %1 columns, this one has %2")
            .arg(vMaxColumns)
            .arg(aSheet.zrColumnCount());
    return QString();
}

} // namespace

QByteArray ZRXlsWriter::zrWorkbookStream(const ZRSheet &aSheet, const QString &aSheetName, int aBoldRows,
                                         const QHash<int, QString> &aColumnFormats)
{
    if (const QString vCause = zrLimitCause(aSheet); !vCause.isEmpty())
        throw ZRError(vCause);
    const QString vSheetName = aSheetName.left(31).isEmpty() ? QStringLiteral("Sheet1") : aSheetName.left(31);

    // Shared strings and the column widths, in one pass over the cells.
    QStringList vStrings;
    QHash<QString, quint32> vStringIndex;
    quint32 vTextCells = 0;
    QList<int> vWidths(aSheet.zrColumnCount(), 8);
    for (int vRow = 0; vRow < aSheet.zrRowCount(); ++vRow) {
        for (int vColumn = 0; vColumn < aSheet.zrColumnCount(); ++vColumn) {
            const QVariant vValue = aSheet.zrCell(vRow, vColumn);
            const ZRCellKind vKind = zrKind(vValue);
            if (vKind == ZRCellKind::ckEmpty)
                continue;
            const QString vText = ZRSheet::zrValueText(vValue);
            vWidths[vColumn] = std::max<int>(vWidths[vColumn], int(std::min<qsizetype>(vText.size() + 2, 60)));
            if (vKind != ZRCellKind::ckText)
                continue;
            if (vText.size() > vMaxText)
                throw ZRError(QStringLiteral("a cell holds more than %1 characters").arg(vMaxText));
            ++vTextCells;
            if (!vStringIndex.contains(vText)) {
                vStringIndex.insert(vText, quint32(vStrings.size()));
                vStrings << vText;
            }
        }
    }

    ZRStream vGlobals;
    zrBof(vGlobals, 0x0005);
    vGlobals.record(rtCODEPAGE, ZRBytes().u16(0x04B0)); // UTF-16
    vGlobals.record(rtWINDOW1,
                    ZRBytes().u16(0).u16(0).u16(0x3000).u16(0x2000).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258));
    vGlobals.record(rtDATEMODE, ZRBytes().u16(0));
    // Fonts 0 to 3 are the normal font (index 4 does not exist in BIFF); the bold one is 5.
    for (int i = 0; i < 4; ++i)
        zrFont(vGlobals, false);
    zrFont(vGlobals, true);
    // Number formats of their own from 164 on, each with a cell format after the bold one.
    QStringList vCodes;
    QHash<int, quint16> vColumnXf;
    for (auto vIt = aColumnFormats.constBegin(); vIt != aColumnFormats.constEnd(); ++vIt) {
        if (!vCodes.contains(vIt.value()))
            vCodes << vIt.value();
        vColumnXf.insert(vIt.key(), quint16(vBoldXf + 1 + vCodes.indexOf(vIt.value())));
    }
    for (int i = 0; i < vCodes.size(); ++i)
        vGlobals.record(rtFORMAT,
                        ZRBytes().u16(quint16(164 + i)).u16(quint16(vCodes.at(i).size())).u8(1).utf16(vCodes.at(i)));
    for (int i = 0; i < 15; ++i)
        zrXf(vGlobals, 0, true);
    zrXf(vGlobals, 0, false);
    zrXf(vGlobals, 5, false);
    for (int i = 0; i < vCodes.size(); ++i)
        zrXf(vGlobals, 0, false, quint16(164 + i));
    vGlobals.record(rtSTYLE, ZRBytes().u16(0x8000).u8(0).u8(0xFF));
    const qsizetype vSheetOffsetAt = vGlobals.size() + 4;
    vGlobals.record(rtBOUNDSHEET, ZRBytes().u32(0).u8(0).u8(0).shortString(vSheetName));
    const QList<ZRSstPosition> vPositions = zrWriteSst(vGlobals, vStrings, vTextCells);
    zrWriteExtSst(vGlobals, vPositions);
    vGlobals.record(rtEOF, QByteArray());
    qToLittleEndian(quint32(vGlobals.size()), vGlobals.bytes().data() + vSheetOffsetAt);

    ZRStream vSheet;
    zrBof(vSheet, 0x0010);
    for (int vColumn = 0; vColumn < vWidths.size(); ++vColumn)
        vSheet.record(rtCOLINFO, ZRBytes()
                                     .u16(quint16(vColumn))
                                     .u16(quint16(vColumn))
                                     .u16(quint16(vWidths.at(vColumn) * 256))
                                     .u16(vCellXf)
                                     .u16(0)
                                     .u16(0));
    vSheet.record(
        rtDIMENSIONS,
        ZRBytes().u32(0).u32(quint32(aSheet.zrRowCount())).u16(0).u16(quint16(aSheet.zrColumnCount())).u16(0));
    for (int vRow = 0; vRow < aSheet.zrRowCount(); ++vRow) {
        const quint16 vXf = vRow < aBoldRows ? vBoldXf : vCellXf;
        for (int vColumn = 0; vColumn < aSheet.zrColumnCount(); ++vColumn) {
            const QVariant vValue = aSheet.zrCell(vRow, vColumn);
            ZRBytes vCell;
            vCell.u16(quint16(vRow)).u16(quint16(vColumn)).u16(vXf);
            switch (zrKind(vValue)) {
            case ZRCellKind::ckEmpty:
                continue;
            case ZRCellKind::ckText:
                vSheet.record(rtLABELSST, vCell.u32(vStringIndex.value(ZRSheet::zrValueText(vValue))));
                break;
            case ZRCellKind::ckBool:
                vSheet.record(rtBOOLERR, vCell.u8(vValue.toBool() ? 1 : 0).u8(0));
                break;
            case ZRCellKind::ckNumber:
                if (vRow >= aBoldRows && vColumnXf.contains(vColumn)) {
                    vCell = ZRBytes();
                    vCell.u16(quint16(vRow)).u16(quint16(vColumn)).u16(vColumnXf.value(vColumn));
                }
                vSheet.record(rtNUMBER, vCell.f64(vValue.toDouble()));
                break;
            }
        }
    }
    vSheet.record(rtWINDOW2, ZRBytes().u16(0x06B6).u16(0).u16(0).u16(0x0040).u16(0).u16(0).u16(0).u32(0));
    vSheet.record(rtEOF, QByteArray());

    QByteArray vStream = vGlobals.bytes() + vSheet.bytes();
    // Below 4096 bytes the container would keep the stream in its mini stream, which some
    // spreadsheet programs refuse for a workbook.
    if (vStream.size() < 4096)
        vStream.append(4096 - vStream.size(), '\0');
    return vStream;
}

void ZRXlsWriter::zrWriteXls(const QString &aFileName, const ZRSheet &aSheet, const QString &aSheetName, int aBoldRows,
                             const QHash<int, QString> &aColumnFormats)
{
    try {
        ZRGsf::zrWriteOle2(aFileName, QStringLiteral("Workbook"),
                           zrWorkbookStream(aSheet, aSheetName, aBoldRows, aColumnFormats));
    } catch (const ZRError &vError) {
        throw ZRError(zrSheetFileError(QStringLiteral("write"), aFileName, vError.message()));
    }
}

void ZRXlsWriter::zrWriteXlsTable(const QString &aFileName, const QStringList &aCaptions,
                                  const QList<QVariantList> &aRows, const QString &aSheetName,
                                  const QHash<int, QString> &aColumnFormats)
{
    ZRSheet vSheet;
    try {
        for (int vColumn = 0; vColumn < aCaptions.size(); ++vColumn)
            vSheet.zrSetCell(0, vColumn, aCaptions.at(vColumn));
        for (int vRow = 0; vRow < aRows.size(); ++vRow) {
            const QVariantList &vValues = aRows.at(vRow);
            for (int vColumn = 0; vColumn < vValues.size(); ++vColumn)
                vSheet.zrSetCell(vRow + 1, vColumn, vValues.at(vColumn));
        }
    } catch (const ZRError &vError) {
        throw ZRError(zrSheetFileError(QStringLiteral("write"), aFileName, vError.message()));
    }
    zrWriteXls(aFileName, vSheet, aSheetName, 1, aColumnFormats);
}
