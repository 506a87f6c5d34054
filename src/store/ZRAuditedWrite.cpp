#include "store/ZRAuditedWrite.h"

#include "common/ZRException.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"
#include "store/ZRRowImage.h"
#include "store/ZRSchema.h"
#include "store/ZRSqlText.h"

#include <QHash>
#include <QJsonObject>

namespace {

constexpr int zrKeysPerSelect = 200;
// The change list is the audit log's line: binary blobs go into it as size and hash only.
constexpr ZRRowImage::ZRBlobs cAudit = ZRRowImage::ZRBlobs::zrSummary;

// Several rows by their keys, in slices the server accepts as one statement.
ZRResultSet zrRowsByKeys(ZRConnection &aConnection, const QString &aTable, const QString &aKey,
                         const QVariantList &aKeys)
{
    ZRResultSet vResult;
    for (qsizetype vFrom = 0; vFrom < aKeys.size(); vFrom += zrKeysPerSelect) {
        QStringList vNames;
        QVariantMap vParams;
        for (qsizetype i = vFrom; i < qMin<qsizetype>(vFrom + zrKeysPerSelect, aKeys.size()); ++i) {
            const QString vName = QStringLiteral("ZRKEY%1").arg(i);
            vNames << QLatin1Char(':') + vName;
            vParams.insert(vName, aKeys.at(i));
        }
        const ZRResultSet vPart = aConnection.zrRun(
            QStringLiteral("SELECT * FROM %1 WHERE %2 IN (%3)").arg(aTable, aKey, vNames.join(QLatin1Char(','))),
            vParams);
        vResult.Fields = vPart.Fields;
        vResult.Rows += vPart.Rows;
    }
    return vResult;
}

} // namespace

ZRAuditedWrite::ZRAuditedWrite(ZRQuery &aQuery)
    : FQuery(aQuery)
    , FSQL(ZRSqlText::zrPadLines(aQuery.sql()))
    , FKeyword(ZRSqlText::zrKeywordText(FSQL))
{
}

QString ZRAuditedWrite::zrWord(const QString &aAfter, const QString &aBefore) const
{
    const qsizetype vStart = FKeyword.indexOf(aAfter);
    if (vStart < 0)
        return QString();
    const qsizetype vFrom = vStart + aAfter.size();
    qsizetype vTo = aBefore.isEmpty() ? -1 : FKeyword.indexOf(aBefore, vFrom);
    if (vTo < 0)
        vTo = FSQL.size();
    return FSQL.mid(vFrom, vTo - vFrom).trimmed();
}

QString ZRAuditedWrite::zrCondition(qsizetype aFrom) const
{
    const qsizetype vWhere = FKeyword.indexOf(QLatin1String(" WHERE "), aFrom);
    return vWhere < 0 ? QString() : FSQL.mid(vWhere + 7).trimmed();
}

QString ZRAuditedWrite::zrInsertTable() const
{
    // The name after INTO, with or without a column list.
    return zrWord(QStringLiteral(" INTO ")).section(QLatin1Char('('), 0, 0).trimmed().section(QLatin1Char(' '), 0, 0);
}

void ZRAuditedWrite::zrRun()
{
    ZRConnection &vConnection = FQuery.connection();
    const QString vFirst = FKeyword.trimmed().section(QLatin1Char(' '), 0, 0);
    ZRTransaction vTransaction(vConnection);
    if (vFirst == QLatin1String("INSERT") && FKeyword.contains(QLatin1String(" INTO ")) &&
        ZRSqlText::zrCatalogueName(zrInsertTable()) != QLatin1String("ZR_LOG")) {
        zrInsert();
    } else if (vFirst == QLatin1String("UPDATE") && FKeyword.contains(QLatin1String(" SET "))) {
        zrUpdate();
    } else if (vFirst == QLatin1String("DELETE") && FKeyword.contains(QLatin1String(" FROM "))) {
        zrDelete();
    } else if ((vFirst == QLatin1String("CREATE") && FKeyword.contains(QLatin1String(" TABLE "))) ||
               (FKeyword.contains(QLatin1String(" ALTER ")) && FKeyword.contains(QLatin1String(" TABLE ")))) {
        FQuery.zrSetResult(vConnection.zrRun(FSQL, FQuery.params()));
    } else {
        throw ZRException(QStringLiteral("TFDQueryHelper.zrExecSQL01: ") + FSQL);
    }
    vTransaction.zrCommit();
}

