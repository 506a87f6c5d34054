#include "store/ZRStatement.h"

#include "common/ZRException.h"
#include "store/ZRFirebird.h"

#include <QDateTime>

#include <cstring>
#include <vector>

using namespace Firebird;

namespace {

constexpr unsigned zrCharSetOctets = 1;
constexpr unsigned zrCharSetUtf8 = 4;
constexpr unsigned zrBlobChunk = 32 * 1024;
// The longest VARCHAR value of a message.
constexpr qsizetype zrMaxVarying = 32765;

ZRFieldKind zrKindOf(unsigned aType, int aScale, int aSubType)
{
    switch (aType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return aScale < 0 ? ZRFieldKind::fkFloat : ZRFieldKind::fkInteger;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ZRFieldKind::fkFloat;
    case SQL_BOOLEAN:
        return ZRFieldKind::fkBoolean;
    case SQL_TIMESTAMP:
        return ZRFieldKind::fkDateTime;
    case SQL_TYPE_DATE:
        return ZRFieldKind::fkDate;
    case SQL_TYPE_TIME:
        return ZRFieldKind::fkTime;
    case SQL_BLOB:
        return aSubType == 1 ? ZRFieldKind::fkMemo : ZRFieldKind::fkBlob;
    default:
        return ZRFieldKind::fkText;
    }
}

QByteArray zrReadBlob(IAttachment *aAttachment, ITransaction *aTransaction, ISC_QUAD aId)
{
    return ZRFirebird::zrCall([&](ThrowStatusWrapper *aStatus) {
        ZRFirebird::ZRFbRef<IBlob> vBlob(aAttachment->openBlob(aStatus, aTransaction, &aId, 0, nullptr));
        QByteArray vBytes;
        std::vector<char> vBuffer(zrBlobChunk);
        for (;;) {
            unsigned vRead = 0;
            const int vResult =
                vBlob->getSegment(aStatus, static_cast<unsigned>(vBuffer.size()), vBuffer.data(), &vRead);
            if (vResult == IStatus::RESULT_NO_DATA)
                break;
            vBytes.append(vBuffer.data(), vRead);
        }
        vBlob.zrClose([&](IBlob *aBlob) { aBlob->close(aStatus); });
        return vBytes;
    });
}

ISC_QUAD zrWriteBlob(IAttachment *aAttachment, ITransaction *aTransaction, const QByteArray &aBytes)
{
    return ZRFirebird::zrCall([&](ThrowStatusWrapper *aStatus) {
        ISC_QUAD vId{};
        ZRFirebird::ZRFbRef<IBlob> vBlob(aAttachment->createBlob(aStatus, aTransaction, &vId, 0, nullptr));
        for (qsizetype vAt = 0; vAt < aBytes.size(); vAt += zrBlobChunk) {
            const auto vLength = static_cast<unsigned>(qMin<qsizetype>(zrBlobChunk, aBytes.size() - vAt));
            vBlob->putSegment(aStatus, vLength, aBytes.constData() + vAt);
        }
        vBlob.zrClose([&](IBlob *aBlob) { aBlob->close(aStatus); });
        return vId;
    });
}

QDateTime zrDecodeTimestamp(const ISC_TIMESTAMP &aStamp)
{
    unsigned y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, f = 0;
    ZRFirebird::zrUtil()->decodeDate(aStamp.timestamp_date, &y, &m, &d);
    ZRFirebird::zrUtil()->decodeTime(aStamp.timestamp_time, &h, &mi, &s, &f);
    return QDateTime(QDate(int(y), int(m), int(d)), QTime(int(h), int(mi), int(s), int(f / 10)));
}

ISC_DATE zrEncodeDate(const QDate &aDate)
{
    return ZRFirebird::zrUtil()->encodeDate(unsigned(aDate.year()), unsigned(aDate.month()), unsigned(aDate.day()));
}

ISC_TIME zrEncodeTime(const QTime &aTime)
{
    return ZRFirebird::zrUtil()->encodeTime(unsigned(aTime.hour()), unsigned(aTime.minute()), unsigned(aTime.second()),
                                            unsigned(aTime.msec()) * 10);
}

// The input message: each parameter typed after its value, the server converts.
class ZRInput
{
public:
    ZRInput(IAttachment *aAttachment, ITransaction *aTransaction, IMessageMetadata *aDescribed,
            const QVariantList &aValues, ThrowStatusWrapper *aStatus)
    {
        const unsigned vCount = aDescribed->getCount(aStatus);
        if (vCount != unsigned(aValues.size()))
            throw ZRException(
                QStringLiteral("Undefined ZRQuery.Params: %1 given, %2 expected").arg(aValues.size()).arg(vCount));
        if (vCount == 0)
            return;
        // Local calls only: the message is built on this side for the values at hand.
        ZRFirebird::ZRFbRef<IMetadataBuilder> vBuilder(aDescribed->getBuilder(aStatus));
        std::vector<QByteArray> vTexts(vCount);
        for (unsigned i = 0; i < vCount; ++i)
            zrDescribe(vBuilder.get(), aDescribed, i, aValues.at(int(i)), &vTexts[i], aStatus);
        FMeta.reset(vBuilder->getMetadata(aStatus));
        FBuffer.assign(FMeta->getMessageLength(aStatus), 0);
        for (unsigned i = 0; i < vCount; ++i)
            zrFill(aAttachment, aTransaction, i, aValues.at(int(i)), vTexts[i], aStatus);
    }

