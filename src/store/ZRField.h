#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The kinds of column the station reads; they decide how a value is bound, compared and imaged.
enum class ZRFieldKind {
    fkInteger,  // qint64
    fkFloat,    // double (also scaled numerics)
    fkText,     // QString; CHAR values without their trailing blanks
    fkBoolean,  // bool
    fkDateTime, // QDateTime
    fkDate,     // QDate
    fkTime,     // QTime
    fkBlob,     // QByteArray (binary blob)
    fkMemo      // QString (text blob)
};

struct ZRField
{
    QString Name;
    ZRFieldKind Kind = ZRFieldKind::fkText;

    bool zrIsBlob() const { return Kind == ZRFieldKind::fkBlob || Kind == ZRFieldKind::fkMemo; }
};

using ZRRecord = QList<QVariant>;

// What one statement returned: its columns, its rows (all fetched), and the rows it changed.
struct ZRResultSet
{
    QList<ZRField> Fields;
    QList<ZRRecord> Rows;
    qint64 Affected = 0;

    int zrFieldIndex(const QString &aName) const;
};

// Values compare as the database would see them: by value, blobs byte by byte, NULL only to NULL.
bool zrSameValue(const QVariant &aLeft, const QVariant &aRight);
