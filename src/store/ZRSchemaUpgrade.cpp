/*
 * Brings the tables of a local Firebird database to the form ZRSchema describes, in fifteen
 * numbered steps run in a fixed order: structure, data, null flags and keys, then the stored
 * dealing seconds. Steps ask the catalogue or the rows what is still to be done, so a start on a
 * database already brought up finds little left to change, and one that was stopped can be taken
 * up again. Old columns are renamed rather than dropped once their values have moved. Row changes
 * pass through a walking query and a writing query, and the step and last noted statement are kept
 * so that a failure can say where it happened.
 */
#include "store/ZRSchemaUpgrade.h"

#include "common/ZRException.h"
#include "common/ZRTextLog.h"
#include "store/ZRConnection.h"
#include "store/ZRQuery.h"
#include "store/ZRSchema.h"

#include <QElapsedTimer>
#include <QHash>

#include <memory>

namespace {

// RDB$FIELD_TYPE of a blob, compared with ZRColumnState::Type.
constexpr int cBlobType = 261;
// Compared case-sensitively and with the underscore. A column added under one of these prefixes
// becomes NOT NULL in step 13 without being named anywhere else.
const QStringList cNullRulePrefixes{QStringLiteral("CNF_"), QStringLiteral("BEL_"), QStringLiteral("MAP_"),
                                    QStringLiteral("CAL_"), QStringLiteral("RTP_")};

// A column for zrAddColumns. Both texts go unquoted into ALTER TABLE ... ADD, so Name must be
// written in capitals as the catalogue stores it, or zrHasColumn would not find it on the next
// start.
struct ZRColumnDef
{
    QString Name;
    QString Type;
};

// A user column as the catalogue holds it now.
struct ZRColumnState
{
    QString Table;
    QString Column;
    // The column's own RDB$NULL_FLAG; a NOT NULL that comes from a domain does not show here.
    bool NotNull = false;
    // The RDB$FIELD_TYPE code, as listed in zrEmptyValue.
    int Type = 0;
};

// What the null rule wants of a column. With ntKeep neither zrNullFlagsOff nor zrNullFlagsOn
// touches it.
enum class ZRNullTarget { ntKeep, ntNullable, ntNotNull };

// The null rule: the five prefixes are NOT NULL except blobs; UNUSE_ and DAT_ columns allow NULL.
// Blobs outside the prefixes (CDP_DATA, LOG_HISTORY) keep the NOT NULL their tables give them.
ZRNullTarget zrNullTarget(const ZRColumnState &aColumn)
{
    // Retiring puts UNUSE_ in front of a name, so UNUSE_BEL_INDEX falls here and no longer under
    // BEL_. It has to allow NULL, since an insert that does not name a retired column would
    // otherwise be refused.
    if (aColumn.Column.startsWith(QLatin1String("UNUSE_")) || aColumn.Column.startsWith(QLatin1String("DAT_")))
        return ZRNullTarget::ntNullable;
    for (const QString &vPrefix : cNullRulePrefixes) {
        if (aColumn.Column.startsWith(vPrefix))
            return aColumn.Type == cBlobType ? ZRNullTarget::ntNullable : ZRNullTarget::ntNotNull;
    }
    // For example BAS_KEY, HST_ZRID or DEVICE_NO_POWER, which match no prefix.
    return ZRNullTarget::ntKeep;
}

// The empty value a NULL becomes before its column turns NOT NULL: '' for text, 0 for numbers.
QVariant zrEmptyValue(int aType)
{
    // The cases are RDB$FIELD_TYPE codes. A type not listed, such as TIMESTAMP (35), gives an
    // invalid QVariant, which zrFillForNullRule takes as "no fill".
    switch (aType) {
    case 14: // CHAR
    case 37: // VARCHAR
    case 40: // CSTRING
        // A QVariant made from a null QString is still valid, so the isValid() test in
        // zrFillForNullRule lets text columns through.
        return QString();
    case 7:  // SMALLINT
    case 8:  // INTEGER
    case 10: // FLOAT
    case 16: // BIGINT
    case 27: // DOUBLE PRECISION
        return 0;
    default:
        return QVariant();
    }
}

// A quoted identifier with inner quotes doubled: A"B becomes "A""B". Quoting makes the name
// case-sensitive, so it must be spelled exactly as the catalogue has it. It is used for names read
// from there; the fixed names in this code go unquoted.
QString zrName(const QString &aName)
{
    return QLatin1Char('"') + QString(aName).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// aKey16 must come trimmed and in capitals, as zrWalkText gives it: "a4" would miss the list and
// answer "1" instead of "2". An empty or unknown key also answers "1".
QString zrBellType(const QString &aKey16)
{
    static const QStringList vPairKeys{
        QStringLiteral("24"), QStringLiteral("34"), QStringLiteral("44"), QStringLiteral("54"), QStringLiteral("64"),
        QStringLiteral("74"), QStringLiteral("A4"), QStringLiteral("B4"), QStringLiteral("C4"), QStringLiteral("D4")};
    if (aKey16 == QLatin1String("F4"))
        return QStringLiteral("5");
    if (aKey16 == QLatin1String("E4"))
        return QStringLiteral("4");
    if (aKey16 == QLatin1String("84"))
        return QStringLiteral("3");
    return vPairKeys.contains(aKey16) ? QStringLiteral("2") : QStringLiteral("1");
}

// The code for BEL_PAIRCODE: "44" gives "5" and "D4" gives "23", whatever aKey is. A key that is
// not in the table answers aKey unchanged. The table has the same thirteen keys that zrBellType
// sets apart from type "1", so a key added to one belongs in the other.
QString zrPairCode(const QString &aKey16, const QString &aKey)
{
    static const QHash<QString, QString> vCodes{
        {QStringLiteral("F4"), QString()},
        {QStringLiteral("E4"), QString()},
        {QStringLiteral("84"), QString()},
        {QStringLiteral("24"), QStringLiteral("1")},
        {QStringLiteral("34"), QStringLiteral("3")},
        {QStringLiteral("44"), QStringLiteral("5")},
        {QStringLiteral("54"), QStringLiteral("7")},
        {QStringLiteral("64"), QStringLiteral("9")},
        {QStringLiteral("74"), QStringLiteral("11")},
        {QStringLiteral("A4"), QStringLiteral("17")},
        {QStringLiteral("B4"), QStringLiteral("19")},
        {QStringLiteral("C4"), QStringLiteral("21")},
        {QStringLiteral("D4"), QStringLiteral("23")},
    };
    // Presence decides, not the value: F4, E4 and 84 are in the table with an empty code, and a
    // test for an empty result would wrongly hand back aKey for them.
    const auto vAt = vCodes.constFind(aKey16);
    return vAt == vCodes.constEnd() ? aKey : vAt.value();
}

// One run of the upgrade over one connection. zrStep sets the step, zrPlain, zrWrite and zrWalk
// note the statement, and zrWhere reads both after a failure, so the object has to outlive the
// exception.
class ZRSchemaUpgrade
{
public:
    explicit ZRSchemaUpgrade(ZRConnection &aConnection)
        : FConnection(aConnection)
        , FWalk(aConnection.NewQuery())
        , FWrite(aConnection.NewQuery())
    {
    }

    // The order matters. Data needs the new columns to write to, NOT NULL and the keys need the
    // filled values and identifiers, and the dealing seconds need the call times in their CAL_
    // columns and runs of CAL_ZRID to go by.
    void zrRun()
    {
        zrStructure();
        zrData();
        zrKeys();
        zrStep(15, "dealing seconds", [this] { zrDealingSeconds(); });
    }

    // The step and the statement a failure happened in, for its message.
    QString zrWhere() const
    {
        // For example "Schema upgrade, step 8 (bell types): UPDATE T_BELL SET BEL_TYPE=:VALUE
        // WHERE RDB$DB_KEY=:ZRDBKEY". Without a noted statement the text ends after the bracket.
        QString vWhere = QStringLiteral("Schema upgrade, step %1 (%2)").arg(FStep).arg(FStepName);
        if (!FStatement.isEmpty())
            vWhere += QStringLiteral(": ") + FStatement;
        return vWhere;
    }

private:
    template <typename TStep> void zrStep(int aNumber, const char *aName, TStep &&aStep)
    {
        // Set before the step runs, so that a failure inside it is reported under its own number.
        // The statement is cleared for the same reason: a failure before the step's first noted
        // statement must not show one of the step before.
        FStep = aNumber;
        FStepName = QLatin1String(aName);
        FStatement.clear();
        aStep();
    }

    // Phase 1.
    void zrStructure()
    {
        // Sees only the tables and names of the old form. Step 13 applies the same rule again to
        // what the steps between have created or renamed.
        zrStep(1, "null flags off", [this] { zrNullFlagsOff(); });
        // These are created without keys, which follow in step 14. T_BELL, T_DATE_LIST and
        // ZR_CONFIG are not in the list: the next step alters them and relies on their being
        // there.
        zrStep(2, "missing tables", [this] {
            for (const QString &vTable :
                 {QStringLiteral("T_BELLALIAS"), QStringLiteral("T_MAP"), QStringLiteral("T_RESTPOST"),
                  QStringLiteral("T_CLOUDPOST"), QStringLiteral("T_PAGEPOST"), QStringLiteral("ZR_HOST"),
                  QStringLiteral("ZR_POSTCLAIM")}) {
                if (!FConnection.zrTableExists(vTable))
                    zrPlain(ZRSchema::zrTable(vTable).Create);
            }
        });
        zrStep(3, "missing columns", [this] { zrMissingColumns(); });
        zrStep(4, "renames and types", [this] { zrRenamesAndTypes(); });
    }

    void zrMissingColumns()
    {
        // Added without NOT NULL, so the rows already there hold NULL. Steps 7 to 9 find their
        // work by that NULL in BEL_ZRID, BEL_TYPE and BEL_PAIRCODE.
        static const QList<ZRColumnDef> vBellColumns{
            {QStringLiteral("BEL_ZRID"), QStringLiteral("BIGINT")},
            {QStringLiteral("BEL_CHIP"), QStringLiteral("CHAR(6)")},
            {QStringLiteral("BEL_GROUP"), QStringLiteral("CHAR(6)")},
            {QStringLiteral("BEL_TYPE"), QStringLiteral("CHAR(1)")},
            {QStringLiteral("BEL_PAIRCODE"), QStringLiteral("CHAR(2)")},
            {QStringLiteral("MAP_ZRID"), QStringLiteral("BIGINT")},
            {QStringLiteral("BEL_MANAGER_NAME"), QStringLiteral("VARCHAR(20)")},
            {QStringLiteral("DEVICE_NO_POWER"), QStringLiteral("VARCHAR(1)")},
            {QStringLiteral("DEVICE_LOW_BATTERY"), QStringLiteral("VARCHAR(1)")},
        };
        // CAL_BELL_CHIP, CAL_BELL_KEY16, CAL_STATUS and CAL_SECTION must stay out of this list.
        // Step 4 makes them by renaming DAT_ columns, and a rename to a name already taken is
        // refused.
        static const QList<ZRColumnDef> vCallColumns{
            {QStringLiteral("CAL_ZRID"), QStringLiteral("BIGINT")},
            {QStringLiteral("CAL_CALL_TIME"), QStringLiteral("CHAR(17)")},
            {QStringLiteral("CAL_RECALL_TIME"), QStringLiteral("CHAR(17)")},
            {QStringLiteral("CAL_DISPLAY1"), QStringLiteral("VARCHAR(20)")},
            {QStringLiteral("CAL_DISPLAY2"), QStringLiteral("VARCHAR(20)")},
            {QStringLiteral("CAL_ACTION_TIME"), QStringLiteral("CHAR(17)")},
            {QStringLiteral("CAL_RECEIVE_TIME"), QStringLiteral("CHAR(17)")},
            {QStringLiteral("CAL_RECEIVE_USER"), QStringLiteral("VARCHAR(20)")},
            {QStringLiteral("CAL_STATE_BEFORERECEIVE"), QStringLiteral("CHAR(1)")},
            {QStringLiteral("CAL_COMPLETE_TIME"), QStringLiteral("CHAR(17)")},
            {QStringLiteral("CAL_COMPLETE_USER"), QStringLiteral("VARCHAR(20)")},
            {QStringLiteral("CAL_COMPLETE_MEMO"), QStringLiteral("VARCHAR(200)")},
            {QStringLiteral("CAL_COMPLETE_BELL_CHIP"), QStringLiteral("VARCHAR(6)")},
            {QStringLiteral("CAL_COMPLETE_BELL_KEY"), QStringLiteral("VARCHAR(2)")},
            {QStringLiteral("CAL_COMPLETE_BELL_DISPLAY1"), QStringLiteral("VARCHAR(20)")},
            {QStringLiteral("CAL_COMPLETE_BELL_DISPLAY2"), QStringLiteral("VARCHAR(20)")},
            {QStringLiteral("CAL_CALVETRA_SECTION01"), QStringLiteral("VARCHAR(100)")},
            {QStringLiteral("CAL_CALVETRA_SECTION02"), QStringLiteral("VARCHAR(100)")},
            {QStringLiteral("CAL_CALVETRA_SECTION03"), QStringLiteral("VARCHAR(100)")},
            {QStringLiteral("CAL_CALVETRA_SECTION04"), QStringLiteral("VARCHAR(100)")},
            {QStringLiteral("CAL_CALVETRA_SECTION05"), QStringLiteral("VARCHAR(100)")},
        };
        zrAddColumns(QStringLiteral("T_BELL"), vBellColumns);
        zrAddColumns(QStringLiteral("T_DATE_LIST"), vCallColumns);
        // Has to exist before step 5, where zrInstallationId makes the id that this column holds.
        zrAddColumns(QStringLiteral("ZR_CONFIG"),
                     {{QStringLiteral("CNF_INSTALLATION"), ZRSchema::zrInstallationColumnType()}});
    }

    void zrRenamesAndTypes()
    {
        zrRename(QStringLiteral("T_BELL"), QStringLiteral("BEL_CALLCOLOR"), QStringLiteral("BEL_COLOR"));
        // Comes before the retype of BEL_SOUND: zrRetype skips a column it does not find, so in
        // the other order the length would stay as it was until the next start.
        zrRename(QStringLiteral("T_BELL"), QStringLiteral("BEL_CALLSOUND"), QStringLiteral("BEL_SOUND"));
        zrRetype(QStringLiteral("T_BELL"), QStringLiteral("BEL_SOUND"), 100);
        zrRetype(QStringLiteral("T_RESTPOST"), QStringLiteral("RTP_ACTION"), 17);
        zrRetype(QStringLiteral("T_CLOUDPOST"), QStringLiteral("CDP_ACTION"), 17);
        // A rename keeps the values, so nothing is copied. It also moves the column from the DAT_
        // side of the null rule to the CAL_ side, and step 13 then makes it NOT NULL.
        zrRename(QStringLiteral("T_DATE_LIST"), QStringLiteral("DAT_BELL_CHIP_ID"), QStringLiteral("CAL_BELL_CHIP"));
        zrRename(QStringLiteral("T_DATE_LIST"), QStringLiteral("DAT_BELL_KEY_CODE"), QStringLiteral("CAL_BELL_KEY16"));
        zrRename(QStringLiteral("T_DATE_LIST"), QStringLiteral("DAT_STATUS"), QStringLiteral("CAL_STATUS"));
        zrRename(QStringLiteral("T_DATE_LIST"), QStringLiteral("DAT_SECTION"), QStringLiteral("CAL_SECTION"));
    }

    // Phase 2.
    void zrData()
    {
        zrStep(5, "default rows", [this] { zrDefaultRows(); });
        zrStep(6, "fill NULLs", [this] { zrFillNulls(); });
        zrStep(7, "bell identifiers", [this] { zrBellIdentifiers(); });
        zrStep(8, "bell types", [this] { zrBellTypes(); });
        zrStep(9, "pair codes", [this] { zrPairCodes(); });
        zrStep(10, "call identifiers", [this] { zrCallIdentifiers(); });
        zrStep(11, "call times", [this] { zrCallTimes(); });
        // Kept for the end of the phase: steps 7, 10 and 11 read BEL_INDEX, DAT_INDEX,
        // DAT_DATETIME and the old time columns, and take their presence as the sign that a table
        // is still in its old form.
        zrStep(12, "retire old columns", [this] {
            zrRetireBellColumns();
            zrRetireCallColumns();
        });
    }

    // Phase 3.
    void zrKeys()
    {
        // The fill must come first, because SET NOT NULL fails on a column that still holds a
        // NULL.
        zrStep(13, "null flags on", [this] {
            zrFillForNullRule();
            zrNullFlagsOn();
        });
        zrStep(14, "keys", [this] {
            // The namespace has to be written out, since a bare zrKeys() here would call this
            // method. The list is already in creation order and must be walked that way.
            for (const ZRSchema::ZRKey &vKey : ZRSchema::zrKeys()) {
                if (!ZRSchema::zrConstraintExists(FConnection, vKey.Name, vKey.Primary))
                    zrPlain(vKey.Add);
            }
            if (ZRSchema::zrConstraintExists(FConnection, QStringLiteral("CAL_FK_CHIP_KEY16"), false))
                zrPlain(QStringLiteral("ALTER TABLE T_DATE_LIST DROP CONSTRAINT CAL_FK_CHIP_KEY16"));
            // Made after the data steps, so that on a first upgrade the large fills do not have to
            // maintain these indexes too.
            for (const ZRSchema::ZRIndex &vIndex : ZRSchema::zrIndexes()) {
                if (!ZRSchema::zrIndexExists(FConnection, vIndex.Name))
                    zrPlain(vIndex.Create);
            }
        });
    }

    // The seconds the statistics count, kept by a trigger from now on and worked out here once for
    // the calls there are. The trigger is committed with the last of them: a start stopped halfway
    // does it all again.
    void zrDealingSeconds()
    {
        // Tested apart from the trigger, because the column can be there from a start that ended
        // before the trigger was committed. The default gives existing calls 0.
        if (!zrHasColumn(QStringLiteral("T_DATE_LIST"), QStringLiteral("CAL_DEALING_SECONDS")))
            zrPlain(QStringLiteral("ALTER TABLE T_DATE_LIST ADD CAL_DEALING_SECONDS BIGINT DEFAULT 0 NOT NULL"));
        const ZRSchema::ZRTrigger &vTrigger = ZRSchema::zrDealingSecondsTrigger();
        // The trigger doubles as the mark that the fill is complete: once it exists, later starts
        // leave here without reading the calls.
        if (ZRSchema::zrTriggerExists(FConnection, vTrigger.Name))
            return;
        QElapsedTimer vTimer;
        vTimer.start();
        ZRTransaction vTransaction(FConnection);
        const qint64 vRows =
            FConnection.zrRun(QStringLiteral("SELECT COUNT(*) FROM T_DATE_LIST")).Rows.value(0).value(0).toLongLong();
        // Runs of ids through the key, so that a long fill tells how far it is.
        constexpr int cRun = 100000;
        // The last id of the next cRun rows, counted in rows and not in id numbers, so gaps do not
        // shrink a run. With ids 1 to 250000 the ends are 100000, 200000 and 250000; after that
        // the inner select is empty, MAX gives NULL and the loop stops.
        const QString vRunEnd = QStringLiteral("SELECT MAX(CAL_ZRID) FROM (SELECT CAL_ZRID FROM T_DATE_LIST WHERE "
                                               "CAL_ZRID > :AFTER ORDER BY CAL_ZRID ROWS %1)")
                                    .arg(cRun);
        // A call without a completion time keeps the 0 it was given.
        const QString vFill = QStringLiteral("UPDATE T_DATE_LIST SET CAL_DEALING_SECONDS = %1 WHERE CAL_ZRID > :AFTER "
                                             "AND CAL_ZRID <= :UPTO AND CAL_COMPLETE_TIME <> ''")
                                  .arg(ZRSchema::zrDealingSecondsExpression(QStringLiteral("CAL_CALL_TIME"),
                                                                            QStringLiteral("CAL_COMPLETE_TIME")));
        // One below the smallest id, since both statements take ids strictly above AFTER. On an
        // empty table MIN is NULL and the loop is not entered.
        QVariant vAfter =
            FConnection.zrRun(QStringLiteral("SELECT MIN(CAL_ZRID) - 1 FROM T_DATE_LIST")).Rows.value(0).value(0);
        // vRead serves the progress message alone; vAfter is what moves the work forward. With
        // 250000 calls the third run would count to 300000, which qMin holds to 250000.
        for (qint64 vRead = 0; !vAfter.isNull(); vRead += cRun) {
            FStatement = vRunEnd;
            const QVariant vUpTo =
                FConnection.zrRun(vRunEnd, {{QStringLiteral("AFTER"), vAfter}}).Rows.value(0).value(0);
            if (vUpTo.isNull())
                break;
            zrPlain(vFill, {{QStringLiteral("AFTER"), vAfter}, {QStringLiteral("UPTO"), vUpTo}});
            // The end of this run is the open start of the next, so no id is filled twice or
            // passed over.
            vAfter = vUpTo;
            if (vRows > cRun)
                zrLogAndPrint(QStringLiteral("Schema upgrade: dealing seconds, %1 of %2 calls")
                                  .arg(qMin<qint64>(vRead + cRun, vRows))
                                  .arg(vRows),
                              stdout);
        }
        // Created after the fill, as it fires on updates and would otherwise work on each row the
        // fill changes. The statement is noted by hand because zrRun is called directly here, not
        // through zrPlain.
        FStatement = vTrigger.Create;
        FConnection.zrRun(vTrigger.Create, QVariantMap(), false);
        vTransaction.zrCommit();
        // One pass over the calls clears the old versions the fill left, here rather than in the
        // first statistics of a long period.
        FStatement = QStringLiteral("SELECT COUNT(*) FROM T_DATE_LIST");
        FConnection.zrRun(FStatement);
        if (vRows > cRun)
            zrLogAndPrint(QStringLiteral("Schema upgrade: dealing seconds of %1 calls in %2 s")
                              .arg(vRows)
                              .arg(double(vTimer.elapsed()) / 1000.0, 0, 'f', 1),
                          stdout);
    }

    // Null flags off: only where the rule wants NULL allowed and the column forbids it.
    void zrNullFlagsOff()
    {
        // zrUserColumns returns a finished list, so altering tables inside the loop does not
        // disturb what is being read.
        for (const ZRColumnState &vColumn : zrUserColumns()) {
            if (vColumn.NotNull && zrNullTarget(vColumn) == ZRNullTarget::ntNullable)
                zrSetNotNull(vColumn, false);
        }
    }

    // Null flags on, then off again for blobs, UNUSE_ and DAT_ columns.
    void zrNullFlagsOn()
    {
        const QList<ZRColumnState> vColumns = zrUserColumns();
        for (const ZRColumnState &vColumn : vColumns) {
            if (!vColumn.NotNull && zrNullTarget(vColumn) == ZRNullTarget::ntNotNull)
                zrSetNotNull(vColumn, true);
        }
        // Needed again after step 1 for columns renamed since. BEL_INDEX was under the BEL_ rule
        // then and kept its NOT NULL; as UNUSE_BEL_INDEX it must lose it. The same list serves
        // both loops, as a column has just one target.
        for (const ZRColumnState &vColumn : vColumns) {
            if (vColumn.NotNull && zrNullTarget(vColumn) == ZRNullTarget::ntNullable)
                zrSetNotNull(vColumn, false);
        }
    }

    // NOT NULL is refused while a NULL is left, and several columns have no fill of their own.
    void zrFillForNullRule()
    {
        // Picks the very columns zrNullFlagsOn will turn NOT NULL. CAL_RECALL_TIME, for one, is
        // not in step 6 and gets its '' here. MAP_ZRID of T_BELL gets 0, the number of the default
        // T_MAP row that step 5 makes sure of.
        for (const ZRColumnState &vColumn : zrUserColumns()) {
            if (vColumn.NotNull || zrNullTarget(vColumn) != ZRNullTarget::ntNotNull)
                continue;
            const QVariant vEmpty = zrEmptyValue(vColumn.Type);
            if (vEmpty.isValid())
                zrPlain(QStringLiteral("UPDATE %1 SET %2=:EMPTY WHERE %2 IS NULL")
                            .arg(zrName(vColumn.Table), zrName(vColumn.Column)),
                        {{QStringLiteral("EMPTY"), vEmpty}});
        }
    }

    void zrSetNotNull(const ZRColumnState &aColumn, bool aNotNull)
    {
        zrPlain(QStringLiteral("ALTER TABLE %1 ALTER %2 %3")
                    .arg(zrName(aColumn.Table), zrName(aColumn.Column),
                         aNotNull ? QStringLiteral("SET NOT NULL") : QStringLiteral("DROP NOT NULL")));
    }

    void zrDefaultRows()
    {
        // Each default row is looked up before its insert. The keys may not exist before step 14,
        // so a second copy might not be refused here and would then stop the primary key from
        // being made.
        if (FConnection.zrRun(QStringLiteral("SELECT * FROM T_MAP WHERE MAP_ZRID=0")).Rows.isEmpty())
            zrPlain(QStringLiteral("INSERT INTO T_MAP (MAP_ZRID, MAP_NAME, MAP_IMAGE) VALUES (0, '', NULL)"));
        // Only keys without a row are inserted, so an alias already changed in the database stays
        // as it is. The keys keep their leading blank, as in " 1".
        for (const auto &[vKey, vAlias] : ZRSchema::zrDefaultAliases()) {
            if (FConnection
                    .zrRun(QStringLiteral("SELECT BAS_KEY FROM T_BELLALIAS WHERE BAS_KEY=:BAS_KEY"),
                           {{QStringLiteral("BAS_KEY"), vKey}})
                    .Rows.isEmpty())
                zrPlain(QStringLiteral("INSERT INTO T_BELLALIAS (BAS_KEY, BAS_ALIAS) VALUES (:BAS_KEY, :BAS_ALIAS)"),
                        {{QStringLiteral("BAS_KEY"), vKey}, {QStringLiteral("BAS_ALIAS"), vAlias}});
        }
        if (FConnection.zrRun(QStringLiteral("SELECT HST_ZRID FROM ZR_HOST WHERE HST_ZRID=0")).Rows.isEmpty())
            zrPlain(ZRSchema::zrHostRowInsert());
        // The first start of the hosting station on this database makes its installation id.
        FStatement = QStringLiteral("installation id");
        ZRSchema::zrInstallationId(FConnection);
    }

    void zrFillNulls()
    {
        // BEL_ZRID and BEL_PAIRCODE are left out on purpose: zrPairCodes knows its rows by the
        // NULL, and zrBellIdentifiers gives out numbers of its own. BEL_TYPE may be filled, as
        // zrBellTypes also takes '' for undone.
        static const QList<std::pair<QString, QVariant>> vBell{
            {QStringLiteral("BEL_CHIP"), QString()},
            {QStringLiteral("BEL_TYPE"), QString()},
            {QStringLiteral("BEL_TOP"), 0},
            {QStringLiteral("BEL_LEFT"), 0},
            {QStringLiteral("BEL_WIDTH"), 0},
            {QStringLiteral("BEL_HEIGHT"), 0},
            {QStringLiteral("BEL_MANAGER_NAME"), QString()},
        };
        for (const auto &[vColumn, vValue] : vBell)
            zrFillNull(QStringLiteral("T_BELL"), vColumn, vValue);
        // Empty text is replaced as well as NULL here, which zrFillNull does not do, so these
        // three updates are written out. The DEVICE_ columns are outside the null rule and get no
        // later fill.
        zrPlain(QStringLiteral("UPDATE T_BELL SET BEL_SEND='X' WHERE BEL_SEND IS NULL OR BEL_SEND=''"));
        zrPlain(QStringLiteral(
            "UPDATE T_BELL SET DEVICE_NO_POWER='0' WHERE DEVICE_NO_POWER IS NULL OR DEVICE_NO_POWER=''"));
        zrPlain(QStringLiteral(
            "UPDATE T_BELL SET DEVICE_LOW_BATTERY='0' WHERE DEVICE_LOW_BATTERY IS NULL OR DEVICE_LOW_BATTERY=''"));
        for (const QString &vColumn :
             {QStringLiteral("CAL_CALL_TIME"), QStringLiteral("CAL_DISPLAY1"), QStringLiteral("CAL_DISPLAY2"),
              QStringLiteral("CAL_ACTION_TIME"), QStringLiteral("CAL_RECEIVE_TIME"), QStringLiteral("CAL_RECEIVE_USER"),
              QStringLiteral("CAL_STATE_BEFORERECEIVE"), QStringLiteral("CAL_COMPLETE_TIME"),
              QStringLiteral("CAL_COMPLETE_USER"), QStringLiteral("CAL_COMPLETE_MEMO"),
              QStringLiteral("CAL_COMPLETE_BELL_CHIP"), QStringLiteral("CAL_COMPLETE_BELL_KEY"),
              QStringLiteral("CAL_COMPLETE_BELL_DISPLAY1"), QStringLiteral("CAL_COMPLETE_BELL_DISPLAY2")})
            zrFillNull(QStringLiteral("T_DATE_LIST"), vColumn, QString());
    }

    // A NOT NULL column holds no NULL: its fill would only read the whole table.
    void zrFillNull(const QString &aTable, const QString &aColumn, const QVariant &aValue)
    {
        if (zrIsNotNull(aTable, aColumn))
            return;
        zrPlain(QStringLiteral("UPDATE %1 SET %2=:VALUE WHERE %2 IS NULL").arg(aTable, aColumn),
                {{QStringLiteral("VALUE"), aValue}});
    }

    void zrBellIdentifiers()
    {
        // BEL_INDEX is there until step 12 retires it. Without it the ORDER BY of the walk would
        // fail.
        if (!zrHasColumn(QStringLiteral("T_BELL"), QStringLiteral("BEL_INDEX")))
            return;
        // Rows that already have a number are left out, so a repeated run gives numbers just to
        // those still at NULL or 0.
        zrWalk(QString(), QStringLiteral("T_BELL WHERE BEL_ZRID IS NULL OR BEL_ZRID=0 ORDER BY BEL_INDEX"));
        for (FWalk->first(); !FWalk->eof(); FWalk->next())
            zrUpdateRow(QStringLiteral("T_BELL"), QStringLiteral("BEL_ZRID"),
                        FConnection.NextId(QStringLiteral("GEN_COMMON4")));
    }

    void zrBellTypes()
    {
        // '' counts as undone because step 6 has just turned the NULLs into ''. zrBellType never
        // answers '', so a row is handled once.
        zrWalk(QStringLiteral("BEL_KEY16"), QStringLiteral("T_BELL WHERE BEL_TYPE IS NULL OR BEL_TYPE=''"));
        for (FWalk->first(); !FWalk->eof(); FWalk->next())
            zrUpdateRow(QStringLiteral("T_BELL"), QStringLiteral("BEL_TYPE"), zrBellType(zrWalkText("BEL_KEY16")));
    }

    void zrPairCodes()
    {
        // Only NULL marks a row still to do. '' is a finished code, the one for F4, E4 and 84, and
        // taking it for undone would walk those rows on every start.
        zrWalk(QStringLiteral("BEL_KEY16, BEL_KEY"), QStringLiteral("T_BELL WHERE BEL_PAIRCODE IS NULL"));
        for (FWalk->first(); !FWalk->eof(); FWalk->next())
            zrUpdateRow(QStringLiteral("T_BELL"), QStringLiteral("BEL_PAIRCODE"),
                        zrPairCode(zrWalkText("BEL_KEY16"), FWalk->fieldByName(QStringLiteral("BEL_KEY")).toString()));
    }

    // Oldest calls first, so they get the smallest identifiers.
    void zrCallIdentifiers()
    {
        if (!zrHasColumn(QStringLiteral("T_DATE_LIST"), QStringLiteral("DAT_INDEX")))
            return;
        // DAT_DATETIME starts with the year and has fixed widths, so text order is time order.
        // DAT_INDEX settles the order of calls within the same second.
        zrWalk(QString(),
               QStringLiteral("T_DATE_LIST WHERE CAL_ZRID IS NULL OR CAL_ZRID=0 ORDER BY DAT_DATETIME, DAT_INDEX"));
        for (FWalk->first(); !FWalk->eof(); FWalk->next())
            zrUpdateRow(QStringLiteral("T_DATE_LIST"), QStringLiteral("CAL_ZRID"),
                        FConnection.NextId(QStringLiteral("GEN_COMMON8")));
    }

    // DAT_DATETIME is "yyyy-mm-dd hh:mm:ss": characters 3 to 19 are the time text, 3 to 10 its
    // date. The old time columns hold a time of day, which takes that date, or in some databases
    // the whole time text already, which is copied as it stands.
    void zrCallTimes()
    {
        const QString vTable = QStringLiteral("T_DATE_LIST");
        if (!zrHasColumn(vTable, QStringLiteral("DAT_DATETIME")))
            return;
        // "2019-03-07 14:05:09" becomes "19-03-07 14:05:09", the 17 characters that CAL_CALL_TIME
        // holds.
        zrWrite(vTable, QStringLiteral("UPDATE T_DATE_LIST SET CAL_CALL_TIME=SUBSTRING(DAT_DATETIME FROM 3 FOR 17)"));
        const QList<std::pair<QString, QString>> vTimes{
            {QStringLiteral("DAT_RECALL_TIME"), QStringLiteral("CAL_RECALL_TIME")},
            {QStringLiteral("DAT_CANCEL_TIME"), QStringLiteral("CAL_COMPLETE_TIME")},
            {QStringLiteral("DAT_ACTION_TIME"), QStringLiteral("CAL_ACTION_TIME")},
        };
        for (const auto &[vOld, vNew] : vTimes) {
            // Tested one by one, since zrRetireCallColumns gives up two of these before
            // DAT_DATETIME, the column the whole step depends on.
            if (!zrHasColumn(vTable, vOld))
                continue;
            zrWrite(vTable, QStringLiteral("UPDATE T_DATE_LIST SET %1=%2").arg(vNew, zrTimeText(vOld)));
        }
    }

    // The time text of an old time column: '' when blank; a time of day ("hh:mm:ss", no '-')
    // after the call's date; a four-digit year cut to two; a "yy-mm-dd hh:mm:ss" as it is.
    static QString zrTimeText(const QString &aColumn)
    {
        // Cast and trimmed so that the blanks padding a CHAR neither hide an empty value nor shift
        // the position of the '-'.
        const QString vText = QStringLiteral("TRIM(CAST(%1 AS VARCHAR(40)))").arg(aColumn);
        // The place of the first '-' tells the forms apart. For a call of "2019-03-07 14:05:09",
        // "14:06:00" has none and becomes "19-03-07 14:06:00"; "2019-03-07 14:06:00" has it at 5
        // and loses its first two characters; "19-03-07 14:06:00" has it at 3 and is taken as it
        // stands.
        return QStringLiteral("CASE WHEN %1 IS NULL OR %2='' THEN ''\n"
                              "  WHEN POSITION('-' IN %2)=0 THEN SUBSTRING(DAT_DATETIME FROM 3 FOR 8) || ' ' || "
                              "SUBSTRING(%2 FROM 1 FOR 8)\n"
                              "  WHEN POSITION('-' IN %2)=5 THEN SUBSTRING(%2 FROM 3 FOR 17)\n"
                              "  ELSE SUBSTRING(%2 FROM 1 FOR 17) END")
            .arg(aColumn, vText);
    }

    void zrRetireBellColumns()
    {
        const QString vTable = QStringLiteral("T_BELL");
        zrRetire(vTable, QStringLiteral("BEL_INDEX"));
        // The copies must come before the rename, after which BEL_ID can no longer be read. The
        // test also keeps later starts from running them again over chips and groups changed
        // since.
        if (zrHasColumn(vTable, QStringLiteral("BEL_ID"))) {
            zrWrite(vTable, QStringLiteral("UPDATE T_BELL SET BEL_CHIP=BEL_ID WHERE BEL_ID IS NOT NULL"));
            zrWrite(vTable, QStringLiteral("UPDATE T_BELL SET BEL_GROUP=BEL_ID WHERE BEL_ID IS NOT NULL"));
            zrRetire(vTable, QStringLiteral("BEL_ID"));
        }
        for (const QString &vColumn :
             {QStringLiteral("BEL_EXKEY"), QStringLiteral("BEL_EXKEY16"), QStringLiteral("BEL_MANAGER")})
            zrRetire(vTable, vColumn);
    }

    void zrRetireCallColumns()
    {
        const QString vTable = QStringLiteral("T_DATE_LIST");
        // No copy is needed for these: step 11 has taken over the times, and DAT_INDEX served only
        // to order the new identifiers.
        for (const QString &vColumn :
             {QStringLiteral("DAT_DATE"), QStringLiteral("DAT_INDEX"), QStringLiteral("DAT_CALL_TIME"),
              QStringLiteral("DAT_RECALL_TIME"), QStringLiteral("DAT_CANCEL_TIME"), QStringLiteral("DAT_DATETIME"),
              QStringLiteral("DAT_ACTION_TIME")})
            zrRetire(vTable, vColumn);
        zrCopyAndRetire(QStringLiteral("DAT_DISPLAY1"), QStringLiteral("CAL_DISPLAY1"));
        zrCopyAndRetire(QStringLiteral("DAT_DISPLAY2"), QStringLiteral("CAL_DISPLAY2"));
        zrRetire(vTable, QStringLiteral("DAT_PART"));
        zrRetire(vTable, QStringLiteral("DAT_DEALING_TIME"));
        zrCopyAndRetire(QStringLiteral("DAT_MEMO"), QStringLiteral("CAL_COMPLETE_MEMO"));
        // Retired although its name begins with CAL_: as an UNUSE_ column it escapes the NOT NULL
        // of step 13.
        zrRetire(vTable, QStringLiteral("CAL_COMPLETE_BELL_KEY16"));
    }

    void zrCopyAndRetire(const QString &aOld, const QString &aNew)
    {
        const QString vTable = QStringLiteral("T_DATE_LIST");
        if (!zrHasColumn(vTable, aOld))
            return;
        // NULLs are passed over so that they do not replace the '' that step 6 put into the new
        // column. Once aOld is retired the copy cannot run again and overwrite newer text.
        zrWrite(vTable, QStringLiteral("UPDATE T_DATE_LIST SET %2=%1 WHERE %1 IS NOT NULL").arg(aOld, aNew));
        zrRetire(vTable, aOld);
    }

    void zrRetire(const QString &aTable, const QString &aColumn)
    {
        // The column and its values stay in the table under the new name. A column that is missing
        // or already retired is skipped by the test in zrRename.
        zrRename(aTable, aColumn, QStringLiteral("UNUSE_") + aColumn);
    }

    void zrAddColumns(const QString &aTable, const QList<ZRColumnDef> &aColumns)
    {
        for (const ZRColumnDef &vColumn : aColumns) {
            if (!zrHasColumn(aTable, vColumn.Name))
                zrPlain(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(aTable, vColumn.Name, vColumn.Type));
        }
    }

    void zrRename(const QString &aTable, const QString &aOld, const QString &aNew)
    {
        if (zrHasColumn(aTable, aOld))
            zrPlain(QStringLiteral("ALTER TABLE %1 ALTER %2 TO %3").arg(aTable, aOld, aNew));
    }

    // VARCHAR(aLength) unless it is one already: an alter that changes nothing is not sent.
    void zrRetype(const QString &aTable, const QString &aColumn, int aLength)
    {
        const ZRResultSet vType = FConnection.zrRun(
            QStringLiteral("SELECT F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R "
                           "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=R.RDB$FIELD_SOURCE "
                           "WHERE R.RDB$RELATION_NAME=:TABLE_NAME AND R.RDB$FIELD_NAME=:FIELD_NAME"),
            {{QStringLiteral("TABLE_NAME"), aTable}, {QStringLiteral("FIELD_NAME"), aColumn}});
        if (vType.Rows.isEmpty())
            return;
        // 37 is VARCHAR. The length is compared in characters, not bytes, because a UTF8 column
        // takes up to four bytes for each, and the byte length would never equal aLength.
        if (vType.Rows.at(0).at(0).toInt() == 37 && vType.Rows.at(0).at(1).toInt() == aLength)
            return;
        zrPlain(QStringLiteral("ALTER TABLE %1 ALTER %2 TYPE VARCHAR(%3)").arg(aTable, aColumn).arg(aLength));
    }

    bool zrHasColumn(const QString &aTable, const QString &aColumn)
    {
        // Asks the catalogue anew on each call, so a column added or renamed earlier in the run is
        // seen at once. Names must be in capitals, as unquoted names are stored.
        return !FConnection
                    .zrRun(QStringLiteral("SELECT * FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME=:TABLE_NAME "
                                          "AND RDB$FIELD_NAME=:FIELD_NAME"),
                           {{QStringLiteral("TABLE_NAME"), aTable}, {QStringLiteral("FIELD_NAME"), aColumn}})
                    .Rows.isEmpty();
    }

    bool zrIsNotNull(const QString &aTable, const QString &aColumn)
    {
        const ZRResultSet vFlag = FConnection.zrRun(
            QStringLiteral(
                "SELECT COALESCE(RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME=:TABLE_NAME "
                "AND RDB$FIELD_NAME=:FIELD_NAME"),
            {{QStringLiteral("TABLE_NAME"), aTable}, {QStringLiteral("FIELD_NAME"), aColumn}});
        // A column that does not exist also answers false.
        return !vFlag.Rows.isEmpty() && vFlag.Rows.at(0).at(0).toInt() == 1;
    }

    // Every column of every user table (views left out).
    QList<ZRColumnState> zrUserColumns()
    {
        // The catalogue pads its names with blanks; TRIM keeps them out of the quoted names zrName
        // builds. The type comes from RDB$FIELDS, where each column's definition is held under
        // RDB$FIELD_SOURCE.
        const ZRResultSet vColumns =
            FConnection.zrRun(QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), "
                                             "COALESCE(RF.RDB$NULL_FLAG, 0), F.RDB$FIELD_TYPE "
                                             "FROM RDB$RELATION_FIELDS RF "
                                             "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME=RF.RDB$RELATION_NAME "
                                             "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME=RF.RDB$FIELD_SOURCE "
                                             "WHERE R.RDB$SYSTEM_FLAG=0 AND R.RDB$VIEW_BLR IS NULL ORDER BY "
                                             "RF.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION"));
        QList<ZRColumnState> vStates;
        for (const ZRRecord &vRow : vColumns.Rows)
            vStates.append({vRow.at(0).toString(), vRow.at(1).toString(), vRow.at(2).toInt() == 1, vRow.at(3).toInt()});
        return vStates;
    }

