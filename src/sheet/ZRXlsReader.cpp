#include "common/ZRException.h"
#include "sheet/ZRGsf.h"
#include "sheet/ZRSheetFormats.h"

#include <QFile>
#include <QtEndian>
#include <freexl.h>

namespace {

QString zrFreexlText(int aCode)
{
    switch (aCode) {
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("not enough memory");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
    case FREEXL_BIFF_INVALID_BOF:
        return QStringLiteral("an OLE2 document that holds no workbook");
    case FREEXL_CRAFTED_FILE:
        return QStringLiteral("the file is damaged (it looks crafted)");
    default:
        return QStringLiteral("the file is damaged or truncated (FreeXL error %1)").arg(aCode);
    }
}

struct ZRFreexlHandle
{
    const void *Handle = nullptr;
    ~ZRFreexlHandle() { freexl_close(Handle); }
};

struct ZRFormulaResult
{
    int Row;
    int Column;
    QVariant Value;
};

QString zrErrorText(quint8 aCode)
{
    switch (aCode) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    default:
        return QStringLiteral("#N/A");
    }
}

// The text of a STRING record: 16-bit length, option byte, Latin-1 or UTF-16 characters.
QString zrBiffString(QByteArrayView aPayload)
{
    if (aPayload.size() < 3)
        return QString();
    const int vLength = qFromLittleEndian<quint16>(aPayload.data());
    const bool vWide = aPayload.at(2) & 0x01;
    const QByteArrayView vChars = aPayload.sliced(3);
    if (!vWide)
        return QString::fromLatin1(vChars.first(qMin<qsizetype>(vLength, vChars.size())));
    QString vText;
    for (qsizetype i = 0; i + 1 < vChars.size() && vText.size() < vLength; i += 2)
        vText += QChar(qFromLittleEndian<quint16>(vChars.data() + i));
    return vText;
}

// The values a spreadsheet program last calculated for the formula cells of the first
// worksheet; FreeXL leaves those cells empty.
QList<ZRFormulaResult> zrFormulaResults(const QByteArray &aStream)
{
    const auto vRecords = [&aStream](qsizetype aFrom, const auto &aVisit) {
        for (qsizetype vAt = aFrom; vAt + 4 <= aStream.size();) {
            const quint16 vType = qFromLittleEndian<quint16>(aStream.constData() + vAt);
            const quint16 vLength = qFromLittleEndian<quint16>(aStream.constData() + vAt + 2);
            if (vAt + 4 + vLength > aStream.size())
                return;
            if (!aVisit(vType, QByteArrayView(aStream).sliced(vAt + 4, vLength)))
                return;
            vAt += 4 + vLength;
        }
    };
    qsizetype vSheetAt = -1;
    vRecords(0, [&](quint16 aType, QByteArrayView aPayload) {
        if (aType == 0x0085 && aPayload.size() >= 6 && aPayload.at(5) == 0 && vSheetAt < 0)
            vSheetAt = qFromLittleEndian<quint32>(aPayload.data());
        return aType != 0x000A;
    });
    QList<ZRFormulaResult> vResults;
    if (vSheetAt <= 0)
        return vResults;
    int vDepth = 0;
    bool vStringPending = false;
    vRecords(vSheetAt, [&](quint16 aType, QByteArrayView aPayload) {
        if (aType == 0x0809)
            ++vDepth;
        else if (aType == 0x000A)
            return --vDepth > 0;
        if (vDepth != 1)
            return true; // an embedded chart's own records
        if (aType == 0x0207 && vStringPending) {
            vResults.last().Value = zrBiffString(aPayload);
            vStringPending = false;
        }
        if (aType != 0x0006 || aPayload.size() < 14)
            return true;
        ZRFormulaResult vResult{qFromLittleEndian<quint16>(aPayload.data()),
                                qFromLittleEndian<quint16>(aPayload.data() + 2), QVariant()};
        const QByteArrayView vValue = aPayload.sliced(6, 8);
        vStringPending = false;
        if (quint8(vValue.at(6)) == 0xFF && quint8(vValue.at(7)) == 0xFF) {
            switch (vValue.at(0)) {
            case 0:
                vStringPending = true;
                break;
            case 1:
                vResult.Value = QVariant(vValue.at(2) != 0);
                break;
            case 2:
                vResult.Value = zrErrorText(quint8(vValue.at(2)));
                break;
            default:
                break;
            }
        } else {
            vResult.Value = qFromLittleEndian<double>(vValue.data());
        }
        vResults.append(vResult);
        return true;
    });
    return vResults;
}

void zrCheck(int aCode)
{
    if (aCode != FREEXL_OK)
        throw ZRError(zrFreexlText(aCode));
}

} // namespace

ZRSheet ZRSheetFormats::zrReadXls(const QString &aFileName, const ZRSheetProgress &aProgress)
{
    ZRFreexlHandle vXls;
    zrCheck(freexl_open(QFile::encodeName(aFileName).constData(), &vXls.Handle));
    unsigned int vInfo = 0;
    if (freexl_get_info(vXls.Handle, FREEXL_BIFF_PASSWORD, &vInfo) == FREEXL_OK && vInfo == FREEXL_BIFF_OBFUSCATED)
        throw ZRError(QStringLiteral("the workbook is password-protected"));
    zrCheck(freexl_select_active_worksheet(vXls.Handle, 0));
    unsigned int vRows = 0;
    unsigned short vColumns = 0;
    zrCheck(freexl_worksheet_dimensions(vXls.Handle, &vRows, &vColumns));
    // Every place is asked for below, empty or not: a sheet that claims far more is refused.
    if (vRows > unsigned(ZRSheetLimits::zrMaxRows) || qint64(vRows) * vColumns > 16 * ZRSheetLimits::zrMaxCells)
        throw ZRError(QStringLiteral("the sheet claims %1 rows by %2 columns").arg(vRows).arg(vColumns));
    ZRSheet vSheet;
    ZRProgressGate vGate(aProgress);
    for (unsigned int vRow = 0; vRow < vRows; ++vRow) {
        for (unsigned short vColumn = 0; vColumn < vColumns; ++vColumn) {
            FreeXL_CellValue vCell;
            zrCheck(freexl_get_cell_value(vXls.Handle, vRow, vColumn, &vCell));
            QVariant vValue;
            switch (vCell.type) {
            case FREEXL_CELL_INT:
                vValue = double(vCell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                vValue = vCell.value.double_value;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                vValue = QString::fromUtf8(vCell.value.text_value);
                break;
            default:
                break;
            }
            vSheet.zrSetCell(int(vRow), vColumn, vValue);
        }
        vGate.zrReport(vRow, vRows);
    }
    const QByteArray vStream =
        ZRGsf::zrOle2Stream(aFileName, QStringLiteral("Workbook"), ZRSheetLimits::zrMaxPartBytes);
    for (const ZRFormulaResult &vResult : zrFormulaResults(vStream))
        vSheet.zrSetCell(vResult.Row, vResult.Column, vResult.Value);
    vGate.zrReport(1, 1);
    return vSheet;
}
