#include "platform/ZRBackupRoots.h"

#include <QDir>
#include <QStorageInfo>

#include <algorithm>

namespace ZRBackupRoots {

QString zrTargetBelow(const QString &aRoot)
{
    return QDir(aRoot).filePath(QStringLiteral("DataBackup/DB")) + QLatin1Char('/');
}

QString zrSecondDataVolume(const QList<ZRVolume> &aVolumes, const QString &aHomeRoot)
{
    static const QStringList vMountFolders{QStringLiteral("/media/"), QStringLiteral("/run/media/"),
                                           QStringLiteral("/mnt/")};
    QStringList vCandidates;
    for (const ZRVolume &vVolume : aVolumes) {
        if (!vVolume.Ready || vVolume.ReadOnly || !vVolume.Device.startsWith("/dev/") || vVolume.RootPath == aHomeRoot)
            continue;
        if (std::any_of(vMountFolders.begin(), vMountFolders.end(),
                        [&](const QString &aFolder) { return vVolume.RootPath.startsWith(aFolder); }))
            vCandidates << vVolume.RootPath;
    }
    std::sort(vCandidates.begin(), vCandidates.end());
    return vCandidates.isEmpty() ? QString() : vCandidates.first();
}

QStringList zrFixedTargets()
{
    QStringList vTargets{zrTargetBelow(QDir::homePath())};
    QList<ZRVolume> vVolumes;
    for (const QStorageInfo &vInfo : QStorageInfo::mountedVolumes())
        vVolumes.append({vInfo.rootPath(), vInfo.device(), vInfo.isReady(), vInfo.isReadOnly()});
    const QString vSecond = zrSecondDataVolume(vVolumes, QStorageInfo(QDir::homePath()).rootPath());
    if (!vSecond.isEmpty())
        vTargets << zrTargetBelow(vSecond);
    return vTargets;
}

} // namespace ZRBackupRoots