    IMessageMetadata *meta() const { return FMeta.get(); }
    unsigned char *buffer() { return FBuffer.empty() ? nullptr : FBuffer.data(); }

private:
    static void zrDescribe(IMetadataBuilder *aBuilder, IMessageMetadata *aDescribed, unsigned i, const QVariant &aValue,
                           QByteArray *aText, ThrowStatusWrapper *aStatus)
    {
        const unsigned vDescribedType = aDescribed->getType(aStatus, i) & ~1u;
        if (aValue.isNull())
            return; // keeps the described type; only the null flag is set
        auto zrSet = [&](unsigned aType, unsigned aLength) {
            aBuilder->setType(aStatus, i, aType);
            aBuilder->setLength(aStatus, i, aLength);
            aBuilder->setScale(aStatus, i, 0);
        };
        if (vDescribedType == SQL_BLOB) {
            const bool vBytes = aValue.typeId() == QMetaType::QByteArray;
            *aText = vBytes ? aValue.toByteArray() : aValue.toString().toUtf8();
            // A value that fits a VARCHAR goes as one, and the server stores it into the blob:
            // no blob of our own to create, fill and close.
            if (aText->size() <= zrMaxVarying) {
                zrSet(SQL_VARYING, unsigned(qMax<qsizetype>(1, aText->size())));
                aBuilder->setCharSet(aStatus, i, vBytes ? zrCharSetOctets : zrCharSetUtf8);
            }
            return; // else a blob id is written in its place
        }
        switch (aValue.typeId()) {
        case QMetaType::Bool:
            if (vDescribedType == SQL_BOOLEAN)
                zrSet(SQL_BOOLEAN, 1);
            else
                zrSet(SQL_INT64, 8);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            zrSet(SQL_INT64, 8);
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            zrSet(SQL_DOUBLE, 8);
            break;
        case QMetaType::QDateTime:
            zrSet(SQL_TIMESTAMP, 8);
            break;
        case QMetaType::QDate:
            zrSet(SQL_TYPE_DATE, 4);
            break;
        case QMetaType::QTime:
            zrSet(SQL_TYPE_TIME, 4);
            break;
        case QMetaType::QByteArray:
            *aText = aValue.toByteArray();
            zrSet(SQL_VARYING, unsigned(qMax<qsizetype>(1, aText->size())));
            aBuilder->setCharSet(aStatus, i, zrCharSetOctets);
            break;
        default:
            *aText = aValue.toString().toUtf8();
            zrSet(SQL_VARYING, unsigned(qMax<qsizetype>(1, aText->size())));
            aBuilder->setCharSet(aStatus, i, zrCharSetUtf8);
            break;
        }
    }

