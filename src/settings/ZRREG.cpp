#include "settings/ZRREG.h"

#include "platform/ZRUserStore.h"

const QString ZRREG::cVDNRegPath = QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\VDN");

void ZRREG::zrSetString(const QString &aKey, const QString &aValue, const QString &aRegPath)
{
    if (ZRUserStore::zrCreateKey(aRegPath))
        ZRUserStore::zrWriteString(aRegPath, aKey, aValue);
}

QString ZRREG::zrGetString(const QString &aKey, const QString &aDefault, const QString &aRegPath)
{
    if (ZRUserStore::zrKeyExists(aRegPath)) {
        const QString vText = ZRUserStore::zrReadString(aRegPath, aKey);
        if (vText.trimmed().isEmpty() && !aDefault.isEmpty()) {
            ZRUserStore::zrWriteString(aRegPath, aKey, aDefault);
            return aDefault;
        }
        return vText;
    }
    if (ZRUserStore::zrCreateKey(aRegPath))
        ZRUserStore::zrWriteString(aRegPath, aKey, aDefault);
    return aDefault;
}
