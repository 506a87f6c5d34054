#pragma once

#include <QString>

// The station folder holds data/, sound/, file/, image/ and lib/: the executable's folder
// unless --home names another. An installed station (the executable in a bin/ beside
// share/station/) uses the user's data folder instead and takes its shipped files from there.
namespace ZRStationFolder {

QString zrPath();
void zrSetPath(const QString &aPath);

// aSub below the station folder, without a trailing slash ("data", "sound", ...).
QString zrSubPath(const QString &aSub);
QString zrDataPath();

// The files an installed station ships (pictures, the manual, sounds); empty when the program
// runs from its build folder, where the build lays them into the executable's folder.
QString zrShippedPath();
// The station folder when no --home is given.
QString zrDefaultPath();

// Makes the station folder and its sub-folders, copies the shipped files it lacks, and points
// the embedded engine's lock and temporary files into it unless the environment already does.
// Raises ZRError naming the folder when it cannot be written.
void zrPrepare();

} // namespace ZRStationFolder
