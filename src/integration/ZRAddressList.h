#pragma once

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

// Addresses and ranges a peer's address is checked against: "192.168.10.7", "10.1.0.0/16",
// "::1", "fd00::/8", separated by commas or blanks. An IPv4 peer seen through an IPv6 socket
// ("::ffff:10.1.2.3") counts as its IPv4 address. An empty list contains nothing.
class ZRAddressList
{
public:
    // Raises ZRException naming the first entry that is neither an address nor a range.
    static ZRAddressList zrParse(const QString &aText);
    // The loopback ranges and the subnets of this machine's network interfaces.
    static ZRAddressList zrLocalSubnets();

    bool zrContains(const QString &aAddress) const;
    bool zrContains(const QHostAddress &aAddress) const;
    // The ranges in "address/prefix" form, comma separated.
    QString zrText() const;

private:
    void zrAdd(const QHostAddress &aAddress, int aPrefix);

    QList<QPair<QHostAddress, int>> FRanges;
};
