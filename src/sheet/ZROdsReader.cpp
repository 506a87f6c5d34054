#include "common/ZRException.h"
#include "sheet/ZRSheetFormats.h"
#include "sheet/ZRZipArchive.h"

#include <QXmlStreamReader>
#include <utility>

namespace {

const QString vTableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString vOfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString vTextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

int zrRepeat(const QXmlStreamReader &aXml, const QString &aAttribute)
{
    const int vCount = aXml.attributes().value(vTableNs, aAttribute).toInt();
    return vCount > 0 ? vCount : 1;
}

// The text of a paragraph, with the spacing elements spelled out, added to aText; ends on the
// element's end.
void zrParagraphText(QXmlStreamReader &aXml, ZRCellText &aText)
{
    int vDepth = 1;
    while (vDepth > 0 && !aXml.atEnd()) {
        aXml.readNext();
        if (aXml.isCharacters()) {
            aText.zrAppend(aXml.text());
        } else if (aXml.isStartElement()) {
            ++vDepth;
            if (aXml.namespaceUri() != vTextNs)
                continue;
            if (aXml.name() == QLatin1StringView("s")) {
                const int vCount = aXml.attributes().value(vTextNs, QStringLiteral("c")).toInt();
                aText.zrAppend(QLatin1Char(' '), qBound(1, vCount, 1000));
            } else if (aXml.name() == QLatin1StringView("tab")) {
                aText.zrAppend(QLatin1Char('\t'));
            } else if (aXml.name() == QLatin1StringView("line-break")) {
                aText.zrAppend(QLatin1Char('\n'));
            } else if (aXml.name() == QLatin1StringView("note")) {
                aXml.skipCurrentElement(); // a comment is not the cell's text
                --vDepth;
            }
        } else if (aXml.isEndElement()) {
            --vDepth;
        }
    }
}

// The value of the current table-cell, and in aShown the text the sheet shows for it; ends on
// the cell's end.
QVariant zrCellValue(QXmlStreamReader &aXml, QString &aShown)
{
    const QXmlStreamAttributes vAttributes = aXml.attributes();
    const QStringView vType = vAttributes.value(vOfficeNs, QStringLiteral("value-type"));
    // The paragraphs one below the other.
    ZRCellText vText;
    bool vFirst = true;
    while (aXml.readNextStartElement()) {
        if (aXml.namespaceUri() == vTextNs && aXml.name() == QLatin1StringView("p")) {
            if (!std::exchange(vFirst, false))
                vText.zrAppend(QLatin1Char('\n'));
            zrParagraphText(aXml, vText);
        } else {
            aXml.skipCurrentElement();
        }
    }
    aShown = vText.zrText();
    if (vType.isEmpty())
        return QVariant();
    if (vType == QLatin1StringView("float") || vType == QLatin1StringView("percentage") ||
        vType == QLatin1StringView("currency")) {
        bool vOk = false;
        const double vNumber = vAttributes.value(vOfficeNs, QStringLiteral("value")).toDouble(&vOk);
        if (vOk)
            return vNumber;
    } else if (vType == QLatin1StringView("boolean")) {
        return QVariant(vAttributes.value(vOfficeNs, QStringLiteral("boolean-value")) == QLatin1StringView("true"));
    } else if (vType == QLatin1StringView("date")) {
        return vAttributes.value(vOfficeNs, QStringLiteral("date-value")).toString();
    } else if (vType == QLatin1StringView("time")) {
        return vAttributes.value(vOfficeNs, QStringLiteral("time-value")).toString();
    } else if (vAttributes.hasAttribute(vOfficeNs, QStringLiteral("string-value"))) {
        return vAttributes.value(vOfficeNs, QStringLiteral("string-value")).toString();
    }
    return vText.zrText();
}

struct ZRRowCells
{
    QList<std::pair<int, QVariant>> Cells;
    QList<std::pair<int, QString>> Shown; // the shown texts of the value cells
};

// The cells of the current table-row, repeated columns spelled out; ends on the row's end.
ZRRowCells zrReadRow(QXmlStreamReader &aXml)
{
    ZRRowCells vRow;
    int vColumn = 0;
    while (aXml.readNextStartElement()) {
        if (aXml.namespaceUri() != vTableNs || (aXml.name() != QLatin1StringView("table-cell") &&
                                                aXml.name() != QLatin1StringView("covered-table-cell"))) {
            aXml.skipCurrentElement();
            continue;
        }
        const int vRepeat = zrRepeat(aXml, QStringLiteral("number-columns-repeated"));
        QString vShown;
        const QVariant vValue = zrCellValue(aXml, vShown);
        // Numbers, dates and times show in their format; a text shows as itself.
        if (vValue.isValid() && !vShown.isEmpty()) {
            for (int i = 0; i < vRepeat && vColumn + i < ZRSheetLimits::zrMaxColumns; ++i)
                vRow.Shown.append({vColumn + i, vShown});
        }
        if (vValue.isValid()) {
            // Spreadsheet programs repeat blank cells to the sheet's edge, never values.
            if (qint64(vColumn) + vRepeat > ZRSheetLimits::zrMaxColumns)
                throw ZRError(QStringLiteral("the sheet is wider than %1 columns").arg(ZRSheetLimits::zrMaxColumns));
            for (int i = 0; i < vRepeat; ++i)
                vRow.Cells.append({vColumn + i, vValue});
        }
        vColumn = int(qMin<qint64>(qint64(vColumn) + vRepeat, ZRSheetLimits::zrMaxColumns));
    }
    return vRow;
}

} // namespace

