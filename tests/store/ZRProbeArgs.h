#pragma once

#include "store/ZRConnectionParams.h"

#include <QStringList>

// The helper processes of the store tests take SERVER PORT DATABASE PASSWORD first.
inline ZRConnectionParams zrProbeParams(const QStringList &aArgs)
{
    ZRConnectionParams vParams;
    vParams.Server = aArgs.value(1);
    vParams.Port = aArgs.value(2).toInt();
    vParams.Database = aArgs.value(3);
    vParams.Password = aArgs.value(4);
    return vParams;
}
