#include "ZRTestCall.h"

#include "store/ZRConnection.h"

void zrInsertCall(ZRConnection &aConnection, qint64 aId, const QString &aCallTime, const QVariantMap &aValues)
{
    QVariantMap vRow;
    for (const char *vText :
         {"CAL_SECTION", "CAL_RECALL_TIME", "CAL_DISPLAY1", "CAL_DISPLAY2", "CAL_RECEIVE_TIME", "CAL_RECEIVE_USER",
          "CAL_STATE_BEFORERECEIVE", "CAL_COMPLETE_TIME", "CAL_COMPLETE_USER", "CAL_COMPLETE_MEMO",
          "CAL_COMPLETE_BELL_CHIP", "CAL_COMPLETE_BELL_KEY", "CAL_COMPLETE_BELL_DISPLAY1", "CAL_COMPLETE_BELL_DISPLAY2",
          "CAL_CALVETRA_SECTION01", "CAL_CALVETRA_SECTION02", "CAL_CALVETRA_SECTION03", "CAL_CALVETRA_SECTION04",
          "CAL_CALVETRA_SECTION05"})
        vRow.insert(QLatin1String(vText), QString());
    vRow.insert(QStringLiteral("CAL_ZRID"), aId);
    vRow.insert(QStringLiteral("CAL_BELL_CHIP"), QStringLiteral("A00001"));
    vRow.insert(QStringLiteral("CAL_BELL_KEY16"), QStringLiteral("14"));
    vRow.insert(QStringLiteral("CAL_STATUS"), QStringLiteral("0"));
    vRow.insert(QStringLiteral("CAL_CALL_TIME"), aCallTime);
    vRow.insert(QStringLiteral("CAL_ACTION_TIME"), aCallTime);
    vRow.insert(aValues);
    const QStringList vColumns = vRow.keys();
    QStringList vParams;
    for (const QString &vColumn : vColumns)
        vParams << QLatin1Char(':') + vColumn;
    aConnection.zrRun(QStringLiteral("INSERT INTO T_DATE_LIST (%1) VALUES (%2)")
                          .arg(vColumns.join(QStringLiteral(", ")), vParams.join(QStringLiteral(", "))),
                      vRow);
}
