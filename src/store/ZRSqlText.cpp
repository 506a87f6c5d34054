#include "store/ZRSqlText.h"

#include <QRegularExpression>

namespace ZRSqlText {

namespace {
bool zrIsNameChar(QChar aChar)
{
    return aChar.isLetterOrNumber() || aChar == QLatin1Char('_') || aChar == QLatin1Char('$');
}
} // namespace

ZRParsedSQL zrParseParams(const QString &aSQL)
{
    ZRParsedSQL vResult;
    vResult.Text.reserve(aSQL.size());
    const qsizetype vLength = aSQL.size();
    qsizetype i = 0;
    while (i < vLength) {
        const QChar c = aSQL.at(i);
        const QChar vNext = i + 1 < vLength ? aSQL.at(i + 1) : QChar();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A literal or quoted name; a doubled quote stays inside it.
            qsizetype j = i + 1;
            while (j < vLength) {
                if (aSQL.at(j) == c) {
                    if (j + 1 < vLength && aSQL.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const qsizetype vEnd = qMin(j + 1, vLength);
            vResult.Text += aSQL.mid(i, vEnd - i);
            i = vEnd;
        } else if (c == QLatin1Char('-') && vNext == QLatin1Char('-')) {
            qsizetype j = aSQL.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = vLength;
            vResult.Text += aSQL.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && vNext == QLatin1Char('*')) {
            qsizetype j = aSQL.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? vLength : j + 2;
            vResult.Text += aSQL.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && (vNext.isLetter() || vNext == QLatin1Char('_'))) {
            qsizetype j = i + 1;
            while (j < vLength && zrIsNameChar(aSQL.at(j)))
                ++j;
            vResult.Names << aSQL.mid(i + 1, j - i - 1).toUpper();
            vResult.Text += QLatin1Char('?');
            i = j;
        } else {
            vResult.Text += c;
            ++i;
        }
    }
    return vResult;
}

QStringList zrSplitList(const QString &aList)
{
    QStringList vItems;
    QString vItem;
    int vDepth = 0;
    QChar vQuote;
    for (const QChar c : aList) {
        if (!vQuote.isNull()) {
            // A doubled quote closes and opens again: the text comes out the same.
            if (c == vQuote)
                vQuote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            vQuote = c;
        } else if (c == QLatin1Char('(')) {
            ++vDepth;
        } else if (c == QLatin1Char(')')) {
            --vDepth;
        } else if (c == QLatin1Char(',') && vDepth == 0) {
            vItems << vItem.trimmed();
            vItem.clear();
            continue;
        }
        vItem += c;
    }
    vItems << vItem.trimmed();
    return vItems;
}

QString zrPadLines(const QString &aSQL)
{
    QStringList vLines = QString(aSQL).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (QString &vLine : vLines)
        vLine = QLatin1Char(' ') + vLine + QLatin1Char(' ');
    return vLines.join(QLatin1Char('\n'));
}

QString zrKeywordText(const QString &aSQL)
{
    QString vText = aSQL;
    for (QChar &c : vText) {
        const char16_t u = c.unicode();
        if (u >= 'a' && u <= 'z')
            c = QChar(u - 'a' + 'A');
        else if (u == '\t' || u == '\n' || u == '\r')
            c = QLatin1Char(' ');
    }
    return vText;
}

QString zrCatalogueName(const QString &aName)
{
    const QString vName = aName.trimmed();
    if (vName.size() >= 2 && vName.startsWith(QLatin1Char('"')) && vName.endsWith(QLatin1Char('"')))
        return vName.mid(1, vName.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return vName.toUpper();
}

bool zrIsPlainName(const QString &aName)
{
    static const QRegularExpression vPattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return vPattern.match(aName).hasMatch();
}

ZRInCondition zrInValues(const QString &aColumn, const QString &aPrefix, const QList<qint64> &aValues)
{
    if (aValues.isEmpty())
        return {QStringLiteral("1=0"), {}};
    ZRInCondition vIn;
    QStringList vNames;
    for (qsizetype i = 0; i < aValues.size(); ++i) {
        const QString vName = aPrefix + QString::number(i);
        vNames << QLatin1Char(':') + vName;
        vIn.Params.insert(vName, aValues.at(i));
    }
    vIn.Text = aColumn + QStringLiteral(" IN (") + vNames.join(QStringLiteral(", ")) + QLatin1Char(')');
    return vIn;
}

} // namespace ZRSqlText
