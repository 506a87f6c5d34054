#pragma once

#include <QString>
#include <QVariantMap>

class ZRConnection;

// Inserts a call row of the current schema: bell A00001 key 14, status "0", aCallTime as call and
// action time, '' in every other text. aValues replaces columns by name or adds ones the table
// holds besides (an old DAT_ column).
void zrInsertCall(ZRConnection &aConnection, qint64 aId, const QString &aCallTime,
                  const QVariantMap &aValues = QVariantMap());
