#include "store/ZRConnection.h"

#include "common/ZRException.h"
#include "common/ZRTextLog.h"
#include "common/ZRTimeText.h"
#include "store/ZRFirebird.h"
#include "store/ZRQuery.h"
#include "store/ZRRowImage.h"
#include "store/ZRSqlText.h"
#include "store/ZRStatement.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Firebird;

namespace {

// Reads of one explicit transaction see one committed state; a locked row is waited for.
const unsigned char zrExplicitTpb[] = {
    isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait, isc_tpb_lock_timeout, 1, 10};
const unsigned char zrReadOnlyTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency};
const unsigned char zrStatementTpb[] = {isc_tpb_version3,
                                        isc_tpb_write,
                                        isc_tpb_read_committed,
                                        isc_tpb_rec_version,
                                        isc_tpb_wait,
                                        isc_tpb_lock_timeout,
                                        1,
                                        10};

using ZRTransactionRef = ZRFirebird::ZRFbRef<ITransaction>;

template <std::size_t N> ZRTransactionRef zrStartWith(IAttachment *aAttachment, const unsigned char (&aTpb)[N])
{
    return ZRTransactionRef(ZRFirebird::zrCall(
        [&](ThrowStatusWrapper *aStatus) { return aAttachment->startTransaction(aStatus, unsigned(N), aTpb); }));
}

ZRTransactionRef zrStart(IAttachment *aAttachment, bool aExplicit)
{
    return aExplicit ? zrStartWith(aAttachment, zrExplicitTpb) : zrStartWith(aAttachment, zrStatementTpb);
}

// Ends the transaction; it is let go whatever the server answers. A failed rollback is quiet.
void zrFinish(ZRTransactionRef &aTransaction, bool aCommit)
{
    ZRTransactionRef vTransaction = std::move(aTransaction);
    try {
        ZRFirebird::zrCall([&](ThrowStatusWrapper *aStatus) {
            vTransaction.zrClose([&](ITransaction *aOpen) {
                if (aCommit)
                    aOpen->commit(aStatus);
                else
                    aOpen->rollback(aStatus);
            });
        });
    } catch (...) {
        if (aCommit)
            throw;
    }
}

// The server says a kept statement no longer fits the tables it was prepared for.
bool zrMetadataChanged(long aCode)
{
    switch (aCode) {
    case isc_no_meta_update:
    case isc_obj_in_use:
    case isc_bad_req_handle:
    case isc_bad_stmt_handle:
    case isc_req_sync:
        return true;
    default:
        return false;
    }
}

constexpr int zrMaxKeptStatements = 500;

} // namespace

void zrShutdownDatabaseClient()
{
    try {
        ZRFirebird::zrCall([](ThrowStatusWrapper *aStatus) {
            ZRFirebird::zrProvider()->shutdown(aStatus, 5000, fb_shutrsn_app_stopped);
        });
    } catch (const ZRError &) {
        // Ending anyway.
    }
}

ZRConnection::ZRConnection() = default;

ZRConnection::~ZRConnection()
{
    zrDisconnect();
}

void ZRConnection::zrAttach(const ZRConnectionParams &aParams)
{
    zrOpen(aParams, false);
}

void ZRConnection::zrCreate(const ZRConnectionParams &aParams)
{
    zrOpen(aParams, true);
}

void ZRConnection::zrOpen(const ZRConnectionParams &aParams, bool aCreate)
{
    zrDisconnect();
    FParams = aParams.zrWithDefaults();
    const QByteArray vTarget = FParams.zrConnectString().toUtf8();
    FAttachment.reset(ZRFirebird::zrCall([&](ThrowStatusWrapper *aStatus) {
        ZRFirebird::ZRFbDisposable<IXpbBuilder> vDpb(
            ZRFirebird::zrUtil()->getXpbBuilder(aStatus, IXpbBuilder::DPB, nullptr, 0));
        vDpb->insertString(aStatus, isc_dpb_user_name, FParams.User.toUtf8().constData());
        vDpb->insertString(aStatus, isc_dpb_password, FParams.Password.toUtf8().constData());
        vDpb->insertInt(aStatus, isc_dpb_connect_timeout, ZRConnectionParams::ConnectTimeout);
        vDpb->insertString(aStatus, isc_dpb_lc_ctype, "UTF8");
        vDpb->insertInt(aStatus, isc_dpb_sql_dialect, 3);
        if (aCreate)
            vDpb->insertString(aStatus, isc_dpb_set_db_charset, "UTF8");
        IProvider *vProvider = ZRFirebird::zrProvider();
        return aCreate ? vProvider->createDatabase(aStatus, vTarget.constData(), vDpb->getBufferLength(aStatus),
                                                   vDpb->getBuffer(aStatus))
                       : vProvider->attachDatabase(aStatus, vTarget.constData(), vDpb->getBufferLength(aStatus),
                                                   vDpb->getBuffer(aStatus));
    }));
}

