#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

// The two frame kinds the receiver sends. Event frame: STX, raw key code (2 hex digits), one
// character, chip id (6 hex digits), anything, ETX. Learning frame: "@", 15 bytes, "#".
inline constexpr char zrSTX = '\x02';
inline constexpr char zrETX = '\x03';
inline constexpr char zrLearningStart = '@';
inline constexpr char zrLearningEnd = '#';
inline constexpr int zrLearningFrameLength = 17;
// Real event frames are far shorter; an STX without ETX this far on started no frame.
inline constexpr int zrMaxEventFrameLength = 64;

// One bell key press, as the call engine receives it.
struct ZRBellPress
{
    QString BellChip;   // six upper-case hex digits
    QString RawKey16;   // the key code as sent, status bits included
    QString BellKey16;  // the key code proper (func_ReviseBellKey16)
    QString NoPower;    // "0" or "1"
    QString LowBattery; // "0" or "1"
};
Q_DECLARE_METATYPE(ZRBellPress)

// One bell key as a learning frame describes it.
struct ZRLearningFrame
{
    QString RawKeyHex; // the raw key byte in hex without leading zeros; "FF" carries no bell
    QString BellChip;
    QString BellKey16;
    QString Receive; // "O" or "X"
    QString Display; // six characters of the receiver's display code, decoded

    bool zrCarriesBell() const { return RawKeyHex != QLatin1String("FF"); }
};

// Decodes a whole event frame (STX to ETX). Raises "error3344: unknown bell key 16" for a key
// code outside the key tables and "Invalid event frame: ..." when the frame is too short or the
// chip id is not hexadecimal.
ZRBellPress zrDecodeEventFrame(const QByteArray &aFrame);

// Decodes a whole learning frame (17 characters). Raises "!vBellData.StartsWith(@): " or
// "!vBellData.EndsWith(#): " followed by the frame, and "Length(vBellOXHex)<>2". A frame whose
// raw key reads "FF" comes back with only RawKeyHex set.
ZRLearningFrame zrDecodeLearningFrame(const QByteArray &aFrame);

// The text of one byte of the receiver's display code.
QString zrDisplayCodeText(quint8 aCode);

// A frame's bytes as characters (Latin-1), the form error messages carry.
QString zrFrameText(const QByteArray &aFrame);
// The same with control characters as <hh>, for one-line logs.
QString zrPrintableFrame(const QByteArray &aFrame);
