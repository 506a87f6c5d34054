#include "integration/ZRHttpLog.h"

#include "common/ZRTextLog.h"

namespace ZRHttpLog {

QString zrPrefix(const QByteArray &aText, qsizetype aMax)
{
    QString vShown;
    const qsizetype vCount = qMin(aText.size(), aMax);
    for (qsizetype i = 0; i < vCount; ++i) {
        const auto vByte = static_cast<unsigned char>(aText.at(i));
        if (vByte < 0x20 || vByte >= 0x7f || vByte == '\\')
            vShown += QStringLiteral("\\x%1").arg(vByte, 2, 16, QLatin1Char('0'));
        else
            vShown += QLatin1Char(static_cast<char>(vByte));
    }
    if (aText.size() > aMax)
        vShown += QStringLiteral(" ... (%1 bytes)").arg(aText.size());
    return vShown;
}

QString zrPrefix(const QString &aText, qsizetype aMax)
{
    return zrPrefix(aText.toUtf8(), aMax);
}

} // namespace ZRHttpLog

void ZRLogThrottle::zrAppend(const QString &aLogName, const QString &aKey, const QString &aText)
{
    const ZRClock::time_point vNow = ZRClock::now();
    qint64 vSuppressed = 0;
    {
        QMutexLocker vLock(&FLock);
        QString vKey = aKey;
        if (!FEntries.contains(vKey) && FEntries.size() >= cKeys) {
            for (auto vOld = FEntries.begin(); vOld != FEntries.end();)
                vOld = vNow - vOld->Logged >= cPeriod ? FEntries.erase(vOld) : std::next(vOld);
            // Every key is recent: a flood of senders, who share one line per period.
            if (FEntries.size() >= cKeys)
                vKey = QStringLiteral("*");
        }
        auto vEntry = FEntries.find(vKey);
        if (vEntry != FEntries.end() && vNow - vEntry->Logged < cPeriod) {
            ++vEntry->Suppressed;
            return;
        }
        if (vEntry == FEntries.end())
            vEntry = FEntries.insert(vKey, ZREntry{});
        vSuppressed = vEntry->Suppressed;
        *vEntry = ZREntry{vNow, 0};
    }
    AppendTextLog(aLogName,
                  vSuppressed == 0 ? aText : aText + QStringLiteral(" (%1 more like it not logged)").arg(vSuppressed));
}
