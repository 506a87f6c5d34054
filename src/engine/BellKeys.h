#pragma once

#include "common/ZRStringList.h"

#include <QString>
#include <optional>

// The fixed tables that turn raw key codes into key codes, key numbers, bell types,
// pair codes and device status texts.

// Splits a raw key code into the key code proper and the two status flags ("0"/"1"); the caller
// sets both flags to "0" first. Raises "error3344: unknown bell key 16" for any other code.
QString func_ReviseBellKey16(const QString &aBellKey16, QString &aNoPower, QString &aLowBattery);

// The pair code a pair-cancel key of an unregistered bell acts on.
QString func_GetPairCode(const QString &aBellKey16);

// "LineBreak"/"NoPower" and "LowBattery", joined by a comma; empty when both flags are "0".
QString func_GetDeviceStatus(const QString &aDeviceType, const QString &aNoPower, const QString &aLowBattery);

// What a newly learned key becomes.
struct ZRLearnedKey
{
    QString BEL_TYPE;
    QString BEL_TYPESTR;
    std::optional<QString> BEL_PAIRCODE;
    std::optional<QString> BEL_SOUND;
};
ZRLearnedKey func_GetLearnedKey(const QString &aBellKey16, const QString &aBelKey);

// Which bell row of a chip carries the device status when no row of the chip does yet;
// std::nullopt: the press of an unregistered key is ignored.
struct ZRStatusKey
{
    QString Type;
    QString BellKey16;
};
std::optional<ZRStatusKey> func_GetStatusKey(const QString &aBellKey16);

// Key number to key code, in the order operators know them, duplicates ignored.
ZRStringList zrBuildKeyList();