void ZRConnection::zrDisconnect()
{
    if (FTransaction)
        zrFinish(FTransaction, false);
    FTransactionCount = 0;
    FChanges = QJsonArray();
    FInserts.clear();
    FUnposted.clear();
    FRaised.clear();
    zrFreeStatements();
    zrForgetCatalogue();
    if (!FAttachment)
        return;
    ZRFirebird::ZRFbRef<IAttachment> vAttachment = std::move(FAttachment);
    try {
        ZRFirebird::zrCall([&](ThrowStatusWrapper *aStatus) {
            vAttachment.zrClose([&](IAttachment *aOpen) { aOpen->detach(aStatus); });
        });
    } catch (const ZRError &) {
        // A lost connection: only our side is left to let go.
    }
}

IAttachment *ZRConnection::zrAttachment() const
{
    if (!FAttachment)
        throw ZRException(QStringLiteral("Undefined ZRConnection: not connected"));
    return FAttachment.get();
}

QString ZRConnection::zrPlan(const QString &aSQL)
{
    const QString vText = ZRSqlText::zrParseParams(aSQL).Text;
    IAttachment *vAttachment = zrAttachment();
    const bool vOwn = !FTransaction;
    ZRTransactionRef vTransaction = vOwn ? zrStart(vAttachment, false) : ZRTransactionRef();
    ITransaction *vIn = vOwn ? vTransaction.get() : FTransaction.get();
    const QString vPlan = ZRFirebird::zrCall([&](ThrowStatusWrapper *aStatus) {
        const QByteArray vSQL = vText.toUtf8();
        ZRFirebird::ZRFbRef<IStatement> vStatement(vAttachment->prepare(
            aStatus, vIn, unsigned(vSQL.size()), vSQL.constData(), SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_NONE));
        const char *vText8 = vStatement->getPlan(aStatus, false);
        QString vResult = vText8 ? QString::fromUtf8(vText8).trimmed() : QString();
        vStatement.zrClose([&](IStatement *aPrepared) { aPrepared->free(aStatus); });
        return vResult;
    });
    if (vOwn)
        zrFinish(vTransaction, true);
    return vPlan;
}

void ZRConnection::zrFreeStatements()
{
    FStatements.clear();
}

void ZRConnection::zrForgetCatalogue()
{
    FKeyFields.clear();
    FTableColumns.clear();
}

bool ZRConnection::IsAlive()
{
    try {
        zrRun(QStringLiteral("SELECT GEN_ID(GEN_COMMON8,0) FROM RDB$DATABASE"));
        return true;
    } catch (const ZRError &) {
        return false;
    }
}

qint64 ZRConnection::NextId(const QString &aGenerator)
{
    // A generator name cannot be a parameter; only plain names reach the text.
    if (!ZRSqlText::zrIsPlainName(aGenerator))
        throw ZRException(QStringLiteral("Undefined NextId: ") + aGenerator);
    const ZRResultSet vResult =
        zrRun(QStringLiteral("SELECT GEN_ID(") + aGenerator + QStringLiteral(",1) FROM RDB$DATABASE"));
    return vResult.Rows.at(0).at(vResult.zrFieldIndex(QStringLiteral("GEN_ID"))).toLongLong();
}

std::unique_ptr<ZRQuery> ZRConnection::NewQuery()
{
    return std::make_unique<ZRQuery>(*this);
}