// The value each column of the insert gets from a parameter of its own (":NAME"), by column;
// empty when the text is not "INSERT INTO t (columns) VALUES (values)".
QHash<QString, QString> ZRAuditedWrite::zrInsertParams() const
{
    QHash<QString, QString> vParams;
    const qsizetype vOpen = FSQL.indexOf(QLatin1Char('('));
    const qsizetype vValues = FKeyword.indexOf(QLatin1String(" VALUES "));
    if (vOpen < 0 || vValues < vOpen)
        return vParams;
    const qsizetype vClose = FSQL.lastIndexOf(QLatin1Char(')'), vValues);
    const qsizetype vValuesOpen = FSQL.indexOf(QLatin1Char('('), vValues);
    const qsizetype vValuesClose = FSQL.lastIndexOf(QLatin1Char(')'));
    if (vClose < vOpen || vValuesOpen < 0 || vValuesClose < vValuesOpen)
        return vParams;
    const QStringList vColumns = ZRSqlText::zrSplitList(FSQL.mid(vOpen + 1, vClose - vOpen - 1));
    const QStringList vItems = ZRSqlText::zrSplitList(FSQL.mid(vValuesOpen + 1, vValuesClose - vValuesOpen - 1));
    if (vColumns.size() != vItems.size())
        return vParams;
    for (qsizetype i = 0; i < vColumns.size(); ++i) {
        const QString &vItem = vItems.at(i);
        if (vItem.startsWith(QLatin1Char(':')) && ZRSqlText::zrIsPlainName(vItem.mid(1)))
            vParams.insert(ZRSqlText::zrCatalogueName(vColumns.at(i)), vItem.mid(1).toUpper());
    }
    return vParams;
}

void ZRAuditedWrite::zrInsert()
{
    ZRConnection &vConnection = FQuery.connection();
    const QString vTable = zrInsertTable();
    // A table without its one key column is refused before anything is written.
    vConnection.zrDBPKField(vTable);
    if (FKeyword.contains(QLatin1String(" RETURNING ")))
        throw ZRException(QStringLiteral("TFDQueryHelper.zrExecSQL.TODO01: ") + FSQL);
    // The row comes back with the insert itself, every column as the server stored it; a blob
    // that came from a parameter is that parameter (reading it back would cost a blob of its
    // own), any other blob is returned.
    const QList<ZRField> vColumns = vConnection.zrTableColumns(vTable);
    const QHash<QString, QString> vParams = zrInsertParams();
    QStringList vReturned;
    for (const ZRField &vColumn : vColumns) {
        if (!vColumn.zrIsBlob() || !vParams.contains(vColumn.Name))
            vReturned << vColumn.Name;
    }
    const ZRResultSet vInserted =
        vConnection.zrRun(FSQL + QStringLiteral("RETURNING ") + vReturned.join(QLatin1Char(',')), FQuery.params());
    if (vInserted.Rows.size() != 1)
        throw ZRException(QStringLiteral("TFDQueryHelper.zrExecSQL.usInserted: ") + FSQL);
    ZRResultSet vAfter;
    ZRRecord vRow;
    for (const ZRField &vColumn : vColumns) {
        const int vIndex = vInserted.zrFieldIndex(vColumn.Name);
        QVariant vValue;
        if (vIndex >= 0) {
            vValue = vInserted.Rows.at(0).at(vIndex);
        } else {
            vValue = FQuery.param(vParams.value(vColumn.Name));
            if (!vValue.isNull())
                vValue = vColumn.Kind == ZRFieldKind::fkMemo        ? QVariant(vValue.toString())
                         : vValue.typeId() == QMetaType::QByteArray ? vValue
                                                                    : QVariant(vValue.toString().toUtf8());
        }
        vAfter.Fields << (vIndex >= 0 ? vInserted.Fields.at(vIndex) : vColumn);
        vRow << vValue;
    }
    vAfter.Rows << vRow;
    zrRecordInserted(vConnection, vTable, vAfter);
    FQuery.zrSetResult(vAfter);
}

void ZRAuditedWrite::zrRecordInserted(ZRConnection &aConnection, const QString &aTable, const ZRResultSet &aAfter)
{
    const int vKeyIndex = aAfter.zrFieldIndex(aConnection.zrDBPKField(aTable));
    for (const ZRRecord &vRow : aAfter.Rows)
        aConnection.zrAddChange(QStringLiteral("usInserted$") + aTable + QLatin1Char('$') +
                                    vRow.at(vKeyIndex).toString(),
                                ZRRowImage::zrImage(aAfter.Fields, vRow, cAudit));
}

