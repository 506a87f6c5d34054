#include "common/ZRException.h"
#include "sheet/ZRSheetFormats.h"
#include "sheet/ZRSheetShown.h"
#include "sheet/ZRZipArchive.h"

#include <QXmlStreamReader>

namespace {

void zrCheckXml(const QXmlStreamReader &aXml, const QString &aPart)
{
    if (aXml.hasError())
        throw ZRError(QStringLiteral("the part %1 is not well-formed (%2)").arg(aPart, aXml.errorString()));
}

// The attribute by local name, whatever namespace prefix the writer chose.
QString zrAttribute(const QXmlStreamReader &aXml, QLatin1StringView aName)
{
    for (const QXmlStreamAttribute &vAttribute : aXml.attributes()) {
        if (vAttribute.name() == aName)
            return vAttribute.value().toString();
    }
    return QString();
}

// The text of the current element, held to the cell limit as it is read; ends on its end.
void zrElementText(QXmlStreamReader &aXml, ZRCellText &aText)
{
    int vDepth = 1;
    while (vDepth > 0 && !aXml.atEnd()) {
        aXml.readNext();
        if (aXml.isCharacters())
            aText.zrAppend(aXml.text());
        else if (aXml.isStartElement())
            ++vDepth;
        else if (aXml.isEndElement())
            --vDepth;
    }
}

QString zrElementText(QXmlStreamReader &aXml)
{
    ZRCellText vText;
    zrElementText(aXml, vText);
    return vText.zrText();
}

// The text of the <t> elements below the current element (rich runs joined, phonetic runs
// left out); ends on the element's end.
QString zrRunText(QXmlStreamReader &aXml)
{
    ZRCellText vText;
    int vDepth = 1;
    int vPhonetic = 0;
    while (vDepth > 0 && !aXml.atEnd()) {
        aXml.readNext();
        if (aXml.isStartElement()) {
            ++vDepth;
            if (aXml.name() == QLatin1StringView("rPh"))
                ++vPhonetic;
            else if (aXml.name() == QLatin1StringView("t") && vPhonetic == 0) {
                zrElementText(aXml, vText);
                --vDepth;
            }
        } else if (aXml.isEndElement()) {
            --vDepth;
            if (aXml.name() == QLatin1StringView("rPh"))
                --vPhonetic;
        }
    }
    return vText.zrText();
}

// "xl/" targets of the workbook's relationships, resolved to part names.
QString zrPartName(const QString &aTarget)
{
    if (aTarget.startsWith(QLatin1Char('/')))
        return aTarget.mid(1);
    return QStringLiteral("xl/") + aTarget;
}

struct ZRWorkbookParts
{
    QString Sheet = QStringLiteral("xl/worksheets/sheet1.xml");
    QString SharedStrings;
};

ZRWorkbookParts zrWorkbookParts(const ZRZipArchive &aArchive)
{
    ZRWorkbookParts vParts;
    QString vSheetId;
    {
        QXmlStreamReader vXml(aArchive.zrReadAll(QStringLiteral("xl/workbook.xml")));
        while (!vXml.atEnd() && vSheetId.isEmpty()) {
            if (vXml.readNext() == QXmlStreamReader::StartElement && vXml.name() == QLatin1StringView("sheet"))
                vSheetId = zrAttribute(vXml, QLatin1StringView("id"));
        }
        zrCheckXml(vXml, QStringLiteral("xl/workbook.xml"));
    }
    const QString vRels = QStringLiteral("xl/_rels/workbook.xml.rels");
    if (!aArchive.zrHas(vRels))
        return vParts;
    QXmlStreamReader vXml(aArchive.zrReadAll(vRels));
    while (!vXml.atEnd()) {
        if (vXml.readNext() != QXmlStreamReader::StartElement || vXml.name() != QLatin1StringView("Relationship"))
            continue;
        const QString vTarget = zrPartName(zrAttribute(vXml, QLatin1StringView("Target")));
        if (!vSheetId.isEmpty() && zrAttribute(vXml, QLatin1StringView("Id")) == vSheetId)
            vParts.Sheet = vTarget;
        else if (zrAttribute(vXml, QLatin1StringView("Type")).endsWith(QLatin1StringView("/sharedStrings")))
            vParts.SharedStrings = vTarget;
    }
    zrCheckXml(vXml, vRels);
    return vParts;
}

QStringList zrSharedStrings(const ZRZipArchive &aArchive, QString aPart)
{
    if (aPart.isEmpty())
        aPart = QStringLiteral("xl/sharedStrings.xml");
    QStringList vStrings;
    if (!aArchive.zrHas(aPart))
        return vStrings;
    auto vDevice = aArchive.zrOpen(aPart);
    QXmlStreamReader vXml(vDevice.get());
    // No sheet refers to more strings than it has cells, and the table's text counts against the
    // sheet's, so a table of millions of empty or long strings is refused early.
    qint64 vChars = 0;
    while (!vXml.atEnd()) {
        if (vXml.readNext() != QXmlStreamReader::StartElement || vXml.name() != QLatin1StringView("si"))
            continue;
        if (vStrings.size() >= ZRSheetLimits::zrMaxCells)
            throw ZRError(
                QStringLiteral("the workbook holds more than %1 shared strings").arg(ZRSheetLimits::zrMaxCells));
        vStrings << zrRunText(vXml);
        vChars += vStrings.constLast().size();
        if (vChars > ZRSheetLimits::zrMaxTextChars)
            throw ZRError(QStringLiteral("the shared strings hold more than %1 characters of text")
                              .arg(ZRSheetLimits::zrMaxTextChars));
    }
    vDevice->zrCheck();
    zrCheckXml(vXml, aPart);
    return vStrings;
}

// "AB12" to column 27 and row 11 (from 0); false when it is no cell reference.
bool zrParseReference(QStringView aReference, int &aRow, int &aColumn)
{
    qint64 vColumn = 0;
    int i = 0;
    for (; i < aReference.size() && aReference.at(i).isLetter(); ++i) {
        vColumn = vColumn * 26 + (aReference.at(i).toUpper().unicode() - 'A' + 1);
        if (vColumn > ZRSheetLimits::zrMaxColumns)
            return false;
    }
    bool vOk = false;
    const qint64 vRow = aReference.mid(i).toLongLong(&vOk);
    if (i == 0 || !vOk || vRow < 1 || vRow > ZRSheetLimits::zrMaxRows)
        return false;
    aRow = int(vRow - 1);
    aColumn = int(vColumn - 1);
    return true;
}

QVariant zrCellValue(const QString &aType, const QString &aValue, const QStringList &aShared)
{
    if (aType == QLatin1StringView("s")) {
        bool vOk = false;
        const int vIndex = aValue.toInt(&vOk);
        if (!vOk || vIndex < 0 || vIndex >= aShared.size())
            throw ZRError(QStringLiteral("a cell refers to a shared string that does not exist"));
        return aShared.at(vIndex);
    }
    if (aValue.isEmpty())
        return QVariant();
    if (aType == QLatin1StringView("b"))
        return QVariant(aValue.trimmed() == QLatin1StringView("1"));
    if (aType.isEmpty() || aType == QLatin1StringView("n")) {
        bool vOk = false;
        const double vNumber = aValue.toDouble(&vOk);
        return vOk ? QVariant(vNumber) : QVariant(aValue);
    }
    return aValue; // str (formula text), inlineStr read elsewhere, e (error text), d (ISO date)
}

} // namespace

