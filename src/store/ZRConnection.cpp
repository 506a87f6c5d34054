#include "store/ZRConnection.h"

#include "common/ZRException.h"
#include "common/ZRTextLog.h"
#include "store/ZRFirebird.h"
#include "store/ZRQuery.h"
#include "store/ZRSchema.h"
#include "store/ZRSqlText.h"
#include "store/ZRStatement.h"

#include <QJsonDocument>

using namespace Firebird;

namespace {

// Reads of one explicit transaction see one committed state; a locked row is waited for.
const unsigned char zrExplicitTpb[] = {
    isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait, isc_tpb_lock_timeout, 1, 10};
const unsigned char zrStatementTpb[] = {isc_tpb_version3,
                                        isc_tpb_write,
                                        isc_tpb_read_committed,
                                        isc_tpb_rec_version,
                                        isc_tpb_wait,
                                        isc_tpb_lock_timeout,
                                        1,
                                        10};

ITransaction *zrStart(IAttachment *aAttachment, bool aExplicit)
{
    return ZRFirebird::zrCall([&](ThrowStatusWrapper *aStatus) {
        return aExplicit ? aAttachment->startTransaction(aStatus, sizeof zrExplicitTpb, zrExplicitTpb)
                         : aAttachment->startTransaction(aStatus, sizeof zrStatementTpb, zrStatementTpb);
    });
}

void zrFinish(ITransaction *&aTransaction, bool aCommit)
{
    ITransaction *vTransaction = aTransaction;
    aTransaction = nullptr;
    try {
        ZRFirebird::zrCall([&](ThrowStatusWrapper *aStatus) {
            if (aCommit)
                vTransaction->commit(aStatus);
            else
                vTransaction->rollback(aStatus);
        });
    } catch (...) {
        vTransaction->release();
        if (aCommit)
            throw;
    }
}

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
    FAttachment = ZRFirebird::zrCall([&](ThrowStatusWrapper *aStatus) {
        IXpbBuilder *vDpb = ZRFirebird::zrUtil()->getXpbBuilder(aStatus, IXpbBuilder::DPB, nullptr, 0);
        try {
            vDpb->insertString(aStatus, isc_dpb_user_name, FParams.User.toUtf8().constData());
            vDpb->insertString(aStatus, isc_dpb_password, FParams.Password.toUtf8().constData());
            vDpb->insertInt(aStatus, isc_dpb_connect_timeout, ZRConnectionParams::ConnectTimeout);
            vDpb->insertString(aStatus, isc_dpb_lc_ctype, "UTF8");
            vDpb->insertInt(aStatus, isc_dpb_sql_dialect, 3);
            if (aCreate)
                vDpb->insertString(aStatus, isc_dpb_set_db_charset, "UTF8");
            IProvider *vProvider = ZRFirebird::zrProvider();
            IAttachment *vAttachment =
                aCreate ? vProvider->createDatabase(aStatus, vTarget.constData(), vDpb->getBufferLength(aStatus),
                                                    vDpb->getBuffer(aStatus))
                        : vProvider->attachDatabase(aStatus, vTarget.constData(), vDpb->getBufferLength(aStatus),
                                                    vDpb->getBuffer(aStatus));
            vDpb->dispose();
            return vAttachment;
        } catch (...) {
            vDpb->dispose();
            throw;
        }
    });
}

void ZRConnection::zrConnected(const ZRConnectionParams &aParams)
{
    zrAttach(aParams);
    if (IsLocalServer())
        ZRSchema::zrBootstrap(*this);
}

void ZRConnection::zrDisconnect()
{
    if (FTransaction)
        zrFinish(FTransaction, false);
    FTransactionCount = 0;
    FChanges = QJsonArray();
    if (!FAttachment)
        return;
    IAttachment *vAttachment = FAttachment;
    FAttachment = nullptr;
    try {
        ZRFirebird::zrCall([&](ThrowStatusWrapper *aStatus) { vAttachment->detach(aStatus); });
    } catch (const ZRError &) {
        vAttachment->release();
    }
}

IAttachment *ZRConnection::zrAttachment() const
{
    if (!FAttachment)
        throw ZRException(QStringLiteral("Undefined ZRConnection: not connected"));
    return FAttachment;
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

void ZRConnection::zrBeginTransaction(bool aExplicit)
{
    FTransaction = zrStart(zrAttachment(), aExplicit);
}

void ZRConnection::zrStartTransaction()
{
    if (!FTransaction)
        zrBeginTransaction(true);
    ++FTransactionCount;
}

void ZRConnection::zrCommit(const QString &aEventName)
{
    if (!FTransaction) {
        // Nothing open (an inner level already rolled everything back): only the event.
        FTransactionCount = 0;
        RaiseEvent(aEventName);
        return;
    }
    if (FTransactionCount > 1) {
        // An inner level: its event joins the open transaction and goes out with its commit.
        --FTransactionCount;
        RaiseEvent(aEventName);
        return;
    }
    const QJsonArray vChanges = FChanges;
    try {
        if (!vChanges.isEmpty())
            NextId(QStringLiteral("GEN_LOG"));
        RaiseEvent(aEventName);
        zrFinish(FTransaction, true);
    } catch (...) {
        zrRollBack();
        throw;
    }
    FTransactionCount = 0;
    FChanges = QJsonArray();
    if (!vChanges.isEmpty())
        AppendTextLog(QStringLiteral("LOG_DATA"),
                      QString::fromUtf8(QJsonDocument(vChanges).toJson(QJsonDocument::Compact)));
}

void ZRConnection::zrRollBack()
{
    if (FTransaction)
        zrFinish(FTransaction, false);
    FTransactionCount = 0;
    FChanges = QJsonArray();
}

void ZRConnection::RaiseEvent(const QString &aName)
{
    const QString vName = aName.trimmed();
    if (vName.isEmpty())
        return;
    zrRun(QStringLiteral("EXECUTE PROCEDURE DBPROC_ZREVENTALERTER(:NAME)"), {{QStringLiteral("NAME"), vName}});
}

ZRResultSet ZRConnection::zrRun(const QString &aSQL, const QVariantMap &aParams, bool aParamCreate)
{
    static const QStringList vDefinitions{QStringLiteral("CREATE"), QStringLiteral("ALTER"), QStringLiteral("DROP"),
                                          QStringLiteral("RECREATE")};
    if (vDefinitions.contains(ZRSqlText::zrKeywordText(aSQL).trimmed().section(QLatin1Char(' '), 0, 0)))
        FKeyFields.clear();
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
    if (FTransaction)
        return zrRunStatement(zrAttachment(), FTransaction, vText, vValues);
    ITransaction *vTransaction = zrStart(zrAttachment(), false);
    ZRResultSet vResult;
    try {
        vResult = zrRunStatement(FAttachment, vTransaction, vText, vValues);
    } catch (...) {
        zrFinish(vTransaction, false);
        throw;
    }
    zrFinish(vTransaction, true);
    return vResult;
}

void ZRConnection::zrAddChange(const QString &aKey, const QJsonValue &aValue)
{
    FChanges.append(QJsonObject{{aKey, aValue}});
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
    const ZRResultSet vResult = zrRun(QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                                     "WHERE RDB$RELATION_NAME=:TABLE_NAME ORDER BY RDB$FIELD_POSITION"),
                                      {{QStringLiteral("TABLE_NAME"), ZRSqlText::zrCatalogueName(aTable)}});
    QStringList vFields;
    for (const ZRRecord &vRow : vResult.Rows)
        vFields << vRow.at(0).toString();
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
