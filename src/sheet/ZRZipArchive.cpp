#include "sheet/ZRZipArchive.h"

#include "common/ZRException.h"
#include "sheet/ZRSheet.h"

#include <QFile>
#include <zip.h>

namespace {

QString zrLimitText()
{
    return QStringLiteral("a part of the workbook unpacks to more than %1 MiB (refused as a possible zip bomb)")
        .arg(ZRSheetLimits::zrMaxPartBytes / (1024 * 1024));
}

} // namespace

ZRZipArchive::ZRZipArchive(const QString &aFileName)
{
    int vCode = 0;
    FZip = zip_open(QFile::encodeName(aFileName).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &vCode);
    if (!FZip) {
        zip_error_t vError;
        zip_error_init_with_code(&vError, vCode);
        const QString vText = QString::fromUtf8(zip_error_strerror(&vError));
        zip_error_fini(&vError);
        throw ZRError(QStringLiteral("the file is damaged or truncated (%1)").arg(vText));
    }
}

ZRZipArchive::~ZRZipArchive()
{
    zip_discard(FZip);
}

bool ZRZipArchive::zrHas(const QString &aName) const
{
    return zip_name_locate(FZip, aName.toUtf8().constData(), 0) >= 0;
}

std::unique_ptr<ZRZipPart> ZRZipArchive::zrOpen(const QString &aName) const
{
    const QByteArray vName = aName.toUtf8();
    zip_stat_t vStat;
    zip_stat_init(&vStat);
    if (zip_stat(FZip, vName.constData(), 0, &vStat) != 0)
        throw ZRError(QStringLiteral("the workbook lacks its part %1").arg(aName));
    if ((vStat.valid & ZIP_STAT_SIZE) && qint64(vStat.size) > ZRSheetLimits::zrMaxPartBytes)
        throw ZRError(zrLimitText());
    zip_file_t *vFile = zip_fopen(FZip, vName.constData(), 0);
    if (!vFile) {
        if (zip_error_code_zip(zip_get_error(FZip)) == ZIP_ER_NOPASSWD)
            throw ZRError(QStringLiteral("the workbook is password-protected"));
        throw ZRError(
            QStringLiteral("the part %1 cannot be read (%2)").arg(aName, QString::fromUtf8(zip_strerror(FZip))));
    }
    auto vPart = std::make_unique<ZRZipPart>(vFile, (vStat.valid & ZIP_STAT_SIZE) ? qint64(vStat.size) : 0);
    vPart->open(QIODevice::ReadOnly);
    return vPart;
}

QByteArray ZRZipArchive::zrReadAll(const QString &aName) const
{
    auto vPart = zrOpen(aName);
    const QByteArray vBytes = vPart->readAll();
    vPart->zrCheck();
    return vBytes;
}

ZRZipPart::ZRZipPart(zip_file *aFile, qint64 aDeclaredSize)
    : FFile(aFile)
    , FDeclaredSize(aDeclaredSize)
{
}

ZRZipPart::~ZRZipPart()
{
    zip_fclose(FFile);
}

void ZRZipPart::zrCheck() const
{
    if (!FFailure.isEmpty())
        throw ZRError(FFailure);
}

qint64 ZRZipPart::readData(char *aData, qint64 aMaxSize)
{
    if (!FFailure.isEmpty())
        return -1;
    const zip_int64_t vRead = zip_fread(FFile, aData, zip_uint64_t(aMaxSize));
    if (vRead < 0) {
        FFailure =
            QStringLiteral("the file is damaged or truncated (%1)").arg(QString::fromUtf8(zip_file_strerror(FFile)));
        FEnded = true;
        return -1;
    }
    if (vRead == 0)
        FEnded = true;
    // The declared size can lie; count what really comes out.
    FUnpacked += vRead;
    if (FUnpacked > ZRSheetLimits::zrMaxPartBytes) {
        FFailure = zrLimitText();
        FEnded = true;
        return -1;
    }
    return vRead;
}