    void zrFill(IAttachment *aAttachment, ITransaction *aTransaction, unsigned i, const QVariant &aValue,
                const QByteArray &aText, ThrowStatusWrapper *aStatus)
    {
        unsigned char *vData = FBuffer.data() + FMeta->getOffset(aStatus, i);
        auto *vNull = reinterpret_cast<short *>(FBuffer.data() + FMeta->getNullOffset(aStatus, i));
        if (aValue.isNull()) {
            *vNull = -1;
            return;
        }
        *vNull = 0;
        const unsigned vType = FMeta->getType(aStatus, i) & ~1u;
        switch (vType) {
        case SQL_BLOB: {
            const ISC_QUAD vId = zrWriteBlob(aAttachment, aTransaction, aText);
            std::memcpy(vData, &vId, sizeof vId);
            break;
        }
        case SQL_BOOLEAN:
            *vData = aValue.toBool() ? 1 : 0;
            break;
        case SQL_INT64: {
            const qint64 vValue = aValue.typeId() == QMetaType::Bool ? (aValue.toBool() ? 1 : 0) : aValue.toLongLong();
            std::memcpy(vData, &vValue, sizeof vValue);
            break;
        }
        case SQL_DOUBLE: {
            const double vValue = aValue.toDouble();
            std::memcpy(vData, &vValue, sizeof vValue);
            break;
        }
        case SQL_TIMESTAMP: {
            const QDateTime vTime = aValue.toDateTime();
            ISC_TIMESTAMP vStamp{zrEncodeDate(vTime.date()), zrEncodeTime(vTime.time())};
            std::memcpy(vData, &vStamp, sizeof vStamp);
            break;
        }
        case SQL_TYPE_DATE: {
            const ISC_DATE vDate = zrEncodeDate(aValue.toDate());
            std::memcpy(vData, &vDate, sizeof vDate);
            break;
        }
        case SQL_TYPE_TIME: {
            const ISC_TIME vTime = zrEncodeTime(aValue.toTime());
            std::memcpy(vData, &vTime, sizeof vTime);
            break;
        }
        case SQL_VARYING: {
            const auto vLength = static_cast<unsigned short>(aText.size());
            std::memcpy(vData, &vLength, sizeof vLength);
            std::memcpy(vData + sizeof vLength, aText.constData(), size_t(aText.size()));
            break;
        }
        default:
            throw ZRException(QStringLiteral("Undefined ZRQuery.ParamType: %1").arg(vType));
        }
    }

    ZRFirebird::ZRFbRef<IMessageMetadata> FMeta;
    std::vector<unsigned char> FBuffer;
};

} // namespace

// Decodes the output message of each fetched row.
class ZRPreparedStatement::ZROutput
{
public:
    ZROutput(IStatement *aStatement, ThrowStatusWrapper *aStatus)
    {
        FMeta.reset(aStatement->getOutputMetadata(aStatus));
        FCount = FMeta->getCount(aStatus);
        for (unsigned i = 0; i < FCount; ++i) {
            ZRColumn vColumn;
            vColumn.Type = FMeta->getType(aStatus, i) & ~1u;
            vColumn.Scale = FMeta->getScale(aStatus, i);
            vColumn.Length = FMeta->getLength(aStatus, i);
            vColumn.CharSet = FMeta->getCharSet(aStatus, i);
            vColumn.Offset = FMeta->getOffset(aStatus, i);
            vColumn.NullOffset = FMeta->getNullOffset(aStatus, i);
            const int vSubType = FMeta->getSubType(aStatus, i);
            FColumns.push_back(vColumn);
            ZRField vField;
            vField.Name = QString::fromUtf8(FMeta->getAlias(aStatus, i));
            vField.Kind = zrKindOf(vColumn.Type, vColumn.Scale, vSubType);
            FFields << vField;
        }
        FBuffer.assign(FMeta->getMessageLength(aStatus), 0);
    }

    unsigned count() const { return FCount; }
    IMessageMetadata *meta() const { return FMeta.get(); }
    unsigned char *buffer() { return FBuffer.empty() ? nullptr : FBuffer.data(); }
    const QList<ZRField> &fields() const { return FFields; }

