#pragma once

#include "store/ZRField.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

// The audit's picture of a record: numbers as JSON numbers (null when NULL), Booleans as true or
// false, dates and times as "yy-mm-dd hh:mm:ss", blobs as the Base64 text of their bytes, every
// other value as its text.
namespace ZRRowImage {

QJsonValue zrValue(const ZRField &aField, const QVariant &aValue);
QJsonObject zrImage(const QList<ZRField> &aFields, const ZRRecord &aRecord);
// Only the named fields (others are left out).
QJsonObject zrImage(const QList<ZRField> &aFields, const ZRRecord &aRecord, const QStringList &aOnly);

} // namespace ZRRowImage
