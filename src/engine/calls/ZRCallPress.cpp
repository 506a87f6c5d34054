#include "engine/calls/ZRCallPress.h"

#include "common/ZRException.h"
#include "engine/calls/ZRCallStatus.h"
#include "store/ZRAuditedWrite.h"
#include "store/ZRConnection.h"
#include "store/ZRRowImage.h"

namespace ZRCallPress {

namespace {

const QString cBells = QStringLiteral("T_BELL");
const QString cCalls = QStringLiteral("T_DATE_LIST");
// The block's first outputs, before the three rows.
constexpr int cCounts = 3;

// What QString::trimmed takes off, so that the block stores the bell's texts as the rows read
// through ZRBellRow show them.
const QString &zrWhiteSpace()
{
    static const QString vSpace = [] {
        QString vCharacters;
        for (int vCode = 0; vCode <= 0xFFFF; ++vCode) {
            if (QChar(char16_t(vCode)).isSpace())
                vCharacters += QChar(char16_t(vCode));
        }
        return vCharacters;
    }();
    return vSpace;
}

// "<prefix><column> TYPE OF COLUMN <table>.<column>", one a column.
QStringList zrOutputs(const QString &aPrefix, const QString &aTable, const QList<ZRField> &aColumns)
{
    QStringList vOutputs;
    for (const ZRField &vColumn : aColumns)
        vOutputs << aPrefix + vColumn.Name + QStringLiteral(" TYPE OF COLUMN ") + aTable + QLatin1Char('.') +
                        vColumn.Name;
    return vOutputs;
}

// The columns, each with aPrefix ("OLD.", ":O_").
QString zrNames(const QString &aPrefix, const QList<ZRField> &aColumns)
{
    QStringList vNames;
    for (const ZRField &vColumn : aColumns)
        vNames << aPrefix + vColumn.Name;
    return vNames.join(QStringLiteral(", "));
}

QString zrBlock(const QList<ZRField> &aBell, const QList<ZRField> &aCall, qsizetype aShown)
{
    QStringList vShown;
    QStringList vShownInputs;
    for (qsizetype i = 0; i < aShown; ++i) {
        vShown << QStringLiteral(":SHOWN%1").arg(i);
        vShownInputs << QStringLiteral("SHOWN%1 TYPE OF COLUMN T_DATE_LIST.CAL_STATUS = ?").arg(i);
    }
    const QStringList vOutputs = QStringList{QStringLiteral("BELLS INTEGER"), QStringLiteral("WRITTEN SMALLINT"),
                                             QStringLiteral("QUEUE_ID BIGINT")} +
                                 zrOutputs(QStringLiteral("B_"), cBells, aBell) +
                                 zrOutputs(QStringLiteral("O_"), cCalls, aCall) +
                                 zrOutputs(QStringLiteral("N_"), cCalls, aCall);
    return QStringLiteral(
               "EXECUTE BLOCK (CHIP TYPE OF COLUMN T_BELL.BEL_CHIP = ?, KEY16 TYPE OF COLUMN T_BELL.BEL_KEY16 = ?,\n"
               "  EVERY_KEY SMALLINT = ?, CALL_TYPE TYPE OF COLUMN T_BELL.BEL_TYPE = ?,\n"
               "  RECEIVING TYPE OF COLUMN T_BELL.BEL_RECEIVE = ?, PRESS_TIME TYPE OF COLUMN T_DATE_LIST.CAL_CALL_TIME "
               "= ?,\n"
               "  SHOWN_CALL BIGINT = ?, RECALL_STATUS TYPE OF COLUMN T_DATE_LIST.CAL_STATUS = ?, %1,\n"
               "  WHITE_SPACE VARCHAR(64) CHARACTER SET UTF8 = ?)\n"
               "RETURNS (%2)\n"
               "AS\n"
               "  DECLARE FUNCTION ZR_TRIMMED (V VARCHAR(200) CHARACTER SET UTF8, WS VARCHAR(64) CHARACTER SET UTF8)\n"
               "    RETURNS VARCHAR(200) CHARACTER SET UTF8\n"
               "  AS\n"
               "    DECLARE R VARCHAR(200) CHARACTER SET UTF8;\n"
               "  BEGIN\n"
               "    R = V;\n"
               "    WHILE (CHAR_LENGTH(R) > 0 AND POSITION(LEFT(R, 1) IN WS) > 0) DO R = SUBSTRING(R FROM 2);\n"
               "    WHILE (CHAR_LENGTH(R) > 0 AND POSITION(RIGHT(R, 1) IN WS) > 0) DO R = LEFT(R, CHAR_LENGTH(R) - "
               "1);\n"
               "    RETURN R;\n"
               "  END\n"
               "BEGIN\n"
               "  BELLS = 0;\n"
               "  WRITTEN = 0;\n"
               "  FOR SELECT %3 FROM T_BELL WHERE BEL_CHIP = :CHIP AND BEL_KEY16 = :KEY16 INTO %4 DO\n"
               "    BELLS = BELLS + 1;\n"
               "  IF (BELLS = 1 AND (EVERY_KEY = 1 OR (B_BEL_TYPE = CALL_TYPE AND B_BEL_RECEIVE = RECEIVING))) THEN\n"
               "  BEGIN\n"
               "    IF (SHOWN_CALL > 0) THEN\n"
               "    BEGIN\n"
               "      UPDATE T_DATE_LIST SET CAL_ACTION_TIME = :PRESS_TIME, CAL_RECALL_TIME = :PRESS_TIME,\n"
               "        CAL_STATE_BEFORERECEIVE = :RECALL_STATUS, CAL_STATUS = :RECALL_STATUS\n"
               "        WHERE CAL_ZRID = :SHOWN_CALL AND CAL_STATUS IN (%5)\n"
               "        RETURNING %6, %7 INTO %8, %9;\n"
               "      IF (ROW_COUNT > 0) THEN\n"
               "        WRITTEN = 2;\n"
               "    END\n"
               "    IF (WRITTEN = 0) THEN\n"
               "    BEGIN\n"
               "      INSERT INTO T_DATE_LIST (CAL_ZRID, CAL_BELL_CHIP, CAL_BELL_KEY16, CAL_CALL_TIME, "
               "CAL_RECALL_TIME,\n"
               "        CAL_DISPLAY1, CAL_DISPLAY2, CAL_STATUS, CAL_ACTION_TIME, CAL_RECEIVE_TIME, CAL_RECEIVE_USER,\n"
               "        CAL_STATE_BEFORERECEIVE, CAL_COMPLETE_TIME, CAL_COMPLETE_USER, CAL_COMPLETE_MEMO,\n"
               "        CAL_COMPLETE_BELL_CHIP, CAL_COMPLETE_BELL_KEY, CAL_COMPLETE_BELL_DISPLAY1,\n"
               "        CAL_COMPLETE_BELL_DISPLAY2, CAL_CALVETRA_SECTION01, CAL_CALVETRA_SECTION02,\n"
               "        CAL_CALVETRA_SECTION03, CAL_CALVETRA_SECTION04, CAL_CALVETRA_SECTION05, CAL_SECTION)\n"
               "      VALUES (GEN_ID(GEN_COMMON8, 1), ZR_TRIMMED(:B_BEL_CHIP, :WHITE_SPACE),\n"
               "        ZR_TRIMMED(:B_BEL_KEY16, :WHITE_SPACE), :PRESS_TIME, '', ZR_TRIMMED(:B_BEL_PC_DISPLAY1, "
               ":WHITE_SPACE),\n"
               "        ZR_TRIMMED(:B_BEL_PC_DISPLAY2, :WHITE_SPACE), '0', :PRESS_TIME, '', '', '0', '', '', '', '', "
               "'', '',\n"
               "        '', '', '', '', '', '', ZR_TRIMMED(:B_BEL_SECTION, :WHITE_SPACE))\n"
               "      RETURNING @COLUMNS@ INTO %9;\n"
               "      WRITTEN = 1;\n"
               "    END\n"
               "    QUEUE_ID = GEN_ID(GEN_COMMON8, 2);\n"
               "  END\n"
               "  SUSPEND;\n"
               "END")
        .replace(QStringLiteral("@COLUMNS@"), zrNames(QString(), aCall))
        .arg(vShownInputs.join(QStringLiteral(", ")), vOutputs.join(QStringLiteral(", ")), zrNames(QString(), aBell),
             zrNames(QStringLiteral(":B_"), aBell), vShown.join(QStringLiteral(", ")),
             zrNames(QStringLiteral("OLD."), aCall), zrNames(QStringLiteral("NEW."), aCall),
             zrNames(QStringLiteral(":O_"), aCall), zrNames(QStringLiteral(":N_"), aCall));
}

// The outputs from aFrom, one for each of aColumns, as a row of their own named as the columns.
ZRResultSet zrPart(const ZRResultSet &aResult, int aFrom, const QList<ZRField> &aColumns)
{
    ZRResultSet vPart;
    for (int i = 0; i < aColumns.size(); ++i) {
        ZRField vField = aResult.Fields.at(aFrom + i);
        vField.Name = aColumns.at(i).Name;
        vPart.Fields << vField;
    }
    vPart.Rows << aResult.Rows.first().mid(aFrom, aColumns.size());
    return vPart;
}

} // namespace

ZRPressed zrPress(ZRConnection &aConnection, const ZRPress &aPress)
{
    const QList<ZRField> vBellColumns = aConnection.zrTableColumns(cBells);
    const QList<ZRField> vCallColumns = aConnection.zrTableColumns(cCalls);
    const QStringList vShown = ZRCallStatus::zrShownStatuses();
    QVariantList vValues{aPress.BellChip,   aPress.BellKey16,     aPress.Keys == ZRKeys::zrEveryKey ? 1 : 0,
                         ZRBellType::cCall, QStringLiteral("O"),  aPress.Time,
                         aPress.ShownCall,  ZRCallStatus::cRecall};
    for (const QString &vStatus : vShown)
        vValues << vStatus;
    vValues << zrWhiteSpace();

    ZRTransaction vTransaction(aConnection);
    const ZRResultSet vResult =
        aConnection.zrRunPositional(zrBlock(vBellColumns, vCallColumns, vShown.size()), vValues);
    if (vResult.Rows.size() != 1)
        throw ZRException(QStringLiteral("Record Count: ") + QStringLiteral("ZRCallPress.zrPress"));
    const ZRRecord &vCounts = vResult.Rows.first();
    ZRPressed vPressed;
    vPressed.Bells = vCounts.at(0).toInt();
    const int vWritten = vCounts.at(1).toInt();
    const int vBellFrom = cCounts;
    const int vOldFrom = vBellFrom + int(vBellColumns.size());
    const int vNewFrom = vOldFrom + int(vCallColumns.size());
    if (vPressed.Bells == 1)
        vPressed.Bell = ZRBellRow::zrRowsOf(zrPart(vResult, vBellFrom, vBellColumns)).first();
    if (vWritten > 0) {
        const ZRResultSet vNew = zrPart(vResult, vNewFrom, vCallColumns);
        vPressed.Repeat = vWritten == 2;
        if (vPressed.Repeat)
            ZRAuditedWrite::zrRecordModified(aConnection, cCalls, zrPart(vResult, vOldFrom, vCallColumns), vNew);
        else
            ZRAuditedWrite::zrRecordInserted(aConnection, cCalls, vNew);
        vPressed.CAL_ZRID = vNew.Rows.first().at(vNew.zrFieldIndex(QStringLiteral("CAL_ZRID"))).toLongLong();
        vPressed.Call = ZRRowImage::zrImage(vNew.Fields, vNew.Rows.first());
        const qint64 vLast = vCounts.at(2).toLongLong();
        vPressed.QueueIds = {vLast - 1, vLast};
    }
    vTransaction.zrCommit();
    return vPressed;
}

} // namespace ZRCallPress
