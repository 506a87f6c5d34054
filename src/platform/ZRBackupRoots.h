#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The fixed folders the hosting station backs its database up to before the configured one:
// DataBackup/DB/ in the user's home, then the same on a second mounted data volume when there is
// one (the place of the C: and D: drives of a Windows station).
namespace ZRBackupRoots {

struct ZRVolume
{
    QString RootPath;
    QByteArray Device;
    bool Ready = false;
    bool ReadOnly = false;
};

// In order, each ending in '/'.
QStringList zrFixedTargets();

// The second data volume among aVolumes: a ready, writable block device mounted below /media,
// /run/media or /mnt, other than the volume of the home folder (aHomeRoot); the first by mount
// path. Empty when there is none.
QString zrSecondDataVolume(const QList<ZRVolume> &aVolumes, const QString &aHomeRoot);

// "DataBackup/DB/" below aRoot.
QString zrTargetBelow(const QString &aRoot);

} // namespace ZRBackupRoots