    ZRRecord zrDecode(IAttachment *aAttachment, ITransaction *aTransaction) const
    {
        ZRRecord vRecord;
        vRecord.reserve(int(FCount));
        for (unsigned i = 0; i < FCount; ++i)
            vRecord << zrDecodeColumn(aAttachment, aTransaction, i);
        return vRecord;
    }

private:
    struct ZRColumn
    {
        unsigned Type = 0;
        int Scale = 0;
        unsigned Length = 0;
        unsigned CharSet = 0;
        unsigned Offset = 0;
        unsigned NullOffset = 0;
    };

    template <typename T> T zrAt(unsigned aOffset) const
    {
        T vValue;
        std::memcpy(&vValue, FBuffer.data() + aOffset, sizeof vValue);
        return vValue;
    }

    QVariant zrInteger(qint64 aValue, int aScale) const
    {
        if (aScale >= 0)
            return QVariant::fromValue<qint64>(aValue);
        // A scaled numeric: the stored integer times ten to the (negative) scale.
        double vValue = double(aValue);
        for (int i = 0; i < -aScale; ++i)
            vValue /= 10.0;
        return vValue;
    }

    QVariant zrDecodeColumn(IAttachment *aAttachment, ITransaction *aTransaction, unsigned i) const
    {
        const ZRColumn &c = FColumns[i];
        if (zrAt<short>(c.NullOffset) == -1)
            return QVariant();
        const auto *vData = reinterpret_cast<const char *>(FBuffer.data() + c.Offset);
        switch (c.Type) {
        case SQL_TEXT: {
            QByteArray vBytes(vData, c.Length);
            while (vBytes.endsWith(' '))
                vBytes.chop(1);
            if (c.CharSet == zrCharSetOctets)
                return vBytes;
            return QString::fromUtf8(vBytes);
        }
        case SQL_VARYING: {
            const auto vLength = zrAt<unsigned short>(c.Offset);
            QByteArray vBytes(vData + sizeof vLength, vLength);
            if (c.CharSet == zrCharSetOctets)
                return vBytes;
            return QString::fromUtf8(vBytes);
        }
        case SQL_SHORT:
            return zrInteger(zrAt<qint16>(c.Offset), c.Scale);
        case SQL_LONG:
            return zrInteger(zrAt<qint32>(c.Offset), c.Scale);
        case SQL_INT64:
            return zrInteger(zrAt<qint64>(c.Offset), c.Scale);
        case SQL_FLOAT:
            return double(zrAt<float>(c.Offset));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return zrAt<double>(c.Offset);
        case SQL_BOOLEAN:
            return zrAt<unsigned char>(c.Offset) != 0;
        case SQL_TIMESTAMP:
            return zrDecodeTimestamp(zrAt<ISC_TIMESTAMP>(c.Offset));
        case SQL_TYPE_DATE: {
            unsigned y = 0, m = 0, d = 0;
            ZRFirebird::zrUtil()->decodeDate(zrAt<ISC_DATE>(c.Offset), &y, &m, &d);
            return QDate(int(y), int(m), int(d));
        }
        case SQL_TYPE_TIME: {
            unsigned h = 0, mi = 0, s = 0, f = 0;
            ZRFirebird::zrUtil()->decodeTime(zrAt<ISC_TIME>(c.Offset), &h, &mi, &s, &f);
            return QTime(int(h), int(mi), int(s), int(f / 10));
        }
        case SQL_BLOB: {
            const QByteArray vBytes = zrReadBlob(aAttachment, aTransaction, zrAt<ISC_QUAD>(c.Offset));
            if (FFields.at(int(i)).Kind == ZRFieldKind::fkMemo)
                return QString::fromUtf8(vBytes);
            return vBytes;
        }
        case SQL_NULL:
            return QVariant();
        default:
            throw ZRException(QStringLiteral("Undefined ZRQuery.FieldType: %1").arg(c.Type));
        }
    }

