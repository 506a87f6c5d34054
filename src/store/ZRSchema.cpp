#include "store/ZRSchema.h"

#include "common/ZRException.h"
#include "store/ZRConnection.h"
#include "store/ZRDatabaseError.h"

#include <QFileInfo>
#include <QUuid>

namespace ZRSchema {

namespace {

QString zrAddPrimary(const QString &aTable, const QString &aName, const QString &aColumn)
{
    return QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY (%3)").arg(aTable, aName, aColumn);
}

QString zrAddUnique(const QString &aTable, const QString &aName, const QString &aColumns)
{
    return QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 UNIQUE (%3)").arg(aTable, aName, aColumns);
}

} // namespace

QString zrInstallationColumnType()
{
    // The default lets the bootstrap's row 0 in before the id is made.
    return QStringLiteral("VARCHAR(36) DEFAULT ''");
}

QString zrHostRowInsert()
{
    return QStringLiteral("INSERT INTO ZR_HOST (HST_ZRID, HST_TOKEN, HST_MACHINE, HST_FOLDER, HST_PROCESS, HST_SINCE, "
                          "HST_EXPIRES) VALUES (0, '', '', '', 0, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP)");
}

QString zrInstallationId(ZRConnection &aConnection)
{
    const auto zrRead = [&aConnection] {
        const ZRResultSet vRow =
            aConnection.zrRun(QStringLiteral("SELECT CNF_INSTALLATION FROM ZR_CONFIG WHERE CNF_ZRID=0"));
        return vRow.Rows.isEmpty() ? QString() : vRow.Rows.at(0).at(0).toString().trimmed();
    };
    QString vId = zrRead();
    if (!vId.isEmpty())
        return vId;
    try {
        aConnection.zrRun(QStringLiteral("UPDATE ZR_CONFIG SET CNF_INSTALLATION=:ID WHERE CNF_ZRID=0 AND "
                                         "COALESCE(CNF_INSTALLATION, '')=''"),
                          {{QStringLiteral("ID"), QUuid::createUuid().toString(QUuid::WithoutBraces)}});
    } catch (const ZRDatabaseError &) {
        // Another station made it at the same moment: its id is the one.
    }
    vId = zrRead();
    if (vId.isEmpty())
        throw ZRException(QStringLiteral("ZR_CONFIG holds no installation id (row CNF_ZRID 0 is missing)"));
    return vId;
}

const QList<ZRGenerator> &zrGenerators()
{
    static const QList<ZRGenerator> vGenerators{
        {QStringLiteral("GEN_COMMON8"), 10000000},
        {QStringLiteral("GEN_COMMON6"), 100000},
        {QStringLiteral("GEN_COMMON4"), 1000},
        {QStringLiteral("GEN_LOG"), 1000000000},
    };
    return vGenerators;
}

const QList<ZRTable> &zrTables()
{
    static const QList<ZRTable> vTables{
        {QStringLiteral("ZR_CONFIG"), QStringLiteral("CREATE TABLE ZR_CONFIG (\n"
                                                     "  CNF_ZRID BIGINT NOT NULL,\n"
                                                     "  CNF_LOGO BLOB SUB_TYPE 0 SEGMENT SIZE 4096,\n"
                                                     "  CNF_INSTALLATION ") +
                                          zrInstallationColumnType() + QStringLiteral(" NOT NULL)")},
        {QStringLiteral("ZR_LOG"),
         QStringLiteral("CREATE TABLE ZR_LOG (\n"
                        "  LOG_ZRID BIGINT NOT NULL,\n"
                        "  LOG_HISTORY BLOB SUB_TYPE 1 SEGMENT SIZE 10240 CHARACTER SET UTF8 NOT NULL)")},
        {QStringLiteral("T_MAP"), QStringLiteral("CREATE TABLE T_MAP (\n"
                                                 "  MAP_ZRID BIGINT NOT NULL,\n"
                                                 "  MAP_NAME VARCHAR(100) NOT NULL,\n"
                                                 "  MAP_IMAGE BLOB SUB_TYPE 0 SEGMENT SIZE 4096)")},
        {QStringLiteral("T_BELLALIAS"), QStringLiteral("CREATE TABLE T_BELLALIAS (\n"
                                                       "  BAS_KEY VARCHAR(2) NOT NULL,\n"
                                                       "  BAS_ALIAS VARCHAR(20))")},
        {QStringLiteral("T_BELL"), QStringLiteral("CREATE TABLE T_BELL (\n"
                                                  "  BEL_ZRID BIGINT NOT NULL,\n"
                                                  "  BEL_CHIP CHAR(6) NOT NULL,\n"
                                                  "  BEL_KEY VARCHAR(2) NOT NULL,\n"
                                                  "  BEL_KEY16 VARCHAR(2) NOT NULL,\n"
                                                  "  BEL_GROUP CHAR(6) NOT NULL,\n"
                                                  "  BEL_TYPE CHAR(1) NOT NULL,\n"
                                                  "  BEL_PAIRCODE CHAR(2) NOT NULL,\n"
                                                  "  BEL_SECTION VARCHAR(10) NOT NULL,\n"
                                                  "  BEL_RECEIVE VARCHAR(1) NOT NULL,\n"
                                                  "  BEL_SEND VARCHAR(1) NOT NULL,\n"
                                                  "  BEL_MAIN_DISPLAY VARCHAR(9) NOT NULL,\n"
                                                  "  BEL_PC_DISPLAY1 VARCHAR(20) NOT NULL,\n"
                                                  "  BEL_PC_DISPLAY2 VARCHAR(20) NOT NULL,\n"
                                                  "  BEL_COLOR VARCHAR(20) NOT NULL,\n"
                                                  "  BEL_SOUND VARCHAR(100) NOT NULL,\n"
                                                  "  BEL_LEFT DOUBLE PRECISION NOT NULL,\n"
                                                  "  BEL_TOP DOUBLE PRECISION NOT NULL,\n"
                                                  "  BEL_WIDTH DOUBLE PRECISION NOT NULL,\n"
                                                  "  BEL_HEIGHT DOUBLE PRECISION NOT NULL,\n"
                                                  "  MAP_ZRID BIGINT NOT NULL,\n"
                                                  "  BEL_MANAGER_NAME VARCHAR(20) NOT NULL,\n"
                                                  "  DEVICE_NO_POWER VARCHAR(1),\n"
                                                  "  DEVICE_LOW_BATTERY VARCHAR(1))")},
        {QStringLiteral("T_DATE_LIST"), QStringLiteral("CREATE TABLE T_DATE_LIST (\n"
                                                       "  CAL_ZRID BIGINT NOT NULL,\n"
                                                       "  CAL_BELL_CHIP VARCHAR(6) NOT NULL,\n"
                                                       "  CAL_BELL_KEY16 VARCHAR(2) NOT NULL,\n"
                                                       "  CAL_STATUS VARCHAR(1) NOT NULL,\n"
                                                       "  CAL_SECTION VARCHAR(10) NOT NULL,\n"
                                                       "  CAL_CALL_TIME CHAR(17) NOT NULL,\n"
                                                       "  CAL_RECALL_TIME CHAR(17) NOT NULL,\n"
                                                       "  CAL_DISPLAY1 VARCHAR(20) NOT NULL,\n"
                                                       "  CAL_DISPLAY2 VARCHAR(20) NOT NULL,\n"
                                                       "  CAL_ACTION_TIME CHAR(17) NOT NULL,\n"
                                                       "  CAL_RECEIVE_TIME CHAR(17) NOT NULL,\n"
                                                       "  CAL_RECEIVE_USER VARCHAR(20) NOT NULL,\n"
                                                       "  CAL_STATE_BEFORERECEIVE CHAR(1) NOT NULL,\n"
                                                       "  CAL_COMPLETE_TIME CHAR(17) NOT NULL,\n"
                                                       "  CAL_COMPLETE_USER VARCHAR(20) NOT NULL,\n"
                                                       "  CAL_COMPLETE_MEMO VARCHAR(200) NOT NULL,\n"
                                                       "  CAL_COMPLETE_BELL_CHIP VARCHAR(6) NOT NULL,\n"
                                                       "  CAL_COMPLETE_BELL_KEY VARCHAR(2) NOT NULL,\n"
                                                       "  CAL_COMPLETE_BELL_DISPLAY1 VARCHAR(20) NOT NULL,\n"
                                                       "  CAL_COMPLETE_BELL_DISPLAY2 VARCHAR(20) NOT NULL,\n"
                                                       "  CAL_CALVETRA_SECTION01 VARCHAR(100) NOT NULL,\n"
                                                       "  CAL_CALVETRA_SECTION02 VARCHAR(100) NOT NULL,\n"
                                                       "  CAL_CALVETRA_SECTION03 VARCHAR(100) NOT NULL,\n"
                                                       "  CAL_CALVETRA_SECTION04 VARCHAR(100) NOT NULL,\n"
                                                       "  CAL_CALVETRA_SECTION05 VARCHAR(100) NOT NULL,\n"
                                                       "  CAL_DEALING_SECONDS BIGINT DEFAULT 0 NOT NULL)")},
        {QStringLiteral("T_RESTPOST"),
         QStringLiteral("CREATE TABLE T_RESTPOST (\n"
                        "  RTP_ZRID BIGINT NOT NULL,\n"
                        "  RTP_BRANCH VARCHAR(20) NOT NULL,\n"
                        "  RTP_DEVICE VARCHAR(3) NOT NULL,\n"
                        "  RTP_ACTION VARCHAR(17) NOT NULL,\n"
                        "  RTP_DATETIME VARCHAR(17) NOT NULL,\n"
                        "  RTP_DATA BLOB SUB_TYPE 1 SEGMENT SIZE 18000 CHARACTER SET UTF8,\n"
                        "  RTP_POSTED CHAR(1) NOT NULL)")},
        {QStringLiteral("T_CLOUDPOST"),
         QStringLiteral("CREATE TABLE T_CLOUDPOST (\n"
                        "  CDP_ZRID BIGINT NOT NULL,\n"
                        "  OWNER_USRIDX BIGINT NOT NULL,\n"
                        "  CUS_IDX BIGINT NOT NULL,\n"
                        "  CDP_ACTION VARCHAR(17) NOT NULL,\n"
                        "  CDP_DATETIME VARCHAR(17) NOT NULL,\n"
                        "  CDP_DATA BLOB SUB_TYPE 1 SEGMENT SIZE 18000 CHARACTER SET UTF8 NOT NULL,\n"
                        "  CDP_POSTED CHAR(1) NOT NULL)")},
        // The pages of the escalation to pagers: a row when its rung is reached, posted 'O' once
        // the paging system acknowledged it (PGP_RESULT "sent") or it was refused or dropped.
        {QStringLiteral("T_PAGEPOST"), QStringLiteral("CREATE TABLE T_PAGEPOST (\n"
                                                      "  PGP_ZRID BIGINT NOT NULL,\n"
                                                      "  CAL_ZRID BIGINT NOT NULL,\n"
                                                      "  PGP_STEP INTEGER NOT NULL,\n"
                                                      "  PGP_ADDRESS VARCHAR(16) NOT NULL,\n"
                                                      "  PGP_TEXT VARCHAR(200) NOT NULL,\n"
                                                      "  PGP_PRIORITY INTEGER NOT NULL,\n"
                                                      "  PGP_DATETIME VARCHAR(17) NOT NULL,\n"
                                                      "  PGP_POSTED CHAR(1) NOT NULL,\n"
                                                      "  PGP_RESULT VARCHAR(10) NOT NULL)")},
        // The lease of the hosting station: one row, HST_ZRID 0; HST_TOKEN '' while nobody holds it.
        {QStringLiteral("ZR_HOST"), QStringLiteral("CREATE TABLE ZR_HOST (\n"
                                                   "  HST_ZRID BIGINT NOT NULL,\n"
                                                   "  HST_TOKEN VARCHAR(36) NOT NULL,\n"
                                                   "  HST_MACHINE VARCHAR(255) NOT NULL,\n"
                                                   "  HST_FOLDER VARCHAR(1000) NOT NULL,\n"
                                                   "  HST_PROCESS BIGINT NOT NULL,\n"
                                                   "  HST_SINCE TIMESTAMP NOT NULL,\n"
                                                   "  HST_EXPIRES TIMESTAMP NOT NULL)")},
        // The queue rows a delivery thread is sending right now, by queue table and row.
        {QStringLiteral("ZR_POSTCLAIM"), QStringLiteral("CREATE TABLE ZR_POSTCLAIM (\n"
                                                        "  PCL_TABLE VARCHAR(31) NOT NULL,\n"
                                                        "  PCL_ZRID BIGINT NOT NULL,\n"
                                                        "  PCL_SENDER VARCHAR(36) NOT NULL,\n"
                                                        "  PCL_UNTIL TIMESTAMP NOT NULL)")},
    };
    return vTables;
}

const QList<ZRKey> &zrKeys()
{
    static const QList<ZRKey> vKeys{
        {QStringLiteral("CNF_PK_ID"), QStringLiteral("ZR_CONFIG"), true,
         zrAddPrimary(QStringLiteral("ZR_CONFIG"), QStringLiteral("CNF_PK_ID"), QStringLiteral("CNF_ZRID"))},
        {QStringLiteral("LOG_PK_ID"), QStringLiteral("ZR_LOG"), true,
         zrAddPrimary(QStringLiteral("ZR_LOG"), QStringLiteral("LOG_PK_ID"), QStringLiteral("LOG_ZRID"))},
        {QStringLiteral("BAS_PK_KEY"), QStringLiteral("T_BELLALIAS"), true,
         zrAddPrimary(QStringLiteral("T_BELLALIAS"), QStringLiteral("BAS_PK_KEY"), QStringLiteral("BAS_KEY"))},
        {QStringLiteral("MAP_PK_ID"), QStringLiteral("T_MAP"), true,
         zrAddPrimary(QStringLiteral("T_MAP"), QStringLiteral("MAP_PK_ID"), QStringLiteral("MAP_ZRID"))},
        {QStringLiteral("MAP_UK_NAME"), QStringLiteral("T_MAP"), false,
         zrAddUnique(QStringLiteral("T_MAP"), QStringLiteral("MAP_UK_NAME"), QStringLiteral("MAP_NAME"))},
        {QStringLiteral("BEL_PK_ID"), QStringLiteral("T_BELL"), true,
         zrAddPrimary(QStringLiteral("T_BELL"), QStringLiteral("BEL_PK_ID"), QStringLiteral("BEL_ZRID"))},
        {QStringLiteral("BEL_FK_MAPID"), QStringLiteral("T_BELL"), false,
         QStringLiteral("ALTER TABLE T_BELL ADD CONSTRAINT BEL_FK_MAPID FOREIGN KEY (MAP_ZRID) "
                        "REFERENCES T_MAP (MAP_ZRID)")},
        {QStringLiteral("BEL_UK_CHIP_KEY16"), QStringLiteral("T_BELL"), false,
         zrAddUnique(QStringLiteral("T_BELL"), QStringLiteral("BEL_UK_CHIP_KEY16"),
                     QStringLiteral("BEL_CHIP, BEL_KEY16"))},
        {QStringLiteral("CAL_PK_ID"), QStringLiteral("T_DATE_LIST"), true,
         zrAddPrimary(QStringLiteral("T_DATE_LIST"), QStringLiteral("CAL_PK_ID"), QStringLiteral("CAL_ZRID"))},
        {QStringLiteral("RTP_PK_ID"), QStringLiteral("T_RESTPOST"), true,
         zrAddPrimary(QStringLiteral("T_RESTPOST"), QStringLiteral("RTP_PK_ID"), QStringLiteral("RTP_ZRID"))},
        {QStringLiteral("CDP_PK_ID"), QStringLiteral("T_CLOUDPOST"), true,
         zrAddPrimary(QStringLiteral("T_CLOUDPOST"), QStringLiteral("CDP_PK_ID"), QStringLiteral("CDP_ZRID"))},
        {QStringLiteral("PGP_PK_ID"), QStringLiteral("T_PAGEPOST"), true,
         zrAddPrimary(QStringLiteral("T_PAGEPOST"), QStringLiteral("PGP_PK_ID"), QStringLiteral("PGP_ZRID"))},
        {QStringLiteral("HST_PK_ID"), QStringLiteral("ZR_HOST"), true,
         zrAddPrimary(QStringLiteral("ZR_HOST"), QStringLiteral("HST_PK_ID"), QStringLiteral("HST_ZRID"))},
        // One claim a row: a second sender's insert is refused.
        {QStringLiteral("PCL_PK_ID"), QStringLiteral("ZR_POSTCLAIM"), true,
         zrAddPrimary(QStringLiteral("ZR_POSTCLAIM"), QStringLiteral("PCL_PK_ID"),
                      QStringLiteral("PCL_TABLE, PCL_ZRID"))},
    };
    return vKeys;
}

QString zrQueueWaitingExpression(const QString &aPostedColumn)
{
    return QStringLiteral("CASE WHEN %1 IN ('o', 'O') THEN 'O' ELSE 'X' END").arg(aPostedColumn);
}

const QList<ZRIndex> &zrIndexes()
{
    static const QList<ZRIndex> vIndexes{
        {QStringLiteral("CAL_IX_STATUS"), QStringLiteral("T_DATE_LIST"),
         QStringLiteral("CREATE INDEX CAL_IX_STATUS ON T_DATE_LIST (CAL_STATUS)")},
        {QStringLiteral("CAL_IX_CALL_TIME"), QStringLiteral("T_DATE_LIST"),
         QStringLiteral("CREATE INDEX CAL_IX_CALL_TIME ON T_DATE_LIST (CAL_CALL_TIME)")},
        // Newest first in pages: the statistics list walks it from the newest call of the period.
        {QStringLiteral("CAL_IX_CALL_TIME_DESC"), QStringLiteral("T_DATE_LIST"),
         QStringLiteral("CREATE DESCENDING INDEX CAL_IX_CALL_TIME_DESC ON T_DATE_LIST (CAL_CALL_TIME, CAL_ZRID)")},
        // The log's pages newest call first: walked from the top, a page costs its own rows, not
        // a sort of every call of the range and every open one.
        {QStringLiteral("CAL_IX_ZRID_DESC"), QStringLiteral("T_DATE_LIST"),
         QStringLiteral("CREATE DESCENDING INDEX CAL_IX_ZRID_DESC ON T_DATE_LIST (CAL_ZRID)")},
        {QStringLiteral("CAL_IX_CHIP_KEY16"), QStringLiteral("T_DATE_LIST"),
         QStringLiteral("CREATE INDEX CAL_IX_CHIP_KEY16 ON T_DATE_LIST (CAL_BELL_CHIP, CAL_BELL_KEY16)")},
        // The delivery threads' poll: the few waiting rows, not the years of delivered ones.
        {QStringLiteral("RTP_IX_WAITING"), QStringLiteral("T_RESTPOST"),
         QStringLiteral("CREATE INDEX RTP_IX_WAITING ON T_RESTPOST COMPUTED BY (%1)")
             .arg(zrQueueWaitingExpression(QStringLiteral("RTP_POSTED")))},
        {QStringLiteral("CDP_IX_WAITING"), QStringLiteral("T_CLOUDPOST"),
         QStringLiteral("CREATE INDEX CDP_IX_WAITING ON T_CLOUDPOST COMPUTED BY (%1)")
             .arg(zrQueueWaitingExpression(QStringLiteral("CDP_POSTED")))},
        {QStringLiteral("PGP_IX_WAITING"), QStringLiteral("T_PAGEPOST"),
         QStringLiteral("CREATE INDEX PGP_IX_WAITING ON T_PAGEPOST COMPUTED BY (%1)")
             .arg(zrQueueWaitingExpression(QStringLiteral("PGP_POSTED")))},
    };
    return vIndexes;
}

const ZRTable &zrTable(const QString &aName)
{
    for (const ZRTable &vTable : zrTables()) {
        if (vTable.Name == aName)
            return vTable;
    }
    throw ZRException(QStringLiteral("Undefined ZRSchema.zrTable: ") + aName);
}

const ZRKey &zrKey(const QString &aName)
{
    for (const ZRKey &vKey : zrKeys()) {
        if (vKey.Name == aName)
            return vKey;
    }
    throw ZRException(QStringLiteral("Undefined ZRSchema.zrKey: ") + aName);
}

const QList<std::pair<QString, QString>> &zrDefaultAliases()
{
    static const QList<std::pair<QString, QString>> vAliases = [] {
        QList<std::pair<QString, QString>> vList;
        for (int vKey = 1; vKey <= 24; ++vKey) {
            QString vAlias = vKey % 2 ? QStringLiteral("Call") : QStringLiteral("Cancel");
            if (vKey == 14)
                vAlias = QStringLiteral("ManagerCancel");
            else if (vKey == 15)
                vAlias = QStringLiteral("GroupCancel");
            else if (vKey == 16)
                vAlias = QStringLiteral("TotalCancel");
            vList.append({QStringLiteral("%1").arg(vKey, 2), vAlias});
        }
        return vList;
    }();
    return vAliases;
}

QString zrEventProcedureName()
{
    return QStringLiteral("DBPROC_ZREVENTALERTER");
}

QString zrEventProcedureBody()
{
    return QStringLiteral("BEGIN\n  POST_EVENT 'ZRFB_' || :I$ZREVENTNAME;\nEND");
}

namespace {
// A time text of a real day and time; the year 20yy is a leap year when yy is (2000 is one).
QString isTime(const QString &aColumn)
{
    QString vShape = aColumn;
    for (char vDigit = '0'; vDigit < '9'; ++vDigit)
        vShape = QStringLiteral("REPLACE(%1, '%2', '9')").arg(vShape, QChar::fromLatin1(vDigit));
    return QStringLiteral(
               "(%2 = '99-99-99 99:99:99' "
               "AND SUBSTRING(%1 FROM 4 FOR 2) BETWEEN '01' AND '12' "
               "AND SUBSTRING(%1 FROM 7 FOR 2) BETWEEN '01' AND '31' "
               "AND SUBSTRING(%1 FROM 10 FOR 2) <= '23' AND SUBSTRING(%1 FROM 13 FOR 2) <= '59' "
               "AND SUBSTRING(%1 FROM 16 FOR 2) <= '59' "
               "AND SUBSTRING(%1 FROM 4 FOR 5) NOT IN ('02-30', '02-31', '04-31', '06-31', '09-31', '11-31') "
               "AND (SUBSTRING(%1 FROM 4 FOR 5) <> '02-29' "
               "OR MOD(CAST(SUBSTRING(%1 FROM 1 FOR 2) AS INTEGER), 4) = 0))")
        .arg(aColumn, vShape);
}
} // namespace

QString zrDealingSecondsExpression(const QString &aCallTime, const QString &aCompleteTime)
{
    return QStringLiteral("COALESCE(CASE WHEN %2 = '' THEN 0 WHEN %3 AND %4 "
                          "THEN DATEDIFF(SECOND FROM CAST('20' || %1 AS TIMESTAMP) "
                          "TO CAST('20' || %2 AS TIMESTAMP)) ELSE 0 END, 0)")
        .arg(aCallTime, aCompleteTime, isTime(aCallTime), isTime(aCompleteTime));
}

bool zrIsDerivedColumn(const QString &aColumn)
{
    return aColumn == QLatin1String("CAL_DEALING_SECONDS");
}

const ZRTrigger &zrDealingSecondsTrigger()
{
    static const ZRTrigger vTrigger{
        QStringLiteral("CAL_BIU_DEALING_SECONDS"),
        QStringLiteral("CREATE OR ALTER TRIGGER CAL_BIU_DEALING_SECONDS FOR T_DATE_LIST ACTIVE BEFORE INSERT OR "
                       "UPDATE POSITION 0 AS\nBEGIN\n  NEW.CAL_DEALING_SECONDS = %1;\nEND")
            .arg(zrDealingSecondsExpression(QStringLiteral("NEW.CAL_CALL_TIME"),
                                            QStringLiteral("NEW.CAL_COMPLETE_TIME")))};
    return vTrigger;
}

bool zrTriggerExists(ZRConnection &aConnection, const QString &aName)
{
    return !aConnection
                .zrRun(QStringLiteral("SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME=:NAME"),
                       {{QStringLiteral("NAME"), aName}})
                .Rows.isEmpty();
}

bool zrGeneratorExists(ZRConnection &aConnection, const QString &aName)
{
    return !aConnection
                .zrRun(QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME=:NAME "
                                      "AND RDB$SYSTEM_FLAG=0"),
                       {{QStringLiteral("NAME"), aName}})
                .Rows.isEmpty();
}