void ZRConnection::zrStartTransaction(ZRAccess aAccess)
{
    if (FTransaction && FReadOnly && aAccess == ZRAccess::ReadWrite) {
        // It has only read: ended, and the levels open carry on in one that may write.
        zrFinish(FTransaction, true);
    }
    if (!FTransaction) {
        FReadOnly = aAccess == ZRAccess::ReadOnly;
        FTransaction = FReadOnly ? zrStartWith(zrAttachment(), zrReadOnlyTpb) : zrStart(zrAttachment(), true);
        ++FStatistics.Transactions;
    }
    ++FTransactionCount;
}

// One EXECUTE BLOCK: the rows that wait, then (with aLine) the audit line, then the events.
void ZRConnection::zrWriteBlock(const QList<ZRPendingInsert> &aInserts, const QString &aLine,
                                const QStringList &aEvents)
{
    QStringList vDeclared;
    QString vBody;
    QVariantList vValues;
    for (const ZRPendingInsert &vInsert : aInserts) {
        QStringList vNames;
        for (qsizetype i = 0; i < vInsert.Columns.size(); ++i) {
            const QString vName = QStringLiteral("P%1").arg(vValues.size());
            vDeclared << vName + QStringLiteral(" TYPE OF COLUMN ") + vInsert.Table + QLatin1Char('.') +
                             vInsert.Columns.at(i) + QStringLiteral(" = ?");
            vNames << QLatin1Char(':') + vName;
            vValues << vInsert.Values.at(i);
        }
        vBody += QStringLiteral("INSERT INTO ") + vInsert.Table + QStringLiteral(" (") +
                 vInsert.Columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                 vNames.join(QStringLiteral(", ")) + QStringLiteral("); ");
    }
    if (!aLine.isEmpty()) {
        vDeclared << QStringLiteral("LINE BLOB SUB_TYPE TEXT CHARACTER SET UTF8 = ?");
        vBody += QStringLiteral("INSERT INTO ZR_LOG (LOG_ZRID, LOG_HISTORY) VALUES (GEN_ID(GEN_LOG, 1), :LINE); ");
        vValues << aLine;
    }
    for (qsizetype i = 0; i < aEvents.size(); ++i) {
        vDeclared << QStringLiteral("E%1 VARCHAR(20) = ?").arg(i);
        vBody += QStringLiteral("EXECUTE PROCEDURE DBPROC_ZREVENTALERTER(:E%1); ").arg(i);
        vValues << aEvents.at(i);
    }
    zrExecute(QStringLiteral("EXECUTE BLOCK (") + vDeclared.join(QStringLiteral(", ")) + QStringLiteral(") AS BEGIN ") +
                  vBody + QStringLiteral("END"),
              vValues, false);
}

void ZRConnection::zrCommit(const QString &aEventName)
{
    if (!FTransaction) {
        // Nothing open (an inner level already rolled everything back): only the event.
        FTransactionCount = 0;
        RaiseEvent(aEventName);
        return;
    }
    const QString vEventName = aEventName.trimmed();
    if (FTransactionCount > 1) {
        // An inner level: its event goes out with the outermost commit. Rows that a level inside
        // this one left waiting are written now, so that their error reaches the caller of this
        // level, which a caller who opened the transaction around it would otherwise never see.
        try {
            QList<ZRPendingInsert> vDue;
            for (qsizetype i = 0; i < FInserts.size();) {
                if (FInserts.at(i).Depth > FTransactionCount)
                    vDue << FInserts.takeAt(i);
                else
                    ++i;
            }
            if (!vDue.isEmpty())
                zrWriteBlock(vDue, QString(), {});
        } catch (...) {
            zrRollBack();
            throw;
        }
        --FTransactionCount;
        if (!vEventName.isEmpty()) {
            FUnposted << vEventName;
            FRaised << vEventName;
        }
        return;
    }
    const QJsonArray vChanges = FChanges;
    const QString vAudit =
        vChanges.isEmpty() ? QString() : QString::fromUtf8(QJsonDocument(vChanges).toJson(QJsonDocument::Compact));
    QStringList vEvents = FUnposted;
    if (!vEventName.isEmpty())
        vEvents << vEventName;
    vEvents.removeDuplicates();
    try {
        if (!vChanges.isEmpty()) {
            // The rows that wait for the commit, the audit line stored with the change it records and
            // the events go in one round trip: a stop at any moment keeps all of them or none.
            zrWriteBlock(FInserts, ZRTimeText::zrNowText() + QLatin1Char(' ') + vAudit, vEvents);
            FRaised += vEvents;
        } else {
            for (const QString &vEvent : std::as_const(vEvents))
                RaiseEvent(vEvent);
        }
        zrFinish(FTransaction, true);
    } catch (...) {
        zrRollBack();
        throw;
    }
    FTransactionCount = 0;
    FChanges = QJsonArray();
    FInserts.clear();
    FUnposted.clear();
    QStringList vRaised;
    std::swap(vRaised, FRaised);
    vRaised.removeDuplicates();
    // The readable copy of the committed audit line.
    if (!vChanges.isEmpty())
        AppendTextLog(QStringLiteral("LOG_DATA"), vAudit);
    if (FCommitted && !vRaised.isEmpty())
        FCommitted(vRaised, vChanges);
}

