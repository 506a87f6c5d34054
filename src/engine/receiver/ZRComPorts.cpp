#include "engine/receiver/ZRComPorts.h"

#include <QRegularExpression>
#include <QSerialPortInfo>
#include <algorithm>
#include <utility>

namespace {

const QString cFirstPorts = QStringLiteral("/dev/ttyS");

// "/dev/ttyUSB10" sorts as ("/dev/ttyUSB", 10): after ttyUSB9, not after ttyUSB1.
std::pair<QString, qint64> zrSortKey(const QString &aPort)
{
    static const QRegularExpression cTrailingNumber(QStringLiteral("^(.*?)(\\d+)$"));
    const QRegularExpressionMatch vMatch = cTrailingNumber.match(aPort);
    if (!vMatch.hasMatch())
        return {aPort, -1};
    return {vMatch.captured(1), vMatch.captured(2).toLongLong()};
}

} // namespace

QStringList ZRComPortDirectory::zrSystemPorts() const
{
    QStringList vPorts;
    const QList<QSerialPortInfo> vInfos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &vInfo : vInfos)
        vPorts.append(vInfo.systemLocation());
    return zrSortComPorts(vPorts);
}

QString ZRComPortDirectory::zrPortForNumber(int aNumber) const
{
    return aNumber > 0 ? cFirstPorts + QString::number(aNumber - 1) : QString();
}

QStringList zrSortComPorts(QStringList aPorts)
{
    std::stable_sort(aPorts.begin(), aPorts.end(), [&](const QString &aLeft, const QString &aRight) {
        const bool vLeftFirst = aLeft.startsWith(cFirstPorts);
        const bool vRightFirst = aRight.startsWith(cFirstPorts);
        if (vLeftFirst != vRightFirst)
            return vLeftFirst;
        return zrSortKey(aLeft) < zrSortKey(aRight);
    });
    aPorts.removeDuplicates();
    return aPorts;
}

QString zrFixedComPort(const ZRComPortDirectory &aDirectory, int aNumber, const QString &aName)
{
    const QString vName = aName.trimmed();
    return vName.isEmpty() ? aDirectory.zrPortForNumber(aNumber) : vName;
}

QStringList zrComPortSearchList(const ZRComPortDirectory &aDirectory, const QString &aName)
{
    QStringList vPorts;
    const QString vName = aName.trimmed();
    if (!vName.isEmpty())
        vPorts.append(vName);
    vPorts.append(aDirectory.zrSystemPorts());
    vPorts.removeDuplicates();
    return vPorts;
}
