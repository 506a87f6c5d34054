#include "store/ZRQuery.h"

#include "common/ZRException.h"
#include "store/ZRAuditedWrite.h"
#include "store/ZRConnection.h"
#include "store/ZRSqlText.h"

#include <QRegularExpression>

ZRQuery::ZRQuery(ZRConnection &aConnection)
    : FConnection(aConnection)
{
}

void ZRQuery::setSQL(const QString &aSQL)
{
    close();
    FSQL = aSQL;
}

void ZRQuery::setParam(const QString &aName, const QVariant &aValue)
{
    FParams.insert(aName.toUpper(), aValue);
}

QVariant ZRQuery::param(const QString &aName) const
{
    return FParams.value(aName.toUpper());
}

void ZRQuery::open()
{
    close();
    zrSetResult(FConnection.zrRun(FSQL, FParams, FParamCreate));
}

void ZRQuery::close()
{
    FActive = false;
    FResult = ZRResultSet();
    FRecNo = 0;
}

void ZRQuery::Reopen()
{
    close();
    open();
}

qint64 ZRQuery::execSQL()
{
    close();
    FResult = FConnection.zrRun(FSQL, FParams, FParamCreate, true);
    return FResult.Affected;
}

void ZRQuery::zrSetResult(ZRResultSet aResult)
{
    FResult = std::move(aResult);
    FActive = true;
    FRecNo = 0;
}

QVariant ZRQuery::value(int aRow, const QString &aField) const
{
    const int vIndex = fieldIndex(aField);
    if (vIndex < 0)
        throw ZRException(QStringLiteral("Undefined ZRQuery.FieldByName: ") + aField);
    return FResult.Rows.at(aRow).at(vIndex);
}

bool ZRQuery::locate(const QString &aField, const QVariant &aValue)
{
    const int vIndex = fieldIndex(aField);
    if (vIndex < 0)
        return false;
    for (int i = 0; i < recordCount(); ++i) {
        if (zrSameValue(FResult.Rows.at(i).at(vIndex), aValue)) {
            FRecNo = i;
            return true;
        }
    }
    return false;
}

QVariant ZRQuery::fieldByName(const QString &aField) const
{
    if (eof())
        throw ZRException(QStringLiteral("Undefined ZRQuery.FieldByName: ") + aField + QStringLiteral(": no record"));
    return value(FRecNo, aField);
}

QString ZRQuery::updateTable() const
{
    if (!FUpdateTable.isEmpty())
        return FUpdateTable;
    static const QRegularExpression vFrom(QStringLiteral("\\sFROM\\s+(\"[^\"]+\"|[A-Z0-9_$]+)"));
    const QRegularExpressionMatch vMatch = vFrom.match(ZRSqlText::zrKeywordText(QLatin1Char(' ') + FSQL));
    if (!vMatch.hasMatch())
        return QString();
    return ZRSqlText::zrCatalogueName(vMatch.captured(1));
}

QStringList ZRQuery::zrDBFieldsList() const
{
    return FConnection.zrTableFields(updateTable());
}

QString ZRQuery::zrDBPkFieldsList() const
{
    const QStringList vFields = FConnection.zrKeyFields(updateTable());
    return vFields.isEmpty() ? QString() : vFields.first();
}

ZRQuery &ZRQuery::zrExecSQL()
{
    ZRAuditedWrite(*this).zrRun();
    return *this;
}
