#pragma once

#include <QString>
#include <QStringList>

// Brings the files the station ships (pictures, sounds, the manual) into a station folder and
// keeps them current across upgrades without overwriting what the ward changed.
//
// The shipped folder lists its files with their SHA-256 in "shipped.sha256" (sha256sum's
// format); the station folder keeps the same kind of list of what it last received. A file is
// copied when the station folder lacks it, refreshed when it still is what was shipped last time
// (the user never changed it) or one of the earlier shipped versions listed in
// "shipped-earlier.sha256" (folders from before the record), and kept otherwise: then it is the
// user's own.
class ZRShippedFiles
{
public:
    // Paths relative to the station folder.
    struct ZRResult
    {
        QStringList Copied;    // the station folder lacked them
        QStringList Refreshed; // unchanged since shipped, replaced by the new version
        QStringList Kept;      // changed by the user; the new shipped version differs
    };

    static const QString cManifest;
    static const QString cEarlier;

    ZRShippedFiles(QString aShipped, QString aStation);

    // Nothing happens when the shipped folder has no manifest or is the station folder itself
    // (the build folder's own station). Raises ZRError naming the file that cannot be written.
    ZRResult zrInstall() const;

    // "hash  path" lines of aFile; paths that leave their folder are ignored.
    static QList<QPair<QString, QString>> zrReadManifest(const QString &aFile);
    static QString zrFileHash(const QString &aFile);

private:
    void zrCopy(const QString &aRelative) const;
    void zrWriteRecord(const QList<QPair<QString, QString>> &aRecord) const;

    QString FShipped;
    QString FStation;
};
