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

bool ZRMainFormSettings::zrApply(QString &aField, const QString &aValue, const QString &aIdent)
{
    const QString vValue = aValue.trimmed();
    if (vValue == aField)
        return false;
    aField = vValue;
    ZRINI::zrSetString(cEtc, aIdent, cConfig, aField);
    return true;
}

void ZRMainFormSettings::SetzrLanguage(const QString &aValue)
{
    if (zrApply(FS_Language, aValue, cLanguage))
        emit zrLanguageChanged(FS_Language);
}

void ZRMainFormSettings::SetzrConfirmPassword(const QString &aValue)
{
    zrApply(FS_ConfirmPassword, aValue, cConfirmPassword);
}

void ZRMainFormSettings::zrResetLanguage()
{
    SetzrLanguage(QStringLiteral("English"));
    if (!ZRINI::zrValueExists(cEtc, cLanguage, cConfig))
        ZRINI::zrSetString(cEtc, cLanguage, cConfig, FS_Language);
}