bool zrConstraintExists(ZRConnection &aConnection, const QString &aName, bool aPrimary)
{
    QString vSQL = QStringLiteral("SELECT * FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME=:NAME");
    if (aPrimary)
        vSQL += QStringLiteral(" AND RDB$CONSTRAINT_TYPE='PRIMARY KEY'");
    return !aConnection.zrRun(vSQL, {{QStringLiteral("NAME"), aName}}).Rows.isEmpty();
}

bool zrIndexExists(ZRConnection &aConnection, const QString &aName)
{
    return !aConnection
                .zrRun(QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$INDEX_NAME=:NAME"),
                       {{QStringLiteral("NAME"), aName}})
                .Rows.isEmpty();
}

namespace {

// What the bootstrap and the creation did, for the one who asked.
class ZRReport
{
public:
    explicit ZRReport(QStringList *aLines)
        : FLines(aLines)
    {
    }
    void zrAdd(const QString &aLine)
    {
        if (FLines)
            *FLines << aLine;
    }

private:
    QStringList *FLines;
};

bool zrProcedureIsCurrent(ZRConnection &aConnection)
{
    const ZRResultSet vResult = aConnection.zrRun(
        QStringLiteral("SELECT RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME=:NAME"),
        {{QStringLiteral("NAME"), zrEventProcedureName()}});
    return !vResult.Rows.isEmpty() && vResult.Rows.at(0).at(0).toString().trimmed() == zrEventProcedureBody();
}

void zrCreateTable(ZRConnection &aConnection, const QString &aName, ZRReport &aReport)
{
    if (aConnection.zrTableExists(aName))
        return;
    aConnection.zrRun(zrTable(aName).Create);
    aReport.zrAdd(QStringLiteral("table ") + aName);
}

void zrAddKey(ZRConnection &aConnection, const ZRKey &aKey, ZRReport &aReport)
{
    if (zrConstraintExists(aConnection, aKey.Name, aKey.Primary))
        return;
    aConnection.zrRun(aKey.Add);
    aReport.zrAdd(QStringLiteral("key ") + aKey.Name + QStringLiteral(" on ") + aKey.Table);
}

void zrBootstrap(ZRConnection &aConnection, ZRReport &aReport)
{
    {
        ZRTransaction vTransaction(aConnection);
        for (const ZRGenerator &vGenerator : zrGenerators()) {
            if (zrGeneratorExists(aConnection, vGenerator.Name))
                continue;
            aConnection.zrRun(
                QStringLiteral("CREATE SEQUENCE %1 START WITH %2").arg(vGenerator.Name).arg(vGenerator.FirstValue));
            aReport.zrAdd(QStringLiteral("generator %1 at %2").arg(vGenerator.Name).arg(vGenerator.FirstValue));
        }
        if (!zrProcedureIsCurrent(aConnection)) {
            aConnection.zrRun(
                QStringLiteral("CREATE OR ALTER PROCEDURE %1 (I$ZREVENTNAME VARCHAR(20) NOT NULL)\nAS\n%2")
                    .arg(zrEventProcedureName(), zrEventProcedureBody()),
                QVariantMap(), false);
            aReport.zrAdd(QStringLiteral("procedure ") + zrEventProcedureName());
        }
        zrCreateTable(aConnection, QStringLiteral("ZR_CONFIG"), aReport);
        zrCreateTable(aConnection, QStringLiteral("ZR_LOG"), aReport);
        vTransaction.zrCommit();
    }
    ZRTransaction vTransaction(aConnection);
    zrAddKey(aConnection, zrKey(QStringLiteral("CNF_PK_ID")), aReport);
    zrAddKey(aConnection, zrKey(QStringLiteral("LOG_PK_ID")), aReport);
    if (aConnection.zrRun(QStringLiteral("SELECT CNF_ZRID FROM ZR_CONFIG WHERE CNF_ZRID=0")).Rows.isEmpty()) {
        aConnection.zrRun(QStringLiteral("INSERT INTO ZR_CONFIG (CNF_ZRID) VALUES (0)"));
        aReport.zrAdd(QStringLiteral("row ZR_CONFIG 0"));
    }
    vTransaction.zrCommit();
}

} // namespace

