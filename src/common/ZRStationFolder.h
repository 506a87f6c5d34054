#pragma once

#include <QString>

// The station folder holds data/, sound/, file/, image/ and lib/: the executable's folder
// unless --home names another.
namespace ZRStationFolder {

QString zrPath();
void zrSetPath(const QString &aPath);

// aSub below the station folder, without a trailing slash ("data", "sound", ...).
QString zrSubPath(const QString &aSub);
QString zrDataPath();

} // namespace ZRStationFolder
