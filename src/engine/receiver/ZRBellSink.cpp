#include "engine/receiver/ZRBellSink.h"

#include "common/ZRException.h"
#include "common/ZRTextLog.h"

void ZRBellSink::oroutine_DoBells(const QList<ZRBellPress> &aPresses, const ZRPressFailed &aFailed)
{
    for (qsizetype i = 0; i < aPresses.size(); ++i)
        zrReported(i, aFailed, [&] { oroutine_DoBell(aPresses.at(i)); });
}

bool ZRBellSink::zrReported(qsizetype aIndex, const ZRPressFailed &aFailed, const std::function<void()> &aWork)
{
    try {
        aWork();
        return true;
    } catch (const ZRError &vError) {
        aFailed(aIndex, vError.message());
    } catch (const std::exception &vError) {
        aFailed(aIndex, QString::fromLocal8Bit(vError.what()));
    }
    return false;
}

void ZRBellLogSink::oroutine_DoBell(const ZRBellPress &aPress)
{
    AppendTextLog(QStringLiteral("LOG"),
                  QStringLiteral("oroutine_DoBell: chip %1 key %2 (raw %3) no power %4 low battery %5")
                      .arg(aPress.BellChip, aPress.BellKey16, aPress.RawKey16, aPress.NoPower, aPress.LowBattery));
}
