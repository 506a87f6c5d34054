#include "ZRSheetFixtures.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <QtEndian>
#include <cstring>
#include <zip.h>

namespace {

QString zrEscaped(const QString &aText)
{
    return aText.toHtmlEscaped();
}

void zrClose(zip_t *aZip)
{
    if (zip_close(aZip) != 0) {
        QFAIL(zip_strerror(aZip));
    }
}

// Hands out blanks up to the size it was given.
struct ZRBlankSource
{
    qint64 Size;
    qint64 Done = 0;
};

zip_int64_t zrBlanks(void *aState, void *aData, zip_uint64_t aLength, zip_source_cmd_t aCommand)
{
    auto *vState = static_cast<ZRBlankSource *>(aState);
    switch (aCommand) {
    case ZIP_SOURCE_OPEN:
        vState->Done = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const qint64 vTake = qMin<qint64>(qint64(aLength), vState->Size - vState->Done);
        std::memset(aData, ' ', size_t(vTake));
        vState->Done += vTake;
        return vTake;
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        auto *vStat = static_cast<zip_stat_t *>(aData);
        zip_stat_init(vStat);
        vStat->size = zip_uint64_t(vState->Size);
        vStat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_FREE:
        delete vState;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_FREE, ZIP_SOURCE_ERROR, -1);
    default:
        return 0;
    }
}

} // namespace

void ZRSheetFixtures::zrWriteGnumeric(const QString &aFileName, const QList<ZRFixtureCell> &aCells,
                                      const QStringList &aMerges)
{
    QString vXml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<gnm:Workbook xmlns:gnm=\"http://www.gnumeric.org/v10.dtd\">\n"
                                  "<gnm:SheetNameIndex><gnm:SheetName>Sheet1</gnm:SheetName></gnm:SheetNameIndex>\n"
                                  "<gnm:Sheets><gnm:Sheet><gnm:Name>Sheet1</gnm:Name><gnm:Cells>\n");
    for (const ZRFixtureCell &vCell : aCells) {
        QString vType;
        QString vText;
        switch (vCell.Value.typeId()) {
        case QMetaType::Bool:
            vType = QStringLiteral(" ValueType=\"20\"");
            vText = vCell.Value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            break;
        case QMetaType::Double:
            vType = QStringLiteral(" ValueType=\"40\"");
            vText = QString::number(vCell.Value.toDouble(), 'g', 15);
            break;
        default:
            vText = vCell.Value.toString();
            if (!vText.startsWith(QLatin1Char('=')))
                vType = QStringLiteral(" ValueType=\"60\"");
        }
        if (!vCell.Format.isEmpty())
            vType += QStringLiteral(" ValueFormat=\"%1\"").arg(zrEscaped(vCell.Format));
        vXml += QStringLiteral("<gnm:Cell Row=\"%1\" Col=\"%2\"%3>%4</gnm:Cell>\n")
                    .arg(vCell.Row)
                    .arg(vCell.Column)
                    .arg(vType, zrEscaped(vText));
    }
    vXml += QStringLiteral("</gnm:Cells><gnm:MergedRegions>");
    for (const QString &vMerge : aMerges)
        vXml += QStringLiteral("<gnm:Merge>%1</gnm:Merge>").arg(vMerge);
    vXml += QStringLiteral("</gnm:MergedRegions></gnm:Sheet></gnm:Sheets></gnm:Workbook>\n");
    QFile vFile(aFileName);
    QVERIFY(vFile.open(QIODevice::WriteOnly));
    vFile.write(vXml.toUtf8());
}

bool ZRSheetFixtures::zrConvert(const QString &aFrom, const QString &aTo)
{
    QProcess vProcess;
    vProcess.start(QStringLiteral("ssconvert"), {aFrom, aTo});
    if (!vProcess.waitForFinished(60000) || vProcess.exitCode() != 0) {
        qWarning().noquote() << "ssconvert" << aFrom << aTo << vProcess.readAllStandardError();
        return false;
    }
    return QFile::exists(aTo);
}

