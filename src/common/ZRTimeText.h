#pragma once

#include <QDateTime>
#include <QString>

// Time texts of the database and the logs: local time as "yy-mm-dd hh:mm:ss".
namespace ZRTimeText {

inline constexpr int zrTimeTextLength = 17;

QString zrFromDateTime(const QDateTime &aTime);
QString zrNowText();

// Two-digit years fall into the current century; an invalid text gives an invalid date-time.
QDateTime zrToDateTime(const QString &aText);

// Whole seconds of the absolute difference, fractions dropped.
qint64 zrSecondsBetween(const QDateTime &aFrom, const QDateTime &aTo);
qint64 zrSecondsBetween(const QString &aFrom, const QString &aTo);

// "hh:mm:ss", and from 24 hours on "D:hh:mm:ss" with D unpadded.
QString zrElapsedText(qint64 aSeconds);

} // namespace ZRTimeText
