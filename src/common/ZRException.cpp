#include "common/ZRException.h"

#include <utility>

ZRError::ZRError(QString aMessage)
    : FMessage(std::move(aMessage))
    , FUtf8(FMessage.toUtf8())
{
}

const char *ZRError::what() const noexcept
{
    return FUtf8.constData();
}

QString ZRException::zrFormatMessage(const QString &aPrefix, const QString &aDetail)
{
    return aDetail.isEmpty() ? aPrefix : aPrefix + QLatin1Char('\r') + aDetail;
}

ZRException::ZRException(const QString &aDetail)
    : ZRError(zrFormatMessage(QStringLiteral("ZRException"), aDetail))
    , FDetail(aDetail)
{
}

VDNException::VDNException(const QString &aDetail)
    : ZRError(ZRException::zrFormatMessage(QStringLiteral("VDNException"), aDetail))
    , FDetail(aDetail)
{
}
