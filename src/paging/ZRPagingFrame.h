#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The characters and blocks of the paging line: ISO 1745 basic mode as the paging interface
// uses it. A data block is SOH, a one-character header, STX, records separated by RS (each an
// identifier, US and its data; no RS after the last), ETX and the block check character: the
// XOR of every character after SOH up to and including ETX, so the block's parity is even.
namespace ZRPagingFrame {
constexpr char SOH = 0x01;
constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char EOT = 0x04;
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
constexpr char RS = 0x1E;
constexpr char US = 0x1F;

// Header of a block that carries a call (a page).
constexpr char HeaderCall = '1';

// Record identifiers of a call block.
constexpr char RecordCallAddress = '1';
constexpr char RecordDisplayMessage = '2';
constexpr char RecordBeepCoding = '3';
constexpr char RecordCallType = '4';
constexpr char RecordTransmissions = '5';
constexpr char RecordPriority = '6';

// The sequences that open an exchange, both "<address> ENQ" with a one-digit address. The
// control station polls a station, always after an EOT; the polled station (or the control
// station itself when it has a block) then selects the station it sends to, which answers ACK
// when it is ready.
QByteArray zrPoll(char aAddress);
QByteArray zrSelect(char aAddress);

struct ZRRecord
{
    char FIdent = 0;
    QByteArray FData;
    bool operator==(const ZRRecord &) const = default;
};

char zrBcc(const QByteArray &aAfterSoh);

// Raises ZRException when a record's data holds a control character or an identifier is not
// a printable character: such a block would break the framing.
QByteArray zrBlock(char aHeader, const QList<ZRRecord> &aRecords);

// The text a pager shows: control characters become spaces, characters beyond the line's
// code (7 bits, or Latin-1 with 8 data bits) become '?', cut to aLength characters.
QByteArray zrDisplayText(const QString &aText, int aLength, bool aSevenBit);

// A call block: address, display text and priority; the call type and the number of
// transmissions are left to the paging system's defaults.
QByteArray zrCallBlock(const QString &aAddress, const QString &aText, int aPriority, int aTextLength, bool aSevenBit);

struct ZRBlock
{
    char FHeader = 0;
    QList<ZRRecord> FRecords;
};

// Splits a whole block (SOH ... ETX BCC); false when the framing or the BCC is wrong.
bool zrParseBlock(const QByteArray &aBlock, ZRBlock *aOut);
} // namespace ZRPagingFrame
