#include "common/ZRShippedFiles.h"

#include "common/ZRException.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

const QString ZRShippedFiles::cManifest = QStringLiteral("shipped.sha256");
const QString ZRShippedFiles::cEarlier = QStringLiteral("shipped-earlier.sha256");

namespace {
bool zrSafeRelative(const QString &aPath)
{
    const QString vClean = QDir::cleanPath(aPath);
    return !vClean.isEmpty() && QDir::isRelativePath(vClean) && vClean != QLatin1String("..") &&
           !vClean.startsWith(QLatin1String("../")) && vClean == aPath;
}

QString zrNative(const QString &aPath)
{
    return QDir::toNativeSeparators(aPath);
}
} // namespace

ZRShippedFiles::ZRShippedFiles(QString aShipped, QString aStation)
    : FShipped(std::move(aShipped))
    , FStation(std::move(aStation))
{
}

QList<QPair<QString, QString>> ZRShippedFiles::zrReadManifest(const QString &aFile)
{
    QList<QPair<QString, QString>> vEntries;
    QFile vFile(aFile);
    if (!vFile.open(QIODevice::ReadOnly | QIODevice::Text))
        return vEntries;
    while (!vFile.atEnd()) {
        const QString vLine = QString::fromUtf8(vFile.readLine()).trimmed();
        const qsizetype vGap = vLine.indexOf(QLatin1String("  "));
        if (vGap != 64)
            continue;
        const QString vPath = vLine.mid(vGap + 2);
        if (zrSafeRelative(vPath))
            vEntries.append({vLine.left(vGap).toLower(), vPath});
    }
    return vEntries;
}

QString ZRShippedFiles::zrFileHash(const QString &aFile)
{
    QFile vFile(aFile);
    if (!vFile.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash vHash(QCryptographicHash::Sha256);
    vHash.addData(&vFile);
    return QString::fromLatin1(vHash.result().toHex());
}

ZRShippedFiles::ZRResult ZRShippedFiles::zrInstall() const
{
    ZRResult vResult;
    const QString vManifest = QDir(FShipped).filePath(cManifest);
    if (FShipped.isEmpty() || !QFileInfo::exists(vManifest))
        return vResult;
    const QString vFrom = QFileInfo(FShipped).canonicalFilePath();
    const QString vTo = QFileInfo(FStation).canonicalFilePath();
    if (vFrom.isEmpty() || vTo.isEmpty() || vFrom == vTo)
        return vResult;

    QHash<QString, QString> vLast;
    for (const auto &[vHash, vPath] : zrReadManifest(QDir(FStation).filePath(cManifest)))
        vLast.insert(vPath, vHash);
    QSet<QPair<QString, QString>> vEarlier;
    for (const auto &vEntry : zrReadManifest(QDir(FShipped).filePath(cEarlier)))
        vEarlier.insert(vEntry);

    QList<QPair<QString, QString>> vRecord;
    bool vChanged = false;
    for (const auto &[vNew, vPath] : zrReadManifest(vManifest)) {
        const QString vTarget = QDir(FStation).filePath(vPath);
        const QString vHave = QFileInfo(vTarget).isFile() ? zrFileHash(vTarget) : QString();
        if (vHave.isEmpty()) {
            zrCopy(vPath);
            vResult.Copied.append(vPath);
        } else if (vHave != vNew && (vHave == vLast.value(vPath) || vEarlier.contains({vHave, vPath}))) {
            zrCopy(vPath);
            vResult.Refreshed.append(vPath);
        } else if (vHave != vNew && vLast.value(vPath) != vNew) {
            // Said once per new version: from now on the record names the version it was kept from.
            vResult.Kept.append(vPath);
        }
        vChanged = vChanged || vLast.value(vPath) != vNew;
        vRecord.append({vNew, vPath});
    }
    if (vChanged || vRecord.size() != vLast.size())
        zrWriteRecord(vRecord);
    return vResult;
}

void ZRShippedFiles::zrCopy(const QString &aRelative) const
{
    const QString vSource = QDir(FShipped).filePath(aRelative);
    const QString vTarget = QDir(FStation).filePath(aRelative);
    QFile vIn(vSource);
    const bool vFolder = QDir().mkpath(QFileInfo(vTarget).absolutePath());
    QSaveFile vOut(vTarget);
    if (!vFolder || !vIn.open(QIODevice::ReadOnly) || !vOut.open(QIODevice::WriteOnly) ||
        vOut.write(vIn.readAll()) != vIn.size() || !vOut.commit())
        throw ZRError(
            QStringLiteral("Cannot copy %1 into the station folder %2.").arg(zrNative(vSource), zrNative(FStation)));
}

void ZRShippedFiles::zrWriteRecord(const QList<QPair<QString, QString>> &aRecord) const
{
    QSaveFile vOut(QDir(FStation).filePath(cManifest));
    QByteArray vText;
    for (const auto &[vHash, vPath] : aRecord)
        vText += vHash.toLatin1() + "  " + vPath.toUtf8() + '\n';
    if (!vOut.open(QIODevice::WriteOnly) || vOut.write(vText) != vText.size() || !vOut.commit())
        throw ZRError(QStringLiteral("Cannot write %1 in the station folder.").arg(zrNative(vOut.fileName())));
}
