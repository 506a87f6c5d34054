#include "ui/ZRNotificationModel.h"

#include "ui/ZRFormats.h"

#include <algorithm>

ZRNotificationModel::ZRNotificationModel(QObject *aParent)
    : QAbstractTableModel(aParent)
{
}

void ZRNotificationModel::zrSetCap(int aCap)
{
    FCap = std::max(1, aCap);
    zrTrim();
}

void ZRNotificationModel::zrAdd(const QList<ZRNotification> &aEntries)
{
    if (aEntries.isEmpty())
        return;
    // Only the newest that fit are kept anyway.
    const qsizetype vFirst = std::max<qsizetype>(0, aEntries.size() - FCap);
    const int vCount = static_cast<int>(aEntries.size() - vFirst);
    beginInsertRows(QModelIndex(), 0, vCount - 1);
    QList<ZRNotification> vNewest;
    vNewest.reserve(vCount + FEntries.size());
    for (qsizetype vIndex = aEntries.size() - 1; vIndex >= vFirst; --vIndex)
        vNewest.append(aEntries.at(vIndex));
    vNewest.append(FEntries);
    FEntries = std::move(vNewest);
    endInsertRows();
    zrTrim();
}

void ZRNotificationModel::zrTrim()
{
    if (FEntries.size() <= FCap)
        return;
    beginRemoveRows(QModelIndex(), FCap, static_cast<int>(FEntries.size()) - 1);
    FEntries.resize(FCap);
    endRemoveRows();
}

int ZRNotificationModel::zrRemove(const QString &aText)
{
    int vRemoved = 0;
    for (int vRow = static_cast<int>(FEntries.size()) - 1; vRow >= 0; --vRow) {
        const ZRNotification &vEntry = FEntries.at(vRow);
        if (vEntry.Content == aText || vEntry.Title == aText) {
            beginRemoveRows(QModelIndex(), vRow, vRow);
            FEntries.removeAt(vRow);
            endRemoveRows();
            ++vRemoved;
        }
    }
    return vRemoved;
}

void ZRNotificationModel::zrClear()
{
    beginResetModel();
    FEntries.clear();
    endResetModel();
}

int ZRNotificationModel::rowCount(const QModelIndex &aParent) const
{
    return aParent.isValid() ? 0 : static_cast<int>(FEntries.size());
}

int ZRNotificationModel::columnCount(const QModelIndex &aParent) const
{
    return aParent.isValid() ? 0 : 3;
}

QVariant ZRNotificationModel::data(const QModelIndex &aIndex, int aRole) const
{
    if (!aIndex.isValid() || aIndex.row() >= FEntries.size())
        return QVariant();
    const ZRNotification &vEntry = FEntries.at(aIndex.row());
    if (aRole == Qt::DisplayRole) {
        switch (aIndex.column()) {
        case 0:
            return ZRFormats::zrDateTimeText(vEntry.Time);
        case 1:
            return vEntry.Title;
        default:
            // One line in the grid; the whole text is in the detail field and the tool tip.
            return QString(vEntry.Content)
                .replace(QLatin1Char('\r'), QLatin1Char(' '))
                .replace(QLatin1Char('\n'), QLatin1Char(' '));
        }
    }
    if (aRole == Qt::ToolTipRole && aIndex.column() == 2)
        return vEntry.Content;
    return QVariant();
}

QVariant ZRNotificationModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole) {
        static const char *const cCaptions[] = {"TIME", "TITLE", "CONTENT"};
        if (aSection >= 0 && aSection < 3)
            return QString::fromLatin1(cCaptions[aSection]);
    }
    return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
}