    // The rows of aFrom with their record key (as VARCHAR: a CHAR value is read without its
    // trailing blanks, and the key is bytes) and aColumns.
    void zrWalk(const QString &aColumns, const QString &aFrom)
    {
        // The alias ZRDBKEY is the field zrUpdateRow reads back, so a walk that feeds it must go
        // through here. An empty aColumns selects the record key alone.
        QString vSQL = QStringLiteral("SELECT CAST(RDB$DB_KEY AS VARCHAR(8) CHARACTER SET OCTETS) AS ZRDBKEY");
        if (!aColumns.isEmpty())
            vSQL += QStringLiteral(", ") + aColumns;
        FStatement = vSQL + QStringLiteral(" FROM ") + aFrom;
        FWalk->setSQL(FStatement);
        FWalk->open();
    }

    QString zrWalkText(const char *aField) const
    {
        // Brings the key to the form the tables in zrBellType and zrPairCode are written in: "f4 "
        // becomes "F4".
        return FWalk->fieldByName(QLatin1String(aField)).toString().trimmed().toUpper();
    }

    // The walked row by its own record key: the old tables have no key of their own, and two
    // rows alike in their old columns still get a value each.
    void zrUpdateRow(const QString &aTable, const QString &aColumn, const QVariant &aValue)
    {
        // Takes the row FWalk stands on, so it may be called only between open and the end of the
        // walk.
        zrWrite(aTable, QStringLiteral("UPDATE %1 SET %2=:VALUE WHERE RDB$DB_KEY=:ZRDBKEY").arg(aTable, aColumn),
                {{QStringLiteral("VALUE"), aValue},
                 {QStringLiteral("ZRDBKEY"), FWalk->fieldByName(QStringLiteral("ZRDBKEY"))}});
    }

