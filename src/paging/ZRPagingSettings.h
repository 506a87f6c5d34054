#pragma once

#include <QList>
#include <QMap>
#include <QString>

// One rung of the ladder: this many seconds after the call opened, page this address.
struct ZRPagingStep
{
    int FSeconds = 0;
    QString FAddress;
    bool operator==(const ZRPagingStep &) const = default;
};

// The paging line's settings. The zrParse... functions raise ZRException with a text naming
// the setting and the value when the value cannot be used.
struct ZRPagingSettings
{
    QString FPortName; // empty: paging off
    int FBaudRate = 9600;
    bool FSevenBit = false; // "7E1"; else "8N1"
    bool FControlStation = false;
    char FStationAddress = '1';
    char FSystemAddress = '2';
    QList<ZRPagingStep> FEscalation;
    QMap<QString, QList<ZRPagingStep>> FSectionEscalation; // by section name
    int FTextLength = 40;

    const QList<ZRPagingStep> &zrLadderFor(const QString &aSection) const;

    // From the entries of INSTALLATION.ini's section (identifiers without case); keys that are
    // missing keep their defaults, other keys are left alone. Raises on the first bad value.
    static ZRPagingSettings zrFromValues(const QList<std::pair<QString, QString>> &aValues);

    // Steps sorted by time; two steps at the same second are refused.
    static QList<ZRPagingStep> zrParseEscalation(const QString &aSetting, const QString &aValue);
    static bool zrParseFraming(const QString &aValue);
    static char zrParseAddress(const QString &aSetting, const QString &aValue);
    static int zrParseNumber(const QString &aSetting, const QString &aValue, int aMin, int aMax);
    static bool zrParseSwitch(const QString &aSetting, const QString &aValue);
};