    ZRFirebird::ZRFbRef<IMessageMetadata> FMeta;
    unsigned FCount = 0;
    std::vector<ZRColumn> FColumns;
    QList<ZRField> FFields;
    std::vector<unsigned char> FBuffer;
};

int ZRResultSet::zrFieldIndex(const QString &aName) const
{
    for (int i = 0; i < Fields.size(); ++i) {
        if (Fields.at(i).Name.compare(aName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool zrSameValue(const QVariant &aLeft, const QVariant &aRight)
{
    if (aLeft.isNull() || aRight.isNull())
        return aLeft.isNull() == aRight.isNull();
    if (aLeft.typeId() == QMetaType::QByteArray || aRight.typeId() == QMetaType::QByteArray)
        return aLeft.toByteArray() == aRight.toByteArray();
    return QVariant::compare(aLeft, aRight) == QPartialOrdering::Equivalent;
}

ZRPreparedStatement::ZRPreparedStatement(IAttachment *aAttachment, ITransaction *aTransaction, const QString &aSQL)
{
    ZRFirebird::zrCall([&](ThrowStatusWrapper *aStatus) {
        const QByteArray vSQL = aSQL.toUtf8();
        FStatement.reset(aAttachment->prepare(aStatus, aTransaction, unsigned(vSQL.size()), vSQL.constData(),
                                              SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA));
        FInput.reset(FStatement->getInputMetadata(aStatus));
        FOutput = std::make_unique<ZROutput>(FStatement.get(), aStatus);
        FType = FStatement->getType(aStatus);
    });
}

ZRPreparedStatement::~ZRPreparedStatement()
{
    // Freeing tells the server; a lost connection leaves only our side to let go.
    try {
        ZRFirebird::zrCall([&](ThrowStatusWrapper *aStatus) {
            FStatement.zrClose([&](IStatement *aStatement) { aStatement->free(aStatus); });
        });
    } catch (const ZRError &) {
    }
}

bool ZRPreparedStatement::zrIsDefinition() const
{
    return FType == isc_info_sql_stmt_ddl;
}

ZRResultSet ZRPreparedStatement::zrRun(IAttachment *aAttachment, ITransaction *aTransaction,
                                       const QVariantList &aValues, bool aAffected)
{
    return ZRFirebird::zrCall([&](ThrowStatusWrapper *aStatus) {
        ZRInput vInput(aAttachment, aTransaction, FInput.get(), aValues, aStatus);
        ZROutput &vOutput = *FOutput;
        ZRResultSet vResult;
        vResult.Fields = vOutput.fields();
        if (FType == isc_info_sql_stmt_select || FType == isc_info_sql_stmt_select_for_upd) {
            ZRFirebird::ZRFbRef<IResultSet> vCursor(
                FStatement->openCursor(aStatus, aTransaction, vInput.meta(), vInput.buffer(), vOutput.meta(), 0));
            while (vCursor->fetchNext(aStatus, vOutput.buffer()) == IStatus::RESULT_OK)
                vResult.Rows << vOutput.zrDecode(aAttachment, aTransaction);
            vCursor.zrClose([&](IResultSet *aCursor) { aCursor->close(aStatus); });
        } else {
            FStatement->execute(aStatus, aTransaction, vInput.meta(), vInput.buffer(),
                                vOutput.count() ? vOutput.meta() : nullptr, vOutput.buffer());
            if (vOutput.count())
                vResult.Rows << vOutput.zrDecode(aAttachment, aTransaction);
        }
        // A round trip of its own: only for a caller that reads it.
        if (aAffected) {
            const ISC_UINT64 vAffected = FStatement->getAffectedRecords(aStatus);
            vResult.Affected = vAffected == ~ISC_UINT64(0) ? 0 : qint64(vAffected);
        }
        return vResult;
    });
}

ZRResultSet zrRunStatement(IAttachment *aAttachment, ITransaction *aTransaction, const QString &aSQL,
                           const QVariantList &aValues, bool aAffected)
{
    ZRPreparedStatement vStatement(aAttachment, aTransaction, aSQL);
    return vStatement.zrRun(aAttachment, aTransaction, aValues, aAffected);
}