ZRSheet ZRSheetFormats::zrReadOds(const ZRZipArchive &aArchive, const ZRSheetProgress &aProgress)
{
    ZRSheet vSheet;
    auto vDevice = aArchive.zrOpen(QStringLiteral("content.xml"));
    ZRProgressGate vGate(aProgress);
    QXmlStreamReader vXml(vDevice.get());
    int vRow = 0;
    int vTableDepth = 0;
    bool vSeenTable = false;
    while (!vXml.atEnd()) {
        vXml.readNext();
        const bool vTable = vXml.namespaceUri() == vTableNs && vXml.name() == QLatin1StringView("table");
        if (vXml.isEndElement() && vTable && --vTableDepth == 0)
            break; // the first sheet only
        if (!vXml.isStartElement())
            continue;
        if (vTable) {
            ++vTableDepth;
            vSeenTable = true;
            continue;
        }
        if (vTableDepth == 0 || vXml.namespaceUri() != vTableNs || vXml.name() != QLatin1StringView("table-row"))
            continue;
        const int vRepeat = zrRepeat(vXml, QStringLiteral("number-rows-repeated"));
        const ZRRowCells vCells = zrReadRow(vXml);
        if (!vCells.Cells.isEmpty()) {
            if (qint64(vRow) + vRepeat > ZRSheetLimits::zrMaxRows)
                throw ZRError(QStringLiteral("the sheet is longer than %1 rows").arg(ZRSheetLimits::zrMaxRows));
            for (int i = 0; i < vRepeat; ++i) {
                for (const auto &[vColumn, vValue] : vCells.Cells)
                    vSheet.zrSetCell(vRow + i, vColumn, vValue);
                for (const auto &[vColumn, vShown] : vCells.Shown)
                    vSheet.zrSetShownText(vRow + i, vColumn, vShown);
            }
        }
        vRow = int(qMin<qint64>(qint64(vRow) + vRepeat, ZRSheetLimits::zrMaxRows));
        vGate.zrReport(vDevice->zrUnpacked(), vDevice->zrDeclaredSize());
    }
    vDevice->zrCheck();
    if (vXml.hasError())
        throw ZRError(QStringLiteral("the part content.xml is not well-formed (%1)").arg(vXml.errorString()));
    if (!vSeenTable)
        throw ZRError(QStringLiteral("a document that holds no sheet"));
    vGate.zrReport(1, 1);
    return vSheet;
}
