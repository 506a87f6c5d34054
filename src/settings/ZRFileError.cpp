#include "settings/ZRFileError.h"

namespace {
QString zrFileMessage(ZRFileError::ZRAccess aAccess, const QString &aPath, const QString &aReason)
{
    const QString vText = aAccess == ZRFileError::ZRAccess::zrRead ? QStringLiteral("Cannot open file \"%1\". %2")
                                                                   : QStringLiteral("Cannot create file \"%1\". %2");
    return vText.arg(aPath, aReason);
}
} // namespace

ZRFileError::ZRFileError(ZRAccess aAccess, const QString &aPath, const QString &aReason)
    : ZRError(zrFileMessage(aAccess, aPath, aReason))
    , FPath(aPath)
{
}