void ZRConnection::zrRollBack()
{
    if (FTransaction)
        zrFinish(FTransaction, false);
    FTransactionCount = 0;
    FChanges = QJsonArray();
    FInserts.clear();
    FUnposted.clear();
    FRaised.clear();
}

void ZRConnection::RaiseEvent(const QString &aName)
{
    const QString vName = aName.trimmed();
    if (vName.isEmpty())
        return;
    zrRun(QStringLiteral("EXECUTE PROCEDURE DBPROC_ZREVENTALERTER(:NAME)"), {{QStringLiteral("NAME"), vName}});
    if (FTransaction)
        FRaised << vName;
}

void ZRConnection::zrRaiseChanged(const QString &aName, const QString &aTable, const QList<qint64> &aIds)
{
    RaiseEvent(aName);
    if (FTransaction || !FCommitted || aIds.isEmpty())
        return;
    QJsonArray vChanges;
    for (const qint64 vId : aIds)
        vChanges.append(QJsonObject{{QStringLiteral("usModified$%1$%2").arg(aTable).arg(vId), QJsonValue()}});
    FCommitted({aName.trimmed()}, vChanges);
}

ZRResultSet ZRConnection::zrRun(const QString &aSQL, const QVariantMap &aParams, bool aParamCreate, bool aAffected)
{
    static const QStringList vDefinitions{QStringLiteral("CREATE"), QStringLiteral("ALTER"), QStringLiteral("DROP"),
                                          QStringLiteral("RECREATE")};
    if (vDefinitions.contains(ZRSqlText::zrKeywordText(aSQL).trimmed().section(QLatin1Char(' '), 0, 0))) {
        // A kept statement holds its tables: a definition would wait for it, or change them under it.
        zrFreeStatements();
        zrForgetCatalogue();
    }
    QString vText = aSQL;
    QVariantList vValues;
    if (aParamCreate) {
        const ZRSqlText::ZRParsedSQL vParsed = ZRSqlText::zrParseParams(aSQL);
        vText = vParsed.Text;
        for (const QString &vName : vParsed.Names) {
            const auto vAt = aParams.constFind(vName);
            vValues << (vAt == aParams.constEnd() ? QVariant() : vAt.value());
        }
    }
    return zrExecuteAnywhere(vText, vValues, aAffected);
}

ZRResultSet ZRConnection::zrRunPositional(const QString &aSQL, const QVariantList &aValues)
{
    return zrExecuteAnywhere(aSQL, aValues, false);
}

ZRResultSet ZRConnection::zrExecuteAnywhere(const QString &aText, const QVariantList &aValues, bool aAffected)
{
    if (FTransaction)
        return zrExecute(aText, aValues, aAffected);
    ZRTransactionRef vTransaction = zrStart(zrAttachment(), false);
    ++FStatistics.Transactions;
    ZRResultSet vResult;
    try {
        vResult = zrExecuteIn(vTransaction.get(), aText, aValues, aAffected);
    } catch (...) {
        zrFinish(vTransaction, false);
        throw;
    }
    zrFinish(vTransaction, true);
    return vResult;
}

ZRResultSet ZRConnection::zrExecute(const QString &aText, const QVariantList &aValues, bool aAffected)
{
    return zrExecuteIn(FTransaction.get(), aText, aValues, aAffected);
}