void ZRSheetFixtures::zrWriteZip(const QString &aFileName, const QList<ZRZipEntry> &aEntries,
                                 const QByteArray &aPassword)
{
    int vError = 0;
    zip_t *vZip = zip_open(QFile::encodeName(aFileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &vError);
    QVERIFY(vZip);
    for (const ZRZipEntry &vEntry : aEntries) {
        // The archive copies nothing until it closes: keep every buffer until then.
        auto *vCopy = new QByteArray(vEntry.Bytes);
        zip_source_t *vSource = zip_source_buffer(vZip, vCopy->constData(), zip_uint64_t(vCopy->size()), 0);
        const zip_int64_t vIndex = zip_file_add(vZip, vEntry.Name.toUtf8().constData(), vSource, ZIP_FL_ENC_UTF_8);
        QVERIFY(vIndex >= 0);
        if (!aPassword.isEmpty())
            QCOMPARE(zip_file_set_encryption(vZip, zip_uint64_t(vIndex), ZIP_EM_AES_256, aPassword.constData()), 0);
    }
    zrClose(vZip);
}

void ZRSheetFixtures::zrWriteZipBomb(const QString &aFileName, const QString &aName, qint64 aBytes)
{
    int vError = 0;
    zip_t *vZip = zip_open(QFile::encodeName(aFileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &vError);
    QVERIFY(vZip);
    zip_source_t *vSource = zip_source_function(vZip, zrBlanks, new ZRBlankSource{aBytes});
    QVERIFY(vSource);
    QVERIFY(zip_file_add(vZip, aName.toUtf8().constData(), vSource, 0) >= 0);
    static const char vWorkbook[] = "<workbook><sheets><sheet/></sheets></workbook>";
    QVERIFY(zip_file_add(vZip, "xl/workbook.xml", zip_source_buffer(vZip, vWorkbook, sizeof vWorkbook - 1, 0), 0) >= 0);
    zrClose(vZip);
}

QList<ZRSheetFixtures::ZRZipEntry> ZRSheetFixtures::zrXlsxParts(const QString &aSheetData,
                                                                const QString &aSharedStrings)
{
    const QString vMain = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
    QList<ZRZipEntry> vParts{
        {QStringLiteral("xl/workbook.xml"),
         QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>")
             .arg(vMain)
             .toUtf8()},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         QByteArray("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "relationships/worksheet\" Target=\"worksheets/first.xml\"/>"
                    "<Relationship Id=\"rId8\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "relationships/sharedStrings\" Target=\"/xl/strings.xml\"/></Relationships>")},
        {QStringLiteral("xl/worksheets/first.xml"),
         QStringLiteral("<worksheet xmlns=\"%1\"><sheetData>%2</sheetData></worksheet>")
             .arg(vMain, aSheetData)
             .toUtf8()},
    };
    if (!aSharedStrings.isEmpty())
        vParts.append({QStringLiteral("xl/strings.xml"),
                       QStringLiteral("<sst xmlns=\"%1\">%2</sst>").arg(vMain, aSharedStrings).toUtf8()});
    return vParts;
}

QList<ZRSheetFixtures::ZRZipEntry> ZRSheetFixtures::zrOdsParts(const QString &aTableRows)
{
    return {
        {QStringLiteral("mimetype"), QByteArray("application/vnd.oasis.opendocument.spreadsheet")},
        {QStringLiteral("content.xml"),
         QStringLiteral("<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
                        "<office:spreadsheet><table:table table:name=\"A\">%1</table:table>"
                        "<table:table table:name=\"B\"><table:table-row><table:table-cell office:value-type=\"string\">"
                        "<text:p>second sheet</text:p></table:table-cell></table:table-row></table:table>"
                        "</office:spreadsheet></office:body></office:document-content>")
             .arg(aTableRows)
             .toUtf8()},
    };
}

namespace {

QByteArray zrLittle16(quint16 aValue)
{
    QByteArray vBytes(2, '\0');
    qToLittleEndian(aValue, vBytes.data());
    return vBytes;
}

QByteArray zrLittle32(quint32 aValue)
{
    QByteArray vBytes(4, '\0');
    qToLittleEndian(aValue, vBytes.data());
    return vBytes;
}

QByteArray zrBof(quint16 aKind)
{
    return ZRSheetFixtures::zrBiffRecord(0x0809, zrLittle16(0x0600) + zrLittle16(aKind) + zrLittle16(0x0DBB) +
                                                     zrLittle16(0x07CC) + zrLittle32(0) + zrLittle32(6));
}

// DIMENSIONS: rows aFirstRow up to aRowEnd (exclusive), columns 0 up to aColumnEnd.
QByteArray zrDimensions(quint32 aRowEnd, quint16 aColumnEnd)
{
    return ZRSheetFixtures::zrBiffRecord(0x0200, zrLittle32(0) + zrLittle32(aRowEnd) + zrLittle16(0) +
                                                     zrLittle16(aColumnEnd) + zrLittle16(0));
}

QByteArray zrLabelSst(quint16 aRow, quint16 aColumn, quint32 aIndex)
{
    return ZRSheetFixtures::zrBiffRecord(0x00FD,
                                         zrLittle16(aRow) + zrLittle16(aColumn) + zrLittle16(15) + zrLittle32(aIndex));
}

// A shared string table of aUnique strings whose first claims aChars characters.
QByteArray zrSst(quint32 aUnique, quint16 aChars, const QByteArray &aText)
{
    return ZRSheetFixtures::zrBiffRecord(0x00FC, zrLittle32(aUnique) + zrLittle32(aUnique) + zrLittle16(aChars) +
                                                     QByteArray(1, '\0') + aText);
}

QString zrRepeated(const QString &aText, int aCount)
{
    return aText.repeated(aCount);
}

QString zrOdsCell(const QString &aParagraphs, int aColumns = 1)
{
    return QStringLiteral("<table:table-cell office:value-type=\"string\" table:number-columns-repeated=\"%1\">%2"
                          "</table:table-cell>")
        .arg(aColumns)
        .arg(aParagraphs);
}

} // namespace

QByteArray ZRSheetFixtures::zrBiffRecord(quint16 aType, const QByteArray &aPayload)
{
    return zrLittle16(aType) + zrLittle16(quint16(aPayload.size())) + aPayload;
}

QByteArray ZRSheetFixtures::zrBiffWorkbook(const QByteArray &aGlobals, const QByteArray &aSheet, qint64 aSheetAt)
{
    const QByteArray vName("S");
    // CODEPAGE: UTF-16, as BIFF8 writes it.
    const QByteArray vHead = zrBof(0x0005) + zrBiffRecord(0x0042, zrLittle16(1200)) + aGlobals;
    const QByteArray vEof = zrBiffRecord(0x000A, {});
    // BOUNDSHEET: the sheet's offset, visible, a worksheet, its name.
    const qint64 vSheetAt = vHead.size() + 4 + 4 + 2 + 2 + vName.size() + vEof.size();
    const QByteArray vEntry =
        zrBiffRecord(0x0085, zrLittle32(quint32(aSheetAt >= 0 ? aSheetAt : vSheetAt)) + QByteArray(2, '\0') +
                                 QByteArray(1, char(vName.size())) + QByteArray(1, '\0') + vName);
    QByteArray vStream = vHead + vEntry + vEof + zrBof(0x0010) + aSheet + vEof;
    // Out of the container's small-stream area, where office programs never put a workbook.
    if (vStream.size() < 8192)
        vStream.append(8192 - vStream.size(), '\0');
    return vStream;
}

QList<ZRSheetFixtures::ZRCraftedFile> ZRSheetFixtures::zrCraftedFiles(const ZRWriteOle2 &aWriteOle2)
{
    const auto vOds = [](const QString &aRows) {
        return [aRows](const QString &aFileName) { zrWriteZip(aFileName, zrOdsParts(aRows)); };
    };
    const auto vXlsx = [](const QString &aSheetData, const QString &aShared) {
        return [aSheetData, aShared](const QString &aFileName) {
            zrWriteZip(aFileName, zrXlsxParts(aSheetData, aShared));
        };
    };
    const auto vXls = [aWriteOle2](const QByteArray &aGlobals, const QByteArray &aSheet, qint64 aSheetAt = -1) {
        return [=](const QString &aFileName) {
            aWriteOle2(aFileName, QStringLiteral("Workbook"), zrBiffWorkbook(aGlobals, aSheet, aSheetAt));
        };
    };
    const QString vSpaces = zrRepeated(QStringLiteral("<text:s text:c=\"1000\"/>"), 40);
    const QString vCellLimit = QStringLiteral("a cell holds more than 32767 characters");
    const QString vSheetText = QStringLiteral("the sheet holds more than 33554432 characters of text");
    const QString vDamaged = QStringLiteral("the file is damaged");
    return {
        // 40 spacing elements of 1000 blanks each in one paragraph.
        {QStringLiteral("ods-spaces.ods"), vCellLimit,
         vOds(QStringLiteral("<table:table-row>%1</table:table-row>")
                  .arg(zrOdsCell(QStringLiteral("<text:p>%1</text:p>").arg(vSpaces))))},
        // 30 000 blanks in a cell repeated over the sheet's width and down 100 rows.
        {QStringLiteral("ods-space-flood.ods"), vSheetText,
         vOds(QStringLiteral("<table:table-row table:number-rows-repeated=\"100\">%1</table:table-row>")
                  .arg(zrOdsCell(QStringLiteral("<text:p>%1</text:p>")
                                     .arg(zrRepeated(QStringLiteral("<text:s text:c=\"1000\"/>"), 30)),
                                 16384)))},
        // A cell of 40 000 empty paragraphs, each a line of its own.
        {QStringLiteral("ods-paragraphs.ods"), vCellLimit,
         vOds(QStringLiteral("<table:table-row>%1</table:table-row>")
                  .arg(zrOdsCell(zrRepeated(QStringLiteral("<text:p/>"), 40000))))},
        // Five million and one empty shared strings.
        {QStringLiteral("xlsx-empty-strings.xlsx"),
         QStringLiteral("the workbook holds more than 5000000 shared strings"),
         vXlsx(QStringLiteral("<row><c r=\"A1\" t=\"s\"><v>0</v></c></row>"),
               zrRepeated(QStringLiteral("<si/>"), 5000001))},
        // 1100 shared strings of 32 000 characters.
        {QStringLiteral("xlsx-long-strings.xlsx"),
         QStringLiteral("the shared strings hold more than 33554432 characters of text"),
         vXlsx(QStringLiteral("<row><c r=\"A1\" t=\"s\"><v>0</v></c></row>"),
               zrRepeated(QStringLiteral("<si><t>%1</t></si>").arg(QString(32000, QLatin1Char('x'))), 1100))},
        // Every cell of a long row refers to one long shared string.
        {QStringLiteral("xlsx-shared-flood.xlsx"), vSheetText,
         vXlsx(zrRepeated(
                   QStringLiteral("<row>%1</row>").arg(zrRepeated(QStringLiteral("<c t=\"s\"><v>0</v></c>"), 1000)), 2),
               QStringLiteral("<si><t>%1</t></si>").arg(QString(32000, QLatin1Char('x'))))},
        // An inline string longer than a cell holds.
        {QStringLiteral("xlsx-long-cell.xlsx"), vCellLimit,
         vXlsx(QStringLiteral("<row><c r=\"A1\" t=\"inlineStr\"><is><t>%1</t></is></c></row>")
                   .arg(QString(40000, QLatin1Char('y'))),
               QString())},
        // A shared string that claims 65 535 characters and holds three.
        {QStringLiteral("xls-short-string.xls"), vDamaged,
         vXls(zrSst(1, 65535, "abc"), zrDimensions(1, 1) + zrLabelSst(0, 0, 0))},
        // A table that claims two billion strings.
        {QStringLiteral("xls-string-count.xls"), vDamaged,
         vXls(zrSst(0x7FFFFFFF, 3, "abc"), zrDimensions(1, 1) + zrLabelSst(0, 0, 1000))},
        // A sheet that claims 16 million rows of 256 columns.
        {QStringLiteral("xls-dimensions.xls"), vDamaged, vXls(QByteArray(), zrDimensions(0x00FFFFFF, 256))},
        // The sheet's entry points past the end of the stream.
        {QStringLiteral("xls-sheet-offset.xls"), vDamaged, vXls(QByteArray(), zrDimensions(1, 1), 0x7FFFFF00)},
        // Found by fuzzing from the string-count file above: FreeXL reads 65 535 bytes below a
        // stack buffer while it opens it (kept as it was found, in crafted/).
        {QStringLiteral("xls-iconv-underread.xls"), vDamaged,
         [](const QString &aFileName) {
             QFile::remove(aFileName);
             QVERIFY(QFile::copy(QStringLiteral(STATION_SHEET_CRAFTED_DIR "/xls-iconv-underread.xls"), aFileName));
             QVERIFY(QFile(aFileName).setPermissions(QFile::ReadOwner | QFile::WriteOwner));
         }},
        // A record that claims more bytes than the stream holds.
        {QStringLiteral("xls-record-length.xls"), QString(),
         vXls(QByteArray(), zrDimensions(1, 1) + zrLittle16(0x00FD) + zrLittle16(0xFFFF) + QByteArray(6, '\0'))},
    };
}
