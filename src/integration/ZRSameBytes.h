#pragma once

#include <QByteArray>

// True when both hold the same bytes. The time taken depends on the lengths only, never on
// where the bytes differ (OpenSSL's CRYPTO_memcmp): for keys, hashes and signatures a peer
// sends. The one such comparison of the station.
bool zrSameBytes(const QByteArray &aLeft, const QByteArray &aRight);
