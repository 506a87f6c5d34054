#include "settings/ZRINI.h"

#include "common/ZRStationFolder.h"
#include "common/ZRTextLog.h"
#include "settings/ZRFileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <atomic>
#include <cmath>

namespace {
std::atomic<ZRINI::ZRBeforeReplace> gBeforeReplace{nullptr};

ZRIniDocument zrLoad(const QString &aPath)
{
    QFile vFile(aPath);
    if (!vFile.exists())
        return ZRIniDocument();
    if (!vFile.open(QIODevice::ReadOnly))
        throw ZRFileError(ZRFileError::ZRAccess::zrRead, aPath, vFile.errorString());
    const QByteArray vText = vFile.read(ZRINI::cMaxFileBytes + 1);
    if (vFile.error() != QFileDevice::NoError)
        throw ZRFileError(ZRFileError::ZRAccess::zrRead, aPath, vFile.errorString());
    // Every setting loads its file anew: a huge file would hold the start for minutes.
    if (vText.size() > ZRINI::cMaxFileBytes)
        throw ZRFileError(ZRFileError::ZRAccess::zrRead, aPath,
                          QStringLiteral("The file is larger than %1 KiB; a settings file is never that large.")
                              .arg(ZRINI::cMaxFileBytes / 1024));
    return ZRIniDocument::zrParse(vText);
}

void zrSave(const QString &aPath, const ZRIniDocument &aDocument)
{
    // QSaveFile writes beside the file and renames over it; it keeps the file's permissions.
    QSaveFile vFile(aPath);
    if (!vFile.open(QIODevice::WriteOnly))
        throw ZRFileError(ZRFileError::ZRAccess::zrWrite, aPath, vFile.errorString());
    const QByteArray vText = aDocument.zrText();
    if (vFile.write(vText) != vText.size() || !vFile.flush())
        throw ZRFileError(ZRFileError::ZRAccess::zrWrite, aPath, vFile.errorString());
    if (const ZRINI::ZRBeforeReplace vHook = gBeforeReplace.load())
        vHook(aPath);
    if (!vFile.commit())
        throw ZRFileError(ZRFileError::ZRAccess::zrWrite, aPath, vFile.errorString());
}

QLocale zrNumberLocale()
{
    QLocale vLocale = QLocale::c();
    vLocale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return vLocale;
}
} // namespace

ZRINI::ZRINI(const QString &aIniFileName)
    : FPath(zrPath(aIniFileName))
    , FDocument(zrLoad(FPath))
{
}

ZRINI::~ZRINI()
{
    try {
        zrUpdateFile();
    } catch (const ZRError &vError) {
        AppendTextLog(QStringLiteral("LOG"), vError.message());
    }
}

QString ZRINI::zrPath(const QString &aIniFileName)
{
    return QDir(ZRStationFolder::zrDataPath()).filePath(aIniFileName + QStringLiteral(".ini"));
}

QString ZRINI::zrReadString(const QString &aSection, const QString &aIdent, const QString &aDefault) const
{
    return FDocument.zrValue(aSection, aIdent).value_or(aDefault);
}

bool ZRINI::zrValueExists(const QString &aSection, const QString &aIdent) const
{
    return FDocument.zrValue(aSection, aIdent).has_value();
}

void ZRINI::zrWriteString(const QString &aSection, const QString &aIdent, const QString &aValue)
{
    FDocument.zrSetValue(aSection, aIdent, aValue);
    FModified = true;
}

void ZRINI::zrUpdateFile()
{
    if (!FModified)
        return;
    FModified = false;
    zrSave(FPath, FDocument);
}

void ZRINI::zrSetString(const QString &aSection, const QString &aIdent, const QString &aIniFileName,
                        const QString &aValue)
{
    QDir().mkpath(ZRStationFolder::zrDataPath());
    zrWriteEntry(aSection, aIdent, aIniFileName, aValue);
}

void ZRINI::zrWriteEntry(const QString &aSection, const QString &aIdent, const QString &aIniFileName,
                         const QString &aText)
{
    ZRINI vIni(aIniFileName);
    vIni.zrWriteString(aSection, aIdent, aText);
    vIni.zrUpdateFile();
}

QString ZRINI::zrGetString(const QString &aSection, const QString &aIdent, const QString &aIniFileName,
                           const QString &aDefault)
{
    return ZRINI(aIniFileName).zrReadString(aSection, aIdent, aDefault);
}

bool ZRINI::zrValueExists(const QString &aSection, const QString &aIdent, const QString &aIniFileName)
{
    return ZRINI(aIniFileName).zrValueExists(aSection, aIdent);
}

void ZRINI::zrSetInteger(const QString &aSection, const QString &aIdent, const QString &aIniFileName, qint32 aValue)
{
    zrWriteEntry(aSection, aIdent, aIniFileName, zrIntegerText(aValue));
}

qint32 ZRINI::zrGetInteger(const QString &aSection, const QString &aIdent, const QString &aIniFileName, qint32 aDefault)
{
    return zrIntegerValue(zrGetString(aSection, aIdent, aIniFileName, QString())).value_or(aDefault);
}

void ZRINI::zrSetFloat(const QString &aSection, const QString &aIdent, const QString &aIniFileName, double aValue)
{
    zrWriteEntry(aSection, aIdent, aIniFileName, zrFloatText(aValue));
}

double ZRINI::zrGetFloat(const QString &aSection, const QString &aIdent, const QString &aIniFileName, double aDefault)
{
    return zrFloatValue(zrGetString(aSection, aIdent, aIniFileName, QString())).value_or(aDefault);
}

void ZRINI::zrSetBoolean(const QString &aSection, const QString &aIdent, const QString &aIniFileName, bool aValue)
{
    zrWriteEntry(aSection, aIdent, aIniFileName, aValue ? QStringLiteral("1") : QStringLiteral("0"));
}

bool ZRINI::zrGetBoolean(const QString &aSection, const QString &aIdent, const QString &aIniFileName, bool aDefault)
{
    return zrGetInteger(aSection, aIdent, aIniFileName, aDefault ? 1 : 0) != 0;
}

std::unique_ptr<ZRINI> ZRINI::zrConfigIni()
{
    return std::make_unique<ZRINI>(QStringLiteral("CONFIG"));
}

std::unique_ptr<ZRINI> ZRINI::zrLanguageIni()
{
    auto vIni = std::make_unique<ZRINI>(QStringLiteral("LANGUAGE"));
    vIni->zrSetCaseSensitiveIdents(true);
    return vIni;
}

QString ZRINI::zrIntegerText(qint32 aValue)
{
    return QString::number(aValue);
}

std::optional<qint32> ZRINI::zrIntegerValue(const QString &aText)
{
    bool vOk = false;
    const qint32 vValue = zrNumberLocale().toInt(aText.trimmed(), &vOk);
    return vOk ? std::optional<qint32>(vValue) : std::nullopt;
}

QString ZRINI::zrFloatText(double aValue)
{
    return zrNumberLocale().toString(aValue, 'g', QLocale::FloatingPointShortest);
}

std::optional<double> ZRINI::zrFloatValue(const QString &aText)
{
    bool vOk = false;
    const double vValue = zrNumberLocale().toDouble(aText.trimmed(), &vOk);
    return vOk && std::isfinite(vValue) ? std::optional<double>(vValue) : std::nullopt;
}

void ZRINI::zrSetBeforeReplace(ZRBeforeReplace aHook)
{
    gBeforeReplace.store(aHook);
}
