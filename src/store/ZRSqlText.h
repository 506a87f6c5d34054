#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// Reading SQL text without a parser: named parameters, and the blank-padded form the audited
// write classifies statements by.
namespace ZRSqlText {

// aSQL with every :NAME outside literals, quoted names and comments replaced by '?', and the
// upper-cased names in the order they occur (a name used twice appears twice).
struct ZRParsedSQL
{
    QString Text;
    QStringList Names;
};
ZRParsedSQL zrParseParams(const QString &aSQL);

// "aColumn IN (:P0, :P1, ...)" with every value bound as a named parameter (aPrefix and its
// number); no values give a condition that holds for no row.
struct ZRInCondition
{
    QString Text;
    QVariantMap Params;
};
ZRInCondition zrInValues(const QString &aColumn, const QString &aPrefix, const QList<qint64> &aValues);

// The items of a comma-separated list ("A, F(B, C), 'x,y'"), split only at commas outside
// literals and parentheses, each trimmed.
QStringList zrSplitList(const QString &aList);

// Every line with one blank before and after, so keywords can be found with a blank on each side.
QString zrPadLines(const QString &aSQL);

// ASCII letters upper-cased and tabs and line breaks turned into blanks; positions stay the same.
QString zrKeywordText(const QString &aSQL);

// An identifier as the catalogue stores it: unquoted names upper-cased, quotes removed.
QString zrCatalogueName(const QString &aName);

// True for a plain identifier that can be written into SQL text as it is (generator names).
bool zrIsPlainName(const QString &aName);

} // namespace ZRSqlText
