#include "settings/ZRMainFormSettings.h"

#include "settings/ZRINI.h"

namespace {
const QString cEtc = QStringLiteral("Etc");
const QString cConfig = QStringLiteral("CONFIG");
const QString cLanguage = QStringLiteral("Language");
const QString cConfirmPassword = QStringLiteral("ConfirmPassword");
} // namespace

ZRMainFormSettings::ZRMainFormSettings(QObject *aParent)
    : QObject(aParent)
    , FS_Language(ZRINI::zrGetString(cEtc, cLanguage, cConfig, QStringLiteral("English")))
    , FS_ConfirmPassword(ZRINI::zrGetString(cEtc, cConfirmPassword, cConfig, QStringLiteral("1")))
{
}

void ZRMainFormSettings::SetzrLanguage(const QString &aValue)
{
    const QString vValue = aValue.trimmed();
    if (vValue == FS_Language)
        return;
    FS_Language = vValue;
    ZRINI::zrSetString(cEtc, cLanguage, cConfig, FS_Language);
    emit zrLanguageChanged(FS_Language);
}

void ZRMainFormSettings::SetzrConfirmPassword(const QString &aValue)
{
    const QString vValue = aValue.trimmed();
    if (vValue == FS_ConfirmPassword)
        return;
    FS_ConfirmPassword = vValue;
    ZRINI::zrSetString(cEtc, cConfirmPassword, cConfig, FS_ConfirmPassword);
}

void ZRMainFormSettings::zrResetLanguage()
{
    SetzrLanguage(QStringLiteral("English"));
    if (!ZRINI::zrValueExists(cEtc, cLanguage, cConfig))
        ZRINI::zrSetString(cEtc, cLanguage, cConfig, FS_Language);
}