void zrBootstrap(ZRConnection &aConnection)
{
    ZRReport vReport(nullptr);
    zrBootstrap(aConnection, vReport);
}

void zrConnected(ZRConnection &aConnection, const ZRConnectionParams &aParams)
{
    aConnection.zrAttach(aParams);
    if (aConnection.IsLocalServer())
        zrBootstrap(aConnection);
}

QStringList zrCreateDatabase(const ZRConnectionParams &aParams)
{
    QStringList vLines;
    ZRReport vReport(&vLines);
    ZRConnection vConnection;
    vConnection.zrCreate(aParams);
    vReport.zrAdd(QStringLiteral("database ") + aParams.Database);
    zrBootstrap(vConnection, vReport);

    {
        ZRTransaction vTransaction(vConnection);
        for (const ZRTable &vTable : zrTables())
            zrCreateTable(vConnection, vTable.Name, vReport);
        vTransaction.zrCommit();
    }
    {
        ZRTransaction vTransaction(vConnection);
        for (const ZRKey &vKey : zrKeys())
            zrAddKey(vConnection, vKey, vReport);
        vTransaction.zrCommit();
    }
    {
        ZRTransaction vTransaction(vConnection);
        for (const ZRIndex &vIndex : zrIndexes()) {
            vConnection.zrRun(vIndex.Create);
            vReport.zrAdd(QStringLiteral("index ") + vIndex.Name + QStringLiteral(" on ") + vIndex.Table);
        }
        vConnection.zrRun(zrDealingSecondsTrigger().Create, QVariantMap(), false);
        vReport.zrAdd(QStringLiteral("trigger ") + zrDealingSecondsTrigger().Name);
        vTransaction.zrCommit();
    }
    ZRTransaction vTransaction(vConnection);
    vConnection.zrRun(QStringLiteral("INSERT INTO T_MAP (MAP_ZRID, MAP_NAME, MAP_IMAGE) VALUES (0, '', NULL)"));
    vReport.zrAdd(QStringLiteral("row T_MAP 0"));
    for (const auto &[vKey, vAlias] : zrDefaultAliases())
        vConnection.zrRun(QStringLiteral("INSERT INTO T_BELLALIAS (BAS_KEY, BAS_ALIAS) VALUES (:BAS_KEY, :BAS_ALIAS)"),
                          {{QStringLiteral("BAS_KEY"), vKey}, {QStringLiteral("BAS_ALIAS"), vAlias}});
    vReport.zrAdd(QStringLiteral("rows T_BELLALIAS %1").arg(zrDefaultAliases().size()));
    vConnection.zrRun(zrHostRowInsert());
    vReport.zrAdd(QStringLiteral("row ZR_HOST 0"));
    vTransaction.zrCommit();
    return vLines;
}

QStringList zrCreateMissingDatabase(const ZRConnectionParams &aParams)
{
    if (!aParams.zrIsLocal() || aParams.Database.isEmpty() || QFileInfo::exists(aParams.Database))
        return QStringList();
    return zrCreateDatabase(aParams);
}

QStringList zrCreateStationDatabase(const ZRConnectionParams &aParams)
{
    if (!aParams.zrIsLocal())
        throw ZRException(QStringLiteral("The database is created by the station that hosts it; DataBaseServerIP is ") +
                          aParams.Server);
    if (QFileInfo::exists(aParams.Database))
        throw ZRException(QStringLiteral("The database exists already: ") + aParams.Database);
    return zrCreateDatabase(aParams);
}

} // namespace ZRSchema
