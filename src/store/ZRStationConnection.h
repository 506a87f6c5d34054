#pragma once

#include "store/ZRConnectionParams.h"

class ZRInstallationSettings;

// The station's own database connection: the user, password and port of the installation,
// the server of DataBaseServerIP (empty: the embedded engine) and the database of DataBasePath
// (empty: this station's data/QUOR_ZAV.FDB).
ZRConnectionParams zrStationConnectionParams(const ZRInstallationSettings &aInstallation, const QString &aServerIP);
