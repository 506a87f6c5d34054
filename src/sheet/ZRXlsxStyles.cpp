#include "sheet/ZRSheetFormats.h"
#include "sheet/ZRZipArchive.h"

#include <QHash>
#include <QXmlStreamReader>

// The number format of every cell style of a workbook: what a cell's "s" attribute points at.
QStringList ZRSheetFormats::zrXlsxCellFormats(const ZRZipArchive &aArchive)
{
    const QString vPart = QStringLiteral("xl/styles.xml");
    QStringList vFormats;
    if (!aArchive.zrHas(vPart))
        return vFormats;
    // The built-in codes a plain number can carry; the others are dates, times or text.
    QHash<int, QString> vCodes{{1, QStringLiteral("0")},
                               {2, QStringLiteral("0.00")},
                               {3, QStringLiteral("#,##0")},
                               {4, QStringLiteral("#,##0.00")}};
    QXmlStreamReader vXml(aArchive.zrReadAll(vPart));
    bool vInCellXfs = false;
    while (!vXml.atEnd()) {
        vXml.readNext();
        if (vXml.isEndElement() && vXml.name() == QLatin1StringView("cellXfs"))
            vInCellXfs = false;
        if (!vXml.isStartElement())
            continue;
        const QXmlStreamAttributes vAttributes = vXml.attributes();
        if (vXml.name() == QLatin1StringView("numFmt")) {
            vCodes.insert(vAttributes.value(QStringLiteral("numFmtId")).toInt(),
                          vAttributes.value(QStringLiteral("formatCode")).toString());
        } else if (vXml.name() == QLatin1StringView("cellXfs")) {
            vInCellXfs = true;
        } else if (vInCellXfs && vXml.name() == QLatin1StringView("xf")) {
            vFormats << vCodes.value(vAttributes.value(QStringLiteral("numFmtId")).toInt());
        }
    }
    // A style part that does not read leaves the values as they are stored.
    if (vXml.hasError())
        return {};
    return vFormats;
}
