#include "integration/ZRSameBytes.h"

#include <openssl/crypto.h>

bool zrSameBytes(const QByteArray &aLeft, const QByteArray &aRight)
{
    return aLeft.size() == aRight.size() &&
           CRYPTO_memcmp(aLeft.constData(), aRight.constData(), size_t(aLeft.size())) == 0;
}
