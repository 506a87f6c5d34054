#include "engine/receiver/ZRBellSink.h"

#include "common/ZRTextLog.h"

void ZRBellLogSink::oroutine_DoBell(const ZRBellPress &aPress)
{
    AppendTextLog(QStringLiteral("LOG"),
                  QStringLiteral("oroutine_DoBell: chip %1 key %2 (raw %3) no power %4 low battery %5")
                      .arg(aPress.BellChip, aPress.BellKey16, aPress.RawKey16, aPress.NoPower, aPress.LowBattery));
}