ZRResultSet ZRConnection::zrExecuteIn(ITransaction *aTransaction, const QString &aText, const QVariantList &aValues,
                                      bool aAffected)
{
    IAttachment *vAttachment = zrAttachment();
    for (int vTry = 0;; ++vTry) {
        std::shared_ptr<ZRPreparedStatement> vStatement = FStatements.value(aText);
        const bool vKept = bool(vStatement);
        if (!vKept) {
            vStatement = std::make_shared<ZRPreparedStatement>(vAttachment, aTransaction, aText);
            ++FStatistics.Prepared;
            if (!vStatement->zrIsDefinition()) {
                if (FStatements.size() >= zrMaxKeptStatements)
                    zrFreeStatements();
                FStatements.insert(aText, vStatement);
            }
        }
        try {
            ++FStatistics.Executed;
            return vStatement->zrRun(vAttachment, aTransaction, aValues, aAffected);
        } catch (const ZRDatabaseError &vError) {
            if (!vKept || vTry > 0 || !zrMetadataChanged(vError.zrCode()))
                throw;
            // Prepared for tables that have changed since: once more, freshly prepared.
            zrFreeStatements();
            zrForgetCatalogue();
        }
    }
}

void ZRConnection::zrAddChange(const QString &aKey, const QJsonValue &aValue)
{
    FChanges.append(QJsonObject{{aKey, aValue}});
}

void ZRConnection::zrInsertWithCommit(const QString &aTable, const QVariantMap &aValues)
{
    const QString vTable = ZRSqlText::zrCatalogueName(aTable);
    if (!ZRSqlText::zrIsPlainName(vTable))
        throw ZRException(QStringLiteral("Undefined zrInsertWithCommit: ") + aTable);
    // The image the insert's RETURNING would give: each value as the column holds it.
    ZRPendingInsert vInsert{vTable, {}, {}, FTransactionCount + (FTransaction ? 0 : 1)};
    QList<ZRField> vFields;
    ZRRecord vRow;
    for (const ZRField &vColumn : zrTableColumns(vTable)) {
        const auto vAt = aValues.constFind(vColumn.Name);
        if (vAt == aValues.constEnd())
            continue;
        QVariant vValue = vAt.value();
        if (!vValue.isNull()) {
            if (vColumn.Kind == ZRFieldKind::fkInteger)
                vValue = vValue.toLongLong();
            else if (vColumn.Kind == ZRFieldKind::fkText || vColumn.Kind == ZRFieldKind::fkMemo)
                vValue = vValue.toString();
        }
        vInsert.Columns << vColumn.Name;
        vInsert.Values << vValue;
        vFields << vColumn;
        vRow << vValue;
    }
    if (vInsert.Columns.size() != aValues.size())
        throw ZRException(QStringLiteral("Undefined zrInsertWithCommit: ") + aTable);
    ZRResultSet vImage;
    vImage.Fields = vFields;
    const QVariant vKey = vRow.at(vImage.zrFieldIndex(zrDBPKField(vTable)));
    ZRTransaction vTransaction(*this);
    zrAddChange(QStringLiteral("usInserted$") + vTable + QLatin1Char('$') + vKey.toString(),
                ZRRowImage::zrImage(vFields, vRow, ZRRowImage::ZRBlobs::zrSummary));
    FInserts << vInsert;
    vTransaction.zrCommit();
}

QString ZRConnection::TableColumns(const QString &aTable)
{
    const ZRResultSet vResult =
        zrRun(QStringLiteral("SELECT LIST(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$SYSTEM_FLAG=0 "
                             "AND RDB$RELATION_NAME=:TABLE_NAME"),
              {{QStringLiteral("TABLE_NAME"), ZRSqlText::zrCatalogueName(aTable)}});
    return vResult.Rows.at(0).at(0).toString().remove(QLatin1Char(' '));
}

QStringList ZRConnection::zrTableFields(const QString &aTable)
{
    QStringList vFields;
    for (const ZRField &vField : zrTableColumns(aTable))
        vFields << vField.Name;
    return vFields;
}

