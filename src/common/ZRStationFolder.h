#pragma once

#include <QString>

// The station folder holds data/, sound/, file/, image/ and lib/: the executable's folder
// unless --home names another. An installed station (the executable in a bin/ beside
// share/station/) uses the user's data folder instead. Every station folder, however chosen,
// receives the shipped files.
namespace ZRStationFolder {

QString zrPath();
void zrSetPath(const QString &aPath);

// aSub below the station folder, without a trailing slash ("data", "sound", ...).
QString zrSubPath(const QString &aSub);
QString zrDataPath();

// The folder of the shipped files (pictures, the manual, sounds) and their manifest: share/station
// of an installed station, else the executable's folder where the build lays them; empty when
// neither has them.
QString zrShippedPath();
// The station folder when no --home is given.
QString zrDefaultPath();

// Makes the station folder and its sub-folders, brings the shipped files up to date
// (ZRShippedFiles: a file the user changed is kept), and points
// the embedded engine's lock and temporary files into it unless the environment already does.
// Raises ZRError naming the folder when it cannot be written.
void zrPrepare();

} // namespace ZRStationFolder