void ZRAuditedWrite::zrUpdate()
{
    ZRConnection &vConnection = FQuery.connection();
    const QString vTable = zrWord(QStringLiteral(" UPDATE "), QStringLiteral(" SET "));
    const QString vCondition = zrCondition(FKeyword.indexOf(QLatin1String(" SET ")));
    const QString vKey = vConnection.zrDBPKField(vTable);
    QString vSelect = QStringLiteral("SELECT * FROM ") + vTable;
    if (!vCondition.isEmpty())
        vSelect += QStringLiteral(" WHERE ") + vCondition;
    const ZRResultSet vBefore = vConnection.zrRun(vSelect, FQuery.params());
    const int vKeyIndex = vBefore.zrFieldIndex(vKey);
    ZRResultSet vAfter;
    if (vBefore.Rows.size() == 1 && !FKeyword.contains(QLatin1String(" RETURNING "))) {
        // One row: the update returns it as it now stands.
        QStringList vNames;
        for (const ZRField &vField : vBefore.Fields)
            vNames << vField.Name;
        vAfter =
            vConnection.zrRun(FSQL + QStringLiteral("RETURNING ") + vNames.join(QLatin1Char(',')), FQuery.params());
    } else {
        vConnection.zrRun(FSQL, FQuery.params());
        QVariantList vKeys;
        for (const ZRRecord &vRow : vBefore.Rows)
            vKeys << vRow.at(vKeyIndex);
        vAfter = zrRowsByKeys(vConnection, vTable, vKey, vKeys);
    }
    // The condition may no longer hold when the row is written: then nothing came back.
    if (vAfter.Rows.size() != vBefore.Rows.size())
        throw ZRException(QStringLiteral("TFDQueryHelper.zrExecSQL"));
    zrRecordModified(vConnection, vTable, vBefore, vAfter);
    FQuery.zrSetResult(vAfter);
}

void ZRAuditedWrite::zrRecordModified(ZRConnection &aConnection, const QString &aTable, const ZRResultSet &aBefore,
                                      const ZRResultSet &aAfter)
{
    const int vKeyIndex = aBefore.zrFieldIndex(aConnection.zrDBPKField(aTable));
    for (const ZRRecord &vOld : aBefore.Rows) {
        const ZRRecord *vNew = nullptr;
        for (const ZRRecord &vRow : aAfter.Rows) {
            if (zrSameValue(vRow.at(vKeyIndex), vOld.at(vKeyIndex))) {
                vNew = &vRow;
                break;
            }
        }
        if (!vNew)
            throw ZRException(QStringLiteral("TFDQueryHelper.zrExecSQL.vfdqAfterUpdate.Locate Failed"));
        QStringList vKept{aBefore.Fields.at(vKeyIndex).Name};
        bool vChanged = false;
        for (int i = 0; i < aBefore.Fields.size(); ++i) {
            if (i == vKeyIndex)
                continue;
            const ZRField &vField = aBefore.Fields.at(i);
            if (ZRSchema::zrIsDerivedColumn(vField.Name))
                continue;
            const bool vDiffers = !zrSameValue(vOld.at(i), vNew->at(i));
            if (vField.Name == QLatin1String("RDB$NULL_FLAG")) {
                if (!vDiffers)
                    vKept << vField.Name;
                continue;
            }
            vChanged = vChanged || vDiffers;
            if (vDiffers || vField.zrIsBlob())
                vKept << vField.Name;
        }
        if (!vChanged)
            continue;
        aConnection.zrAddChange(
            QStringLiteral("usModified$") + aTable + QLatin1Char('$') + vOld.at(vKeyIndex).toString(),
            QJsonObject{{QStringLiteral("Before"), ZRRowImage::zrImage(aBefore.Fields, vOld, vKept, cAudit)},
                        {QStringLiteral("After"), ZRRowImage::zrImage(aAfter.Fields, *vNew, vKept, cAudit)}});
    }
}

void ZRAuditedWrite::zrDelete()
{
    ZRConnection &vConnection = FQuery.connection();
    const qsizetype vFrom = FKeyword.indexOf(QLatin1String(" FROM "));
    const QString vTable = zrWord(QStringLiteral(" FROM "), QStringLiteral(" WHERE "));
    const QString vCondition = zrCondition(vFrom);
    const QString vKey = vConnection.zrDBPKField(vTable);
    QString vSelect = QStringLiteral("SELECT * FROM ") + vTable;
    if (!vCondition.isEmpty())
        vSelect += QStringLiteral(" WHERE ") + vCondition;
    const ZRResultSet vBefore = vConnection.zrRun(vSelect, FQuery.params());
    const int vKeyIndex = vBefore.zrFieldIndex(vKey);
    for (const ZRRecord &vRow : vBefore.Rows)
        vConnection.zrAddChange(QStringLiteral("usDeleted$") + vTable + QLatin1Char('$') +
                                    vRow.at(vKeyIndex).toString(),
                                ZRRowImage::zrImage(vBefore.Fields, vRow, cAudit));
    FQuery.zrSetResult(vConnection.zrRun(FSQL, FQuery.params()));
}
