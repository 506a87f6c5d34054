#include "store/ZRRowImage.h"

#include "common/ZRTimeText.h"
#include "store/ZRSchema.h"

#include <QCryptographicHash>
#include <QDateTime>

namespace ZRRowImage {

QJsonValue zrValue(const ZRField &aField, const QVariant &aValue, ZRBlobs aBlobs)
{
    switch (aField.Kind) {
    case ZRFieldKind::fkInteger:
        return aValue.isNull() ? QJsonValue() : QJsonValue(aValue.toLongLong());
    case ZRFieldKind::fkFloat:
        return aValue.isNull() ? QJsonValue() : QJsonValue(aValue.toDouble());
    case ZRFieldKind::fkBoolean:
        return aValue.toBool();
    case ZRFieldKind::fkDateTime:
        return aValue.isNull() ? QString() : ZRTimeText::zrFromDateTime(aValue.toDateTime());
    case ZRFieldKind::fkDate:
        return aValue.isNull() ? QString() : ZRTimeText::zrFromDateTime(QDateTime(aValue.toDate(), QTime(0, 0)));
    case ZRFieldKind::fkTime:
        return aValue.isNull() ? QString()
                               : ZRTimeText::zrFromDateTime(QDateTime(QDate(1899, 12, 30), aValue.toTime()));
    case ZRFieldKind::fkBlob: {
        const QByteArray vBytes = aValue.toByteArray();
        if (aBlobs == ZRBlobs::zrContents || vBytes.isEmpty())
            return QString::fromLatin1(vBytes.toBase64());
        return QStringLiteral("[blob %1 bytes sha256:%2]")
            .arg(vBytes.size())
            .arg(QString::fromLatin1(QCryptographicHash::hash(vBytes, QCryptographicHash::Sha256).toHex()));
    }
    case ZRFieldKind::fkMemo:
        return QString::fromLatin1(aValue.toString().toUtf8().toBase64());
    case ZRFieldKind::fkText:
        break;
    }
    return aValue.toString();
}

QJsonObject zrImage(const QList<ZRField> &aFields, const ZRRecord &aRecord, ZRBlobs aBlobs)
{
    QJsonObject vImage;
    for (int i = 0; i < aFields.size(); ++i) {
        if (!ZRSchema::zrIsDerivedColumn(aFields.at(i).Name))
            vImage.insert(aFields.at(i).Name, zrValue(aFields.at(i), aRecord.at(i), aBlobs));
    }
    return vImage;
}

QJsonObject zrImage(const QList<ZRField> &aFields, const ZRRecord &aRecord, const QStringList &aOnly, ZRBlobs aBlobs)
{
    QJsonObject vImage;
    for (int i = 0; i < aFields.size(); ++i) {
        if (aOnly.contains(aFields.at(i).Name) && !ZRSchema::zrIsDerivedColumn(aFields.at(i).Name))
            vImage.insert(aFields.at(i).Name, zrValue(aFields.at(i), aRecord.at(i), aBlobs));
    }
    return vImage;
}

} // namespace ZRRowImage
