#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class ZRConnection;

// The remind call of an overdue call: when the call's bell has its transmit flag BEL_SEND set
// to "O", the bell's transmit command goes to the receiver: STX, key code, " ", chip, ETX (the
// frame form of the manager registration).
class ZRRemindTransmit
{
public:
    // Writes bytes to the receiver port; false when no port is open.
    using ZRWriter = std::function<bool(const QByteArray &)>;

    explicit ZRRemindTransmit(ZRConnection &aConnection);

    // Without a writer nothing is sent.
    void zrSetWriter(ZRWriter aWriter) { FWriter = std::move(aWriter); }

    static QByteArray zrTransmitFrame(const QString &aBellChip, const QString &aBellKey16);

    // True when the command was written.
    bool routine_RemindCall(qint64 aCAL_ZRID);

private:
    ZRConnection &FConnection;
    ZRWriter FWriter;
};
