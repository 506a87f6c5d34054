#pragma once

#include "settings/ZRIniDocument.h"

#include <QString>
#include <memory>

// A settings file data/<name>.ini below the station folder, held in memory.
// The class-level operations each load the file, do one read or one write and let go of it;
// every write rewrites the whole file through a temporary file renamed over the old one, so
// that a crash or a full disk never leaves half a file. A missing file reads as empty; a file
// that cannot be read or written raises ZRFileError with its path. Reads never write.
class ZRINI
{
public:
    // A larger file is refused with ZRFileError, for reading and writing alike.
    static constexpr qint64 cMaxFileBytes = 1024 * 1024;

    // Loads data/<aIniFileName>.ini (the name without folder and extension).
    explicit ZRINI(const QString &aIniFileName);
    // Saves pending changes; a failure here is only logged, call zrUpdateFile() to see it.
    ~ZRINI();
    ZRINI(const ZRINI &) = delete;
    ZRINI &operator=(const ZRINI &) = delete;

    const ZRIniDocument &zrDocument() const { return FDocument; }
    void zrSetCaseSensitiveIdents(bool aSensitive) { FDocument.zrSetCaseSensitiveIdents(aSensitive); }

    QString zrReadString(const QString &aSection, const QString &aIdent, const QString &aDefault) const;
    bool zrValueExists(const QString &aSection, const QString &aIdent) const;
    void zrWriteString(const QString &aSection, const QString &aIdent, const QString &aValue);
    // Writes the file when something changed since it was loaded or last saved.
    void zrUpdateFile();

    static void zrSetString(const QString &aSection, const QString &aIdent, const QString &aIniFileName,
                            const QString &aValue);
    static QString zrGetString(const QString &aSection, const QString &aIdent, const QString &aIniFileName,
                               const QString &aDefault);
    static bool zrValueExists(const QString &aSection, const QString &aIdent, const QString &aIniFileName);
    static void zrSetInteger(const QString &aSection, const QString &aIdent, const QString &aIniFileName,
                             qint32 aValue);
    static qint32 zrGetInteger(const QString &aSection, const QString &aIdent, const QString &aIniFileName,
                               qint32 aDefault);
    static void zrSetFloat(const QString &aSection, const QString &aIdent, const QString &aIniFileName, double aValue);
    static double zrGetFloat(const QString &aSection, const QString &aIdent, const QString &aIniFileName,
                             double aDefault);
    static void zrSetBoolean(const QString &aSection, const QString &aIdent, const QString &aIniFileName, bool aValue);
    static bool zrGetBoolean(const QString &aSection, const QString &aIdent, const QString &aIniFileName,
                             bool aDefault);

    // data/CONFIG.ini and data/LANGUAGE.ini, saved when released; the keys of LANGUAGE.ini are
    // the texts themselves, so they keep their case.
    static std::unique_ptr<ZRINI> zrConfigIni();
    static std::unique_ptr<ZRINI> zrLanguageIni();

    // The value forms of the files: whole numbers in decimal, floats with "." whatever the
    // locale and with the fewest digits that read back exactly, booleans as "1"/"0".
    static QString zrIntegerText(qint32 aValue);
    static std::optional<qint32> zrIntegerValue(const QString &aText);
    static QString zrFloatText(double aValue);
    static std::optional<double> zrFloatValue(const QString &aText);

    // Runs after the temporary file is written and before it replaces the file (tests).
    using ZRBeforeReplace = void (*)(const QString &aPath);
    static void zrSetBeforeReplace(ZRBeforeReplace aHook);

private:
    static QString zrPath(const QString &aIniFileName);
    static void zrWriteEntry(const QString &aSection, const QString &aIdent, const QString &aIniFileName,
                             const QString &aText);

    QString FPath;
    ZRIniDocument FDocument;
    bool FModified = false;
};
