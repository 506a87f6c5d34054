#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>

struct zip;
struct zip_file;

// A zip archive opened for reading its parts; every part is unpacked under the size limit of
// ZRSheetLimits, so a zip bomb is refused instead of filling memory.
class ZRZipArchive
{
public:
    explicit ZRZipArchive(const QString &aFileName);
    ~ZRZipArchive();
    ZRZipArchive(const ZRZipArchive &) = delete;
    ZRZipArchive &operator=(const ZRZipArchive &) = delete;

    bool zrHas(const QString &aName) const;
    QByteArray zrReadAll(const QString &aName) const;
    // A sequential device over one part; its errors come back through zrCheck.
    std::unique_ptr<class ZRZipPart> zrOpen(const QString &aName) const;

private:
    zip *FZip = nullptr;
};

class ZRZipPart : public QIODevice
{
public:
    ZRZipPart(zip_file *aFile, qint64 aDeclaredSize);
    ~ZRZipPart() override;

    bool isSequential() const override { return true; }
    // A sequential device with an empty buffer would look finished before its first read.
    bool atEnd() const override { return FEnded && QIODevice::bytesAvailable() == 0; }
    qint64 bytesAvailable() const override { return QIODevice::bytesAvailable() + (FEnded ? 0 : 1); }
    qint64 zrUnpacked() const { return FUnpacked; }
    qint64 zrDeclaredSize() const { return FDeclaredSize; }
    // Raises the part's read error or the size-limit refusal, if one happened.
    void zrCheck() const;

protected:
    qint64 readData(char *aData, qint64 aMaxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    zip_file *FFile;
    qint64 FDeclaredSize;
    qint64 FUnpacked = 0;
    bool FEnded = false;
    QString FFailure;
};
