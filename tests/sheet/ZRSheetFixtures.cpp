#include "ZRSheetFixtures.h"

#include <QFile>
#include <QProcess>
#include <QTest>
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