ZRSheet ZRSheetFormats::zrReadXlsx(const ZRZipArchive &aArchive, const ZRSheetProgress &aProgress)
{
    const ZRWorkbookParts vParts = zrWorkbookParts(aArchive);
    const QStringList vShared = zrSharedStrings(aArchive, vParts.SharedStrings);
    const QStringList vFormats = ZRSheetFormats::zrXlsxCellFormats(aArchive);
    ZRSheet vSheet;
    auto vDevice = aArchive.zrOpen(vParts.Sheet);
    ZRProgressGate vGate(aProgress);
    QXmlStreamReader vXml(vDevice.get());
    int vRow = -1;
    int vColumn = -1;
    while (!vXml.atEnd()) {
        if (vXml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (vXml.name() == QLatin1StringView("row")) {
            const int vNumber = zrAttribute(vXml, QLatin1StringView("r")).toInt();
            vRow = vNumber > 0 ? vNumber - 1 : vRow + 1;
            vColumn = -1;
            vGate.zrReport(vDevice->zrUnpacked(), vDevice->zrDeclaredSize());
            continue;
        }
        if (vXml.name() != QLatin1StringView("c"))
            continue;
        const QString vReference = zrAttribute(vXml, QLatin1StringView("r"));
        if (vReference.isEmpty()) {
            ++vColumn;
        } else if (!zrParseReference(vReference, vRow, vColumn)) {
            throw ZRError(QStringLiteral("the cell reference %1 lies outside a sheet").arg(vReference));
        }
        const QString vType = zrAttribute(vXml, QLatin1StringView("t"));
        const QString vFormat = vFormats.value(zrAttribute(vXml, QLatin1StringView("s")).toInt());
        QVariant vValue;
        while (!vXml.atEnd()) {
            vXml.readNext();
            if (vXml.isEndElement() && vXml.name() == QLatin1StringView("c"))
                break;
            if (!vXml.isStartElement())
                continue;
            if (vXml.name() == QLatin1StringView("v"))
                vValue = zrCellValue(vType, zrElementText(vXml), vShared);
            else if (vXml.name() == QLatin1StringView("is"))
                vValue = zrRunText(vXml);
            else
                vXml.skipCurrentElement(); // the formula itself: its last value is in <v>
        }
        vSheet.zrSetCell(vRow < 0 ? 0 : vRow, vColumn, vValue);
        if (!vFormat.isEmpty() && vValue.typeId() == QMetaType::Double) {
            if (const auto vShown = ZRSheetShown::zrFormatNumber(vValue.toDouble(), vFormat))
                vSheet.zrSetShownText(vRow < 0 ? 0 : vRow, vColumn, *vShown);
        }
    }
    vDevice->zrCheck();
    zrCheckXml(vXml, vParts.Sheet);
    vGate.zrReport(1, 1);
    return vSheet;
}
