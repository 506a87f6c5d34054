#pragma once

#include "store/ZRField.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

// The audit's picture of a record: numbers as JSON numbers (null when NULL), Booleans as true or
// false, dates and times as "yy-mm-dd hh:mm:ss", blobs as the Base64 text of their bytes, every
// other value as its text.
namespace ZRRowImage {

// What a binary blob becomes: its bytes, or for the audit log only its size and SHA-256
// ("[blob 1234 bytes sha256:...]"), so that a saved map picture does not fill the log.
enum class ZRBlobs { zrContents, zrSummary };

QJsonValue zrValue(const ZRField &aField, const QVariant &aValue, ZRBlobs aBlobs = ZRBlobs::zrContents);
QJsonObject zrImage(const QList<ZRField> &aFields, const ZRRecord &aRecord, ZRBlobs aBlobs = ZRBlobs::zrContents);
// Only the named fields (others are left out).
QJsonObject zrImage(const QList<ZRField> &aFields, const ZRRecord &aRecord, const QStringList &aOnly,
                    ZRBlobs aBlobs = ZRBlobs::zrContents);

} // namespace ZRRowImage