QList<ZRField> ZRConnection::zrTableColumns(const QString &aTable)
{
    const QString vTable = ZRSqlText::zrCatalogueName(aTable);
    const auto vCached = FTableColumns.constFind(vTable);
    if (vCached != FTableColumns.constEnd())
        return vCached.value();
    const ZRResultSet vResult =
        zrRun(QStringLiteral("SELECT TRIM(R.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_SCALE "
                             "FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=R.RDB$FIELD_SOURCE "
                             "WHERE R.RDB$RELATION_NAME=:TABLE_NAME ORDER BY R.RDB$FIELD_POSITION"),
              {{QStringLiteral("TABLE_NAME"), vTable}});
    QList<ZRField> vFields;
    for (const ZRRecord &vRow : vResult.Rows) {
        ZRField vField;
        vField.Name = vRow.at(0).toString();
        const int vScale = vRow.at(3).toInt();
        switch (vRow.at(1).toInt()) {
        case 7:  // SMALLINT
        case 8:  // INTEGER
        case 16: // BIGINT
            vField.Kind = vScale < 0 ? ZRFieldKind::fkFloat : ZRFieldKind::fkInteger;
            break;
        case 10: // FLOAT
        case 11: // D_FLOAT
        case 27: // DOUBLE PRECISION
            vField.Kind = ZRFieldKind::fkFloat;
            break;
        case 23:
            vField.Kind = ZRFieldKind::fkBoolean;
            break;
        case 35:
            vField.Kind = ZRFieldKind::fkDateTime;
            break;
        case 12:
            vField.Kind = ZRFieldKind::fkDate;
            break;
        case 13:
            vField.Kind = ZRFieldKind::fkTime;
            break;
        case 261:
            vField.Kind = vRow.at(2).toInt() == 1 ? ZRFieldKind::fkMemo : ZRFieldKind::fkBlob;
            break;
        default:
            vField.Kind = ZRFieldKind::fkText;
            break;
        }
        vFields << vField;
    }
    FTableColumns.insert(vTable, vFields);
    return vFields;
}

QStringList ZRConnection::zrKeyFields(const QString &aTable)
{
    const QString vTable = ZRSqlText::zrCatalogueName(aTable);
    const auto vCached = FKeyFields.constFind(vTable);
    if (vCached != FKeyFields.constEnd())
        return vCached.value();
    const ZRResultSet vResult =
        zrRun(QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
                             "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME=C.RDB$INDEX_NAME "
                             "WHERE C.RDB$RELATION_NAME=:TABLE_NAME AND C.RDB$CONSTRAINT_TYPE='PRIMARY KEY' "
                             "ORDER BY S.RDB$FIELD_POSITION"),
              {{QStringLiteral("TABLE_NAME"), vTable}});
    QStringList vFields;
    for (const ZRRecord &vRow : vResult.Rows)
        vFields << vRow.at(0).toString();
    FKeyFields.insert(vTable, vFields);
    return vFields;
}

QString ZRConnection::zrDBPKField(const QString &aTable)
{
    if (ZRSqlText::zrCatalogueName(aTable) == QLatin1String("RDB$RELATION_FIELDS"))
        return QStringLiteral("RDB$FIELD_NAME");
    const QStringList vFields = zrKeyFields(aTable);
    if (vFields.size() != 1)
        throw ZRException(QStringLiteral("TFDConnectionHelper.zrDBPKField"));
    return vFields.first();
}

bool ZRConnection::zrTableExists(const QString &aTable)
{
    return !zrRun(QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME=:TABLE_NAME "
                                 "AND RDB$SYSTEM_FLAG=0"),
                  {{QStringLiteral("TABLE_NAME"), ZRSqlText::zrCatalogueName(aTable)}})
                .Rows.isEmpty();
}

ZRTransaction::ZRTransaction(ZRConnection &aConnection)
    : FConnection(aConnection)
{
    FConnection.zrStartTransaction();
}

ZRTransaction::~ZRTransaction()
{
    if (!FOpen)
        return;
    try {
        FConnection.zrRollBack();
    } catch (const std::exception &) {
        // A connection that cannot even roll back is lost; the error on its way out is the one to report.
    }
}

void ZRTransaction::zrCommit(const QString &aEventName)
{
    FOpen = false;
    FConnection.zrCommit(aEventName);
}
