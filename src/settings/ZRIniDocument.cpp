#include "settings/ZRIniDocument.h"

namespace {
// A line break inside a value would turn the rest into entries of their own.
QString zrOneLine(const QString &aText)
{
    QString vText = aText;
    vText.replace(QLatin1String("\r\n"), QLatin1String(" "));
    vText.replace(QLatin1Char('\r'), QLatin1Char(' '));
    vText.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return vText;
}

bool zrSameName(const QString &aLeft, const QString &aRight)
{
    return aLeft.compare(aRight, Qt::CaseInsensitive) == 0;
}
} // namespace

ZRIniDocument ZRIniDocument::zrParse(const QByteArray &aText)
{
    QByteArray vBytes = aText;
    if (vBytes.startsWith("\xEF\xBB\xBF"))
        vBytes.remove(0, 3);
    ZRIniDocument vDocument;
    if (vBytes.contains('\0'))
        vDocument.FProblems << QStringLiteral("NUL bytes");
    if (!vBytes.isEmpty() && !vBytes.endsWith('\n'))
        vDocument.FProblems << QStringLiteral("the last line has no line end");
    QList<ZRLine> *vLines = &vDocument.FHead;
    int vNumber = 0;
    for (const QString &vRaw : QString::fromUtf8(vBytes).split(QLatin1Char('\n'))) {
        ++vNumber;
        const QString vLine = vRaw.trimmed();
        if (vLine.isEmpty())
            continue;
        if (vLine.startsWith(QLatin1Char('[')) && vLine.endsWith(QLatin1Char(']'))) {
            vDocument.FSections.append({vLine.mid(1, vLine.size() - 2).trimmed(), {}});
            vLines = &vDocument.FSections.last().Lines;
            continue;
        }
        const qsizetype vEquals = vLine.indexOf(QLatin1Char('='));
        if (!vLine.startsWith(QLatin1Char(';')) && !vLine.startsWith(QLatin1Char('#')) && vEquals < 0)
            vDocument.FProblems << QStringLiteral("line %1 is no entry").arg(vNumber);
        if (vLine.startsWith(QLatin1Char(';')) || vEquals < 0)
            vLines->append({QString(), vLine, false});
        else
            vLines->append({vLine.left(vEquals).trimmed(), vLine.mid(vEquals + 1).trimmed(), true});
    }
    return vDocument;
}

QByteArray ZRIniDocument::zrText() const
{
    QString vText;
    const auto vAppendLines = [&vText](const QList<ZRLine> &aLines) {
        for (const ZRLine &vLine : aLines)
            vText += (vLine.IsEntry ? vLine.Ident + QLatin1Char('=') + vLine.Value : vLine.Value) + QLatin1Char('\n');
    };
    vAppendLines(FHead);
    if (!FHead.isEmpty())
        vText += QLatin1Char('\n');
    for (const ZRSection &vSection : FSections) {
        vText += QLatin1Char('[') + vSection.Name + QStringLiteral("]\n");
        vAppendLines(vSection.Lines);
        vText += QLatin1Char('\n');
    }
    return vText.toUtf8();
}

qsizetype ZRIniDocument::zrFindSection(const QString &aSection) const
{
    for (qsizetype vIndex = 0; vIndex < FSections.size(); ++vIndex) {
        if (zrSameName(FSections.at(vIndex).Name, aSection))
            return vIndex;
    }
    return -1;
}

bool ZRIniDocument::zrSameIdent(const QString &aLeft, const QString &aRight) const
{
    return FCaseSensitiveIdents ? aLeft == aRight : zrSameName(aLeft, aRight);
}

std::optional<QString> ZRIniDocument::zrValue(const QString &aSection, const QString &aIdent) const
{
    const qsizetype vIndex = zrFindSection(aSection);
    if (vIndex < 0)
        return std::nullopt;
    for (const ZRLine &vLine : FSections.at(vIndex).Lines) {
        if (vLine.IsEntry && zrSameIdent(vLine.Ident, aIdent))
            return vLine.Value;
    }
    return std::nullopt;
}

void ZRIniDocument::zrSetValue(const QString &aSection, const QString &aIdent, const QString &aValue)
{
    const qsizetype vIndex = zrFindSection(aSection);
    ZRSection *vSection = vIndex < 0 ? nullptr : &FSections[vIndex];
    if (!vSection) {
        FSections.append({zrOneLine(aSection).trimmed(), {}});
        vSection = &FSections.last();
    }
    const QString vValue = zrOneLine(aValue).trimmed();
    for (ZRLine &vLine : vSection->Lines) {
        if (vLine.IsEntry && zrSameIdent(vLine.Ident, aIdent)) {
            vLine.Value = vValue;
            return;
        }
    }
    vSection->Lines.append({zrOneLine(aIdent).trimmed(), vValue, true});
}

QStringList ZRIniDocument::zrSections() const
{
    QStringList vNames;
    for (const ZRSection &vSection : FSections)
        vNames.append(vSection.Name);
    return vNames;
}

QList<std::pair<QString, QString>> ZRIniDocument::zrSectionValues(const QString &aSection) const
{
    QList<std::pair<QString, QString>> vValues;
    if (const qsizetype vIndex = zrFindSection(aSection); vIndex >= 0) {
        for (const ZRLine &vLine : FSections.at(vIndex).Lines) {
            if (vLine.IsEntry)
                vValues.append({vLine.Ident, vLine.Value});
        }
    }
    return vValues;
}
