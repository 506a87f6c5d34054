#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The OLE2 compound documents of .xls files, through libgsf.
namespace ZRGsf {

// The names of the top-level streams; raises ZRError when the container cannot be read.
QStringList zrOle2Streams(const QString &aFileName);

// The bytes of the top-level stream aStreamName, at most aLimit of them (more is an error).
QByteArray zrOle2Stream(const QString &aFileName, const QString &aStreamName, qint64 aLimit);

// Writes aBytes as the only stream aStreamName of a new compound document.
void zrWriteOle2(const QString &aFileName, const QString &aStreamName, const QByteArray &aBytes);

} // namespace ZRGsf
