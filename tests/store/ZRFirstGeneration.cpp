/*
 * Builds a small database in one of several older table layouts and fills it with fixed sample
 * rows for an upgrade to work on. zrBuild runs once from top to bottom over one local connection:
 * it creates the bell and call tables, adds a further table and the key constraints for one of the
 * shapes, then inserts the bells and finally the calls. Two flags derived from the requested shape
 * decide every difference in columns, types and constraints. Both row lists are the same for all
 * shapes, so only the layout and the columns derived from it vary. The CREATE statements have no
 * existence check, so the target must not already hold these tables.
 */
#include "ZRFirstGeneration.h"

#include "store/ZRConnection.h"

namespace ZRFirstGeneration {

namespace {

// One bell row, filled by position in the list below. Since neighbouring QVariant members accept
// any value, swapping two of them still compiles and silently puts data in the wrong columns. The
// QVariant members are the ones that are null in at least one sample row.
struct ZROldBell
{
    int Index;
    QString Chip;
    QString Key;
    QString Key16;
    QVariant Section;
    QVariant Send;
    QVariant Color;
    QVariant Sound;
    QVariant Left;
};

// One call row, also filled by position. Chip and Key16 together must name an existing bell,
// because one layout enforces that pair with a foreign key.
struct ZROldCall
{
    int Index;
    // Must keep the fixed 19-character form "yyyy-MM-dd hh:mm:ss": the date and time columns are
    // cut from it by character position, and as text it sorts in time order.
    QString DateTime;
    QString Chip;
    QString Key16;
    QString Status;
    QVariant Recall;
    QVariant Cancel;
    QVariant Display1;
    QVariant Memo;
};

} // namespace

void zrBuild(const ZRConnectionParams &aParams, ZRShape aShape)
{
    // At most one of the two flags is true. Any other shape leaves both false and gets the DAT_
    // bell columns, an 8-character action time and no constraints.
    const bool vLastShipped = aShape == ZRShape::fgLastShipped;
    const bool vWholeActionTime = aShape == ZRShape::fgWholeActionTime;
    ZRConnection vConnection;
    vConnection.zrCreate(aParams);
    // BEL_ID exists in every layout. The last shipped one adds BEL_CHIP beside it, and that added
    // column is the one the constraints further down refer to.
    vConnection.zrRun(QStringLiteral("CREATE TABLE T_BELL (\n"
                                     "  BEL_INDEX INTEGER NOT NULL,\n"
                                     "  BEL_ID CHAR(6),\n") +
                      (vLastShipped ? QStringLiteral("  BEL_CHIP CHAR(6),\n") : QString()) +
                      QStringLiteral("  BEL_KEY VARCHAR(2),\n"
                                     "  BEL_KEY16 VARCHAR(2),\n"
                                     "  BEL_EXKEY VARCHAR(2),\n"
                                     "  BEL_EXKEY16 VARCHAR(2),\n"
                                     "  BEL_MANAGER VARCHAR(20),\n"
                                     "  BEL_SECTION VARCHAR(10),\n"
                                     "  BEL_RECEIVE VARCHAR(1),\n"
                                     "  BEL_SEND VARCHAR(1),\n"
                                     "  BEL_MAIN_DISPLAY VARCHAR(9),\n"
                                     "  BEL_PC_DISPLAY1 VARCHAR(20),\n"
                                     "  BEL_PC_DISPLAY2 VARCHAR(20),\n"
                                     "  BEL_CALLCOLOR VARCHAR(20),\n"
                                     "  BEL_CALLSOUND VARCHAR(50),\n"
                                     "  BEL_LEFT DOUBLE PRECISION,\n"
                                     "  BEL_TOP DOUBLE PRECISION,\n"
                                     "  BEL_WIDTH DOUBLE PRECISION,\n"
                                     "  BEL_HEIGHT DOUBLE PRECISION)"));
    // Only the names of these two columns differ between layouts; their types and order are the
    // same. The text ends in a comma and line break because more columns follow it in the
    // statement.
    const QString vBellColumns =
        vLastShipped ? QStringLiteral("CAL_BELL_CHIP VARCHAR(6),\n  CAL_BELL_KEY16 VARCHAR(2),\n")
                     : QStringLiteral("DAT_BELL_CHIP_ID VARCHAR(6),\n  DAT_BELL_KEY_CODE VARCHAR(2),\n");
    // The arg call binds to the last literal only, before the pieces are joined, so %1 has to stay
    // in that literal and is never searched for in vBellColumns.
    vConnection.zrRun(QStringLiteral("CREATE TABLE T_DATE_LIST (\n"
                                     "  DAT_DATE VARCHAR(10),\n"
                                     "  DAT_INDEX INTEGER NOT NULL,\n  ") +
                      vBellColumns +
                      QStringLiteral("  DAT_STATUS VARCHAR(1),\n"
                                     "  DAT_SECTION VARCHAR(10),\n"
                                     "  DAT_CALL_TIME VARCHAR(8),\n"
                                     "  DAT_RECALL_TIME VARCHAR(8),\n"
                                     "  DAT_CANCEL_TIME VARCHAR(8),\n"
                                     "  DAT_DATETIME VARCHAR(19) NOT NULL,\n"
                                     "  DAT_ACTION_TIME %1,\n"
                                     "  DAT_DISPLAY1 VARCHAR(20),\n"
                                     "  DAT_DISPLAY2 VARCHAR(20),\n"
                                     "  DAT_PART VARCHAR(10),\n"
                                     "  DAT_DEALING_TIME INTEGER,\n"
                                     "  DAT_MEMO VARCHAR(200),\n"
                                     "  CAL_COMPLETE_BELL_KEY16 VARCHAR(2))")
                          .arg(vWholeActionTime ? QStringLiteral("CHAR(17)") : QStringLiteral("VARCHAR(8)")));
    // T_CLOUDPOST gets no rows here. The constraints are added while both tables are still empty,
    // so each row inserted later is checked against them.
    if (vLastShipped) {
        vConnection.zrRun(QStringLiteral("CREATE TABLE T_CLOUDPOST (\n"
                                         "  CDP_ZRID BIGINT NOT NULL,\n"
                                         "  OWNER_USRIDX BIGINT NOT NULL,\n"
                                         "  CUS_IDX BIGINT NOT NULL,\n"
                                         "  CDP_ACTION VARCHAR(13) NOT NULL,\n"
                                         "  CDP_DATETIME VARCHAR(17) NOT NULL,\n"
                                         "  CDP_DATA BLOB SUB_TYPE 1 SEGMENT SIZE 18000 CHARACTER SET UTF8 NOT NULL,\n"
                                         "  CDP_POSTED CHAR(1) NOT NULL)"));
        // Has to come before the foreign key, which can only reference columns covered by a unique
        // or primary key.
        vConnection.zrRun(
            QStringLiteral("ALTER TABLE T_BELL ADD CONSTRAINT BEL_UK_CHIP_KEY16 UNIQUE (BEL_CHIP, BEL_KEY16)"));
        vConnection.zrRun(QStringLiteral("ALTER TABLE T_DATE_LIST ADD CONSTRAINT CAL_FK_CHIP_KEY16 FOREIGN KEY "
                                         "(CAL_BELL_CHIP, CAL_BELL_KEY16) REFERENCES T_BELL (BEL_CHIP, BEL_KEY16)"));
    }

    const QVariant vNull;
    // Each chip and Key16 pair may occur once, or the unique constraint rejects the row: A00001
    // appears twice, but with 14 and A4. The indexes are deliberately not in insertion order, and
    // the rows mix filled and null optional values.
    const QList<ZROldBell> vBells{
        {3, QStringLiteral("A00001"), QStringLiteral(" 1"), QStringLiteral("14"), QStringLiteral("W1"),
         QStringLiteral("O"), QStringLiteral("clRed"), QStringLiteral("call.wav"), 12.5},
        {1, QStringLiteral("A00001"), QStringLiteral("18"), QStringLiteral("A4"), QStringLiteral("W1"), vNull, vNull,
         vNull, vNull},
        {2, QStringLiteral("B00002"), QStringLiteral("16"), QStringLiteral("F4"), vNull, QString(), vNull, vNull, 3.0},
        {4, QStringLiteral("C00003"), QStringLiteral(" 3"), QStringLiteral("34"), QStringLiteral("W2"), vNull,
         QStringLiteral("clBlue"), vNull, vNull},
    };
    const QString vChip = vLastShipped ? QStringLiteral("BEL_ID, BEL_CHIP") : QStringLiteral("BEL_ID");
    // Naming the same placeholder twice stores one bound value in both BEL_ID and BEL_CHIP, so the
    // binding list below needs no extra entry for this layout.
    const QString vChipValue = vLastShipped ? QStringLiteral(":BEL_ID, :BEL_ID") : QStringLiteral(":BEL_ID");
    for (const ZROldBell &vBell : vBells) {
        // BEL_EXKEY16 is absent from the column list and therefore stays null. The two-argument
        // arg fills column names and placeholders together, and both must list the same number of
        // items in the same order.
        vConnection.zrRun(
            QStringLiteral(
                "INSERT INTO T_BELL (BEL_INDEX, %1, BEL_KEY, BEL_KEY16, BEL_EXKEY, BEL_MANAGER, BEL_SECTION, "
                "BEL_RECEIVE, BEL_SEND, BEL_MAIN_DISPLAY, BEL_PC_DISPLAY1, BEL_PC_DISPLAY2, BEL_CALLCOLOR, "
                "BEL_CALLSOUND, BEL_LEFT, BEL_TOP, BEL_WIDTH, BEL_HEIGHT) VALUES (:BEL_INDEX, %2, :BEL_KEY, "
                ":BEL_KEY16, NULL, NULL, :BEL_SECTION, '1', :BEL_SEND, NULL, :BEL_PC_DISPLAY1, '', :BEL_CALLCOLOR, "
                ":BEL_CALLSOUND, :BEL_LEFT, NULL, 40, 40)")
                .arg(vChip, vChipValue),
            {{QStringLiteral("BEL_INDEX"), vBell.Index},
             {QStringLiteral("BEL_ID"), vBell.Chip},
             {QStringLiteral("BEL_KEY"), vBell.Key},
             {QStringLiteral("BEL_KEY16"), vBell.Key16},
             {QStringLiteral("BEL_SECTION"), vBell.Section},
             {QStringLiteral("BEL_SEND"), vBell.Send},
             {QStringLiteral("BEL_PC_DISPLAY1"), QStringLiteral("Room %1").arg(vBell.Index)},
             {QStringLiteral("BEL_CALLCOLOR"), vBell.Color},
             {QStringLiteral("BEL_CALLSOUND"), vBell.Sound},
             {QStringLiteral("BEL_LEFT"), vBell.Left}});
    }

    // Inserted out of order: the upgrade numbers them by DAT_DATETIME, then DAT_INDEX.
    const QList<ZROldCall> vCalls{
        {1, QStringLiteral("2021-06-18 16:00:22"), QStringLiteral("A00001"), QStringLiteral("14"), QStringLiteral("2"),
         QStringLiteral("16:05:00"), QStringLiteral("16:10:30"), QStringLiteral("Room 3"), QStringLiteral("done")},
        {3, QStringLiteral("2021-06-18 16:00:22"), QStringLiteral("A00001"), QStringLiteral("A4"), QStringLiteral("4"),
         QStringLiteral("        "), QStringLiteral("16:01:00"), vNull, vNull},
        {4, QStringLiteral("2022-01-02 03:04:05"), QStringLiteral("C00003"), QStringLiteral("34"), QStringLiteral("0"),
         vNull, vNull, QStringLiteral("Room 4"), vNull},
        {2, QStringLiteral("2021-06-17 09:15:00"), QStringLiteral("B00002"), QStringLiteral("F4"), QStringLiteral("6"),
         QString(), QStringLiteral("09:20:00"), vNull, QStringLiteral("it's fixed")},
    };
    // Must match the column names chosen in vBellColumns above.
    const QString vCallBell = vLastShipped ? QStringLiteral("CAL_BELL_CHIP, CAL_BELL_KEY16")
                                           : QStringLiteral("DAT_BELL_CHIP_ID, DAT_BELL_KEY_CODE");
    // Runs after the bells because the foreign key needs the referenced bell to exist. Sorted by
    // DAT_DATETIME and then DAT_INDEX, the calls come out as 2, 1, 3, 4; calls 1 and 3 share a
    // time, so the index settles their order.
    for (const ZROldCall &vCall : vCalls) {
        // A time of day as the cancel time, or the whole time text of the call's last action.
        QVariant vAction = vCall.Cancel;
        if (vWholeActionTime) {
            // Trimming makes a cancel time of blanks count as empty, just like a null one, which
            // toString turns into an empty string.
            const QString vCancel = vCall.Cancel.toString().trimmed();
            // mid(2, 9) takes the date without its century, plus the blank after it. Call 1 gives
            // "21-06-18 " and "16:10:30", exactly the 17 characters of the column. Call 4 has no
            // cancel time, so its own start time is used: "22-01-02 03:04:05".
            vAction = vCall.DateTime.mid(2, 9) + (vCancel.isEmpty() ? vCall.DateTime.mid(11) : vCancel);
        }
        // The neutral names :CHIP and :KEY16 let one binding list serve both sets of column names.
        // Values are bound rather than pasted into the SQL, so the apostrophe in "it's fixed"
        // needs no escaping. left(10) yields the date and mid(11) the time, skipping the blank at
        // position 10.
        vConnection.zrRun(
            QStringLiteral(
                "INSERT INTO T_DATE_LIST (DAT_DATE, DAT_INDEX, %1, DAT_STATUS, DAT_SECTION, DAT_CALL_TIME, "
                "DAT_RECALL_TIME, DAT_CANCEL_TIME, DAT_DATETIME, DAT_ACTION_TIME, DAT_DISPLAY1, DAT_DISPLAY2, "
                "DAT_PART, DAT_DEALING_TIME, DAT_MEMO, CAL_COMPLETE_BELL_KEY16) VALUES (:DAT_DATE, :DAT_INDEX, "
                ":CHIP, :KEY16, :DAT_STATUS, NULL, :DAT_CALL_TIME, :DAT_RECALL_TIME, :DAT_CANCEL_TIME, "
                ":DAT_DATETIME, :DAT_ACTION_TIME, :DAT_DISPLAY1, NULL, NULL, 300, :DAT_MEMO, NULL)")
                .arg(vCallBell),
            {{QStringLiteral("DAT_DATE"), vCall.DateTime.left(10)},
             {QStringLiteral("DAT_INDEX"), vCall.Index},
             {QStringLiteral("CHIP"), vCall.Chip},
             {QStringLiteral("KEY16"), vCall.Key16},
             {QStringLiteral("DAT_STATUS"), vCall.Status},
             {QStringLiteral("DAT_CALL_TIME"), vCall.DateTime.mid(11)},
             {QStringLiteral("DAT_RECALL_TIME"), vCall.Recall},
             {QStringLiteral("DAT_CANCEL_TIME"), vCall.Cancel},
             {QStringLiteral("DAT_ACTION_TIME"), vAction},
             {QStringLiteral("DAT_DATETIME"), vCall.DateTime},
             {QStringLiteral("DAT_DISPLAY1"), vCall.Display1},
             {QStringLiteral("DAT_MEMO"), vCall.Memo}});
    }
}

} // namespace ZRFirstGeneration