    // A data move: audited once the table has its single-column key; before that the audit has
    // nothing to name the rows by, so the move runs plain.
    void zrWrite(const QString &aTable, const QString &aSQL, const QVariantMap &aParams = QVariantMap())
    {
        FStatement = aSQL;
        if (FConnection.zrKeyFields(aTable).size() != 1) {
            zrPlain(aSQL, aParams);
            return;
        }
        FWrite->setSQL(aSQL);
        // FWrite is used again for statement after statement, so values left from the one before
        // have to go first.
        FWrite->clearParams();
        for (auto vAt = aParams.constBegin(); vAt != aParams.constEnd(); ++vAt)
            FWrite->setParam(vAt.key(), vAt.value());
        FWrite->zrExecSQL();
    }

    void zrPlain(const QString &aSQL, const QVariantMap &aParams = QVariantMap())
    {
        // Noted before it runs; afterwards would be too late for the message of a failure.
        FStatement = aSQL;
        FConnection.zrRun(aSQL, aParams);
    }

    // Held by reference: the connection must outlive this object and the two queries made from it.
    ZRConnection &FConnection;
    int FStep = 0;
    QString FStepName;
    // The last statement noted. Catalogue tests do not note theirs, so after a failure in one of
    // them it still shows the statement before.
    QString FStatement;
    // Separate from FWrite because it stays open on the rows being walked while FWrite changes
    // them.
    std::unique_ptr<ZRQuery> FWalk;
    std::unique_ptr<ZRQuery> FWrite;
};

} // namespace

// Runs the whole upgrade on a local connection and does nothing on any other. A ZRError is thrown
// on with the step and statement in front, parted from the original message by a carriage return;
// exceptions of other types pass through unchanged.
void zrDoDataBaseUpdate(ZRConnection &aConnection)
{
    if (!aConnection.IsLocalServer())
        return;
    // Declared outside the try, so that the handler can still ask it where the run stopped.
    ZRSchemaUpgrade vUpgrade(aConnection);
    try {
        vUpgrade.zrRun();
    } catch (const ZRError &vError) {
        // A failure can come with or without an open transaction, so this is asked first. The
        // rollback comes before the new error is thrown, leaving the connection free of half-done
        // work for the caller.
        if (aConnection.zrInTransaction())
            aConnection.zrRollBack();
        throw ZRError(vUpgrade.zrWhere() + QLatin1Char('\r') + vError.message());
    }
}
