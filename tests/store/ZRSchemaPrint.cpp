#include "ZRSchemaPrint.h"

#include "store/ZRConnection.h"

namespace ZRSchemaPrint {

QStringList zrLines(ZRConnection &aConnection, const QString &aSQL)
{
    QStringList vLines;
    for (const ZRRecord &vRow : aConnection.zrRun(aSQL).Rows) {
        QStringList vFields;
        for (const QVariant &vValue : vRow)
            vFields << (vValue.isNull() ? QStringLiteral("<null>") : vValue.toString());
        vLines << vFields.join(QLatin1Char('|'));
    }
    return vLines;
}

QStringList zrSchema(ZRConnection &aConnection)
{
    QStringList vPrint;
    vPrint << zrLines(
        aConnection,
        QStringLiteral("SELECT 'column', TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME), "
                       "F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SUB_TYPE, 0), F.RDB$FIELD_LENGTH, "
                       "COALESCE(F.RDB$CHARACTER_LENGTH, 0), F.RDB$FIELD_SCALE, "
                       "COALESCE(F.RDB$CHARACTER_SET_ID, -1), COALESCE(F.RDB$SEGMENT_LENGTH, 0), "
                       "IIF(COALESCE(RF.RDB$NULL_FLAG, 0)=1, 'not null', 'nullable') "
                       "FROM RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME=RF.RDB$RELATION_NAME "
                       "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=RF.RDB$FIELD_SOURCE "
                       "WHERE R.RDB$SYSTEM_FLAG=0 AND RF.RDB$FIELD_NAME NOT STARTING 'UNUSE_'"));
    vPrint << zrLines(
        aConnection,
        QStringLiteral(
            "SELECT 'constraint', TRIM(C.RDB$CONSTRAINT_NAME), TRIM(C.RDB$CONSTRAINT_TYPE), "
            "TRIM(C.RDB$RELATION_NAME), "
            "(SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM (SELECT S2.RDB$FIELD_NAME FROM "
            "RDB$INDEX_SEGMENTS S2 WHERE S2.RDB$INDEX_NAME=C.RDB$INDEX_NAME "
            "ORDER BY S2.RDB$FIELD_POSITION) S), "
            "COALESCE((SELECT TRIM(RC.RDB$CONST_NAME_UQ) FROM RDB$REF_CONSTRAINTS RC "
            "WHERE RC.RDB$CONSTRAINT_NAME=C.RDB$CONSTRAINT_NAME), '') "
            "FROM RDB$RELATION_CONSTRAINTS C JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME=C.RDB$RELATION_NAME "
            "WHERE R.RDB$SYSTEM_FLAG=0 AND C.RDB$CONSTRAINT_TYPE<>'NOT NULL'"));
    vPrint << zrLines(
        aConnection,
        QStringLiteral("SELECT 'index', TRIM(I.RDB$INDEX_NAME), TRIM(I.RDB$RELATION_NAME), "
                       "COALESCE(I.RDB$UNIQUE_FLAG, 0), "
                       "(SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM (SELECT S2.RDB$FIELD_NAME FROM "
                       "RDB$INDEX_SEGMENTS S2 WHERE S2.RDB$INDEX_NAME=I.RDB$INDEX_NAME "
                       "ORDER BY S2.RDB$FIELD_POSITION) S) "
                       "FROM RDB$INDICES I JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME=I.RDB$RELATION_NAME "
                       "WHERE R.RDB$SYSTEM_FLAG=0"));
    vPrint << zrLines(aConnection, QStringLiteral("SELECT 'generator', TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                                  "WHERE RDB$SYSTEM_FLAG=0"));
    vPrint << zrLines(aConnection, QStringLiteral("SELECT 'trigger', TRIM(RDB$TRIGGER_NAME), TRIM(RDB$RELATION_NAME), "
                                                  "RDB$TRIGGER_TYPE, RDB$TRIGGER_INACTIVE, RDB$TRIGGER_SOURCE "
                                                  "FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0)=0"));
    vPrint.sort();
    return vPrint;
}

QStringList zrRetiredColumns(ZRConnection &aConnection)
{
    QStringList vColumns =
        zrLines(aConnection,
                QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME), "
                               "IIF(COALESCE(RDB$NULL_FLAG, 0)=1, 'not null', 'nullable') FROM RDB$RELATION_FIELDS "
                               "WHERE RDB$SYSTEM_FLAG=0 AND RDB$FIELD_NAME STARTING 'UNUSE_'"));
    vColumns.sort();
    return vColumns;
}

QStringList zrRows(ZRConnection &aConnection, const QString &aTable, const QString &aOrder)
{
    return zrLines(aConnection, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(aTable, aOrder));
}

QStringList zrVersions(ZRConnection &aConnection)
{
    QStringList vVersions =
        zrLines(aConnection, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), RDB$FORMAT FROM RDB$RELATIONS "
                                            "WHERE RDB$SYSTEM_FLAG=0"));
    for (const QString &vGenerator :
         zrLines(aConnection, QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                             "WHERE RDB$SYSTEM_FLAG=0")))
        vVersions << vGenerator + QLatin1Char('|') +
                         aConnection.zrRun(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(vGenerator))
                             .Rows.at(0)
                             .at(0)
                             .toString();
    vVersions.sort();
    return vVersions;
}

} // namespace ZRSchemaPrint
