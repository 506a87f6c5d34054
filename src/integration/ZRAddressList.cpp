#include "integration/ZRAddressList.h"

#include "common/ZRException.h"

#include <QNetworkInterface>
#include <QRegularExpression>

namespace {

QHostAddress zrPlain(const QHostAddress &aAddress)
{
    bool vMapped = false;
    const quint32 vIPv4 = aAddress.toIPv4Address(&vMapped);
    QHostAddress vPlain = vMapped ? QHostAddress(vIPv4) : aAddress;
    vPlain.setScopeId(QString());
    return vPlain;
}

} // namespace

void ZRAddressList::zrAdd(const QHostAddress &aAddress, int aPrefix)
{
    FRanges.append({zrPlain(aAddress), aPrefix});
}

ZRAddressList ZRAddressList::zrParse(const QString &aText)
{
    ZRAddressList vList;
    static const QRegularExpression cSeparators(QStringLiteral("[,;\\s]+"));
    for (const QString &vEntry : aText.split(cSeparators, Qt::SkipEmptyParts)) {
        QPair<QHostAddress, int> vRange = QHostAddress::parseSubnet(vEntry);
        if (!vEntry.contains(QLatin1Char('/'))) {
            const QHostAddress vAddress(vEntry);
            vRange = {vAddress, vAddress.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128};
        }
        if (vRange.first.isNull() || vRange.second < 0)
            throw ZRException(
                QStringLiteral("HttpDeviceAddresses: '%1' is neither an address nor a range").arg(vEntry));
        vList.zrAdd(vRange.first, vRange.second);
    }
    return vList;
}

ZRAddressList ZRAddressList::zrLocalSubnets()
{
    ZRAddressList vList;
    vList.zrAdd(QHostAddress(QStringLiteral("127.0.0.0")), 8);
    vList.zrAdd(QHostAddress::LocalHostIPv6, 128);
    const QList<QNetworkInterface> vInterfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &vInterface : vInterfaces) {
        if (!vInterface.flags().testFlag(QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry &vEntry : vInterface.addressEntries())
            if (vEntry.prefixLength() >= 0)
                vList.zrAdd(vEntry.ip(), vEntry.prefixLength());
    }
    return vList;
}

bool ZRAddressList::zrContains(const QString &aAddress) const
{
    const QHostAddress vAddress(aAddress);
    return !vAddress.isNull() && zrContains(vAddress);
}

bool ZRAddressList::zrContains(const QHostAddress &aAddress) const
{
    const QHostAddress vAddress = zrPlain(aAddress);
    for (const auto &[vNetwork, vPrefix] : FRanges)
        if (vAddress.isInSubnet(vNetwork, vPrefix))
            return true;
    return false;
}

QString ZRAddressList::zrText() const
{
    QStringList vTexts;
    for (const auto &[vNetwork, vPrefix] : FRanges)
        vTexts << vNetwork.toString() + QLatin1Char('/') + QString::number(vPrefix);
    return vTexts.join(QStringLiteral(", "));
}
