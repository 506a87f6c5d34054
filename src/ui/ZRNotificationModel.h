#pragma once

#include "common/ZRNotifier.h"

#include <QAbstractTableModel>
#include <QList>

// The entries of the notification window, newest first, at most zrCap() of them: the oldest go
// when more arrive. Columns "TIME", "TITLE", "CONTENT".
class ZRNotificationModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int cDefaultCap = 500;

    explicit ZRNotificationModel(QObject *aParent = nullptr);

    int zrCap() const { return FCap; }
    void zrSetCap(int aCap);

    // aEntries in the order they happened; each goes on top of the ones before.
    void zrAdd(const QList<ZRNotification> &aEntries);
    // Removes the entries whose content (or title) is aText; answers how many went.
    int zrRemove(const QString &aText);
    void zrClear();
    const ZRNotification &zrEntry(int aRow) const { return FEntries.at(aRow); }

    int rowCount(const QModelIndex &aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex &aIndex, int aRole = Qt::DisplayRole) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;

private:
    void zrTrim();

    QList<ZRNotification> FEntries;
    int FCap = cDefaultCap;
};
