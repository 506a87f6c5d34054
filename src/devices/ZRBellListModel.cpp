#include "devices/ZRBellListModel.h"

#include "devices/ZRBellColumns.h"
#include "engine/BellKeys.h"

namespace {

QString zrFlag(const QVariant &aValue)
{
    return aValue.isNull() ? QStringLiteral("0") : aValue.toString().trimmed();
}

} // namespace

ZRBellListModel::ZRBellListModel(QObject *aParent)
    : QAbstractProxyModel(aParent)
{
}

void ZRBellListModel::setSourceModel(QAbstractItemModel *aSource)
{
    beginResetModel();
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(aSource);
    zrMapColumns();
    if (aSource) {
        connect(aSource, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(aSource, &QAbstractItemModel::modelReset, this, [this] {
            zrMapColumns();
            endResetModel();
        });
        // Filter and sort changes arrive as layout changes: read everything again.
        connect(aSource, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { beginResetModel(); });
        connect(aSource, &QAbstractItemModel::layoutChanged, this, [this] { endResetModel(); });
        connect(aSource, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &, int aFirst, int aLast) { beginInsertRows(QModelIndex(), aFirst, aLast); });
        connect(aSource, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
        connect(aSource, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &, int aFirst, int aLast) { beginRemoveRows(QModelIndex(), aFirst, aLast); });
        connect(aSource, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
        connect(aSource, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &aTopLeft, const QModelIndex &aBottomRight) {
                    // A changed type or status changes the computed cells of the row too.
                    emit dataChanged(index(aTopLeft.row(), 0), index(aBottomRight.row(), columnCount() - 1));
                });
    }
    endResetModel();
}

void ZRBellListModel::zrMapColumns()
{
    FSourceColumns.clear();
    const QAbstractItemModel *vSource = sourceModel();
    for (const ZRBellColumn &vColumn : ZRBellColumns::zrColumns()) {
        int vFound = -1;
        for (int i = 0; vSource && i < vSource->columnCount(); ++i) {
            if (vSource->headerData(i, Qt::Horizontal).toString().compare(vColumn.Field, Qt::CaseInsensitive) == 0) {
                vFound = i;
                break;
            }
        }
        FSourceColumns << vFound;
    }
}

QModelIndex ZRBellListModel::index(int aRow, int aColumn, const QModelIndex &aParent) const
{
    if (aParent.isValid() || aRow < 0 || aColumn < 0 || aRow >= rowCount() || aColumn >= columnCount())
        return QModelIndex();
    return createIndex(aRow, aColumn);
}

QModelIndex ZRBellListModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int ZRBellListModel::rowCount(const QModelIndex &aParent) const
{
    return aParent.isValid() || !sourceModel() ? 0 : sourceModel()->rowCount();
}

int ZRBellListModel::columnCount(const QModelIndex &aParent) const
{
    return aParent.isValid() ? 0 : int(ZRBellColumns::zrColumns().size());
}

QModelIndex ZRBellListModel::mapToSource(const QModelIndex &aProxy) const
{
    if (!aProxy.isValid() || !sourceModel() || aProxy.column() >= FSourceColumns.size())
        return QModelIndex();
    const int vColumn = FSourceColumns.at(aProxy.column());
    return vColumn < 0 ? QModelIndex() : sourceModel()->index(aProxy.row(), vColumn);
}

QModelIndex ZRBellListModel::mapFromSource(const QModelIndex &aSource) const
{
    if (!aSource.isValid())
        return QModelIndex();
    const qsizetype vColumn = FSourceColumns.indexOf(aSource.column());
    return vColumn < 0 ? QModelIndex() : index(aSource.row(), int(vColumn));
}

QVariant ZRBellListModel::zrValue(int aRow, const QString &aField) const
{
    const int vColumn = ZRBellColumns::zrIndexOf(aField);
    if (vColumn >= 0 && FSourceColumns.at(vColumn) >= 0)
        return sourceModel()->index(aRow, FSourceColumns.at(vColumn)).data(Qt::EditRole);
    for (int i = 0; sourceModel() && i < sourceModel()->columnCount(); ++i) {
        if (sourceModel()->headerData(i, Qt::Horizontal).toString().compare(aField, Qt::CaseInsensitive) == 0)
            return sourceModel()->index(aRow, i).data(Qt::EditRole);
    }
    return QVariant();
}

QVariant ZRBellListModel::data(const QModelIndex &aIndex, int aRole) const
{
    if (!aIndex.isValid())
        return QVariant();
    const QString &vField = ZRBellColumns::zrColumns().at(aIndex.column()).Field;
    if (vField == ZRBellColumns::cDeviceType || vField == ZRBellColumns::cDeviceStatus) {
        if (aRole != Qt::DisplayRole && aRole != Qt::EditRole)
            return QVariant();
        const QString vType = zrValue(aIndex.row(), QStringLiteral("BEL_TYPE")).toString().trimmed();
        if (vField == ZRBellColumns::cDeviceType)
            return ZRBellColumns::zrDeviceTypeText(vType);
        return func_GetDeviceStatus(vType, zrFlag(zrValue(aIndex.row(), QStringLiteral("DEVICE_NO_POWER"))),
                                    zrFlag(zrValue(aIndex.row(), QStringLiteral("DEVICE_LOW_BATTERY"))));
    }
    return QAbstractProxyModel::data(aIndex, aRole);
}

bool ZRBellListModel::zrSetSource(int aRow, const QString &aField, const QVariant &aValue)
{
    return QAbstractProxyModel::setData(index(aRow, ZRBellColumns::zrIndexOf(aField)), aValue, Qt::EditRole);
}

bool ZRBellListModel::setData(const QModelIndex &aIndex, const QVariant &aValue, int aRole)
{
    if (!aIndex.isValid() || !(flags(aIndex) & Qt::ItemIsEditable) || aRole != Qt::EditRole)
        return QAbstractProxyModel::setData(aIndex, aValue, aRole);
    const ZRBellColumn &vColumn = ZRBellColumns::zrColumns().at(aIndex.column());
    const QString vText = aValue.toString();
    if (vColumn.MaxLength > 0 && vText.size() > vColumn.MaxLength)
        return false;
    if (vColumn.Field == QLatin1String("BEL_PAIRCODE")) {
        bool vOk = false;
        vText.toInt(&vOk);
        if (!vOk && !vText.isEmpty())
            return false;
    }
    if (vColumn.Field != QLatin1String("BEL_TYPESTR"))
        return QAbstractProxyModel::setData(aIndex, aValue, aRole);
    // Choosing a type: its code is its place in the list plus one; call and pair-cancel keys
    // start with pair code "0", the others have none.
    const qsizetype vPlace = ZRBellColumns::zrTypeTexts().indexOf(vText);
    if (vPlace < 0)
        return false;
    const QString vType = QString::number(vPlace + 1);
    return zrSetSource(aIndex.row(), QStringLiteral("BEL_TYPESTR"), vText) &&
           zrSetSource(aIndex.row(), QStringLiteral("BEL_TYPE"), vType) &&
           zrSetSource(aIndex.row(), QStringLiteral("BEL_PAIRCODE"),
                       vPlace + 1 <= 2 ? QStringLiteral("0") : QString(QLatin1String("")));
}

Qt::ItemFlags ZRBellListModel::flags(const QModelIndex &aIndex) const
{
    if (!aIndex.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags vFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const ZRBellColumn &vColumn = ZRBellColumns::zrColumns().at(aIndex.column());
    if (!vColumn.Editable || FSourceColumns.at(aIndex.column()) < 0)
        return vFlags;
    if (vColumn.Field == QLatin1String("BEL_PAIRCODE") &&
        zrValue(aIndex.row(), QStringLiteral("BEL_TYPE")).toString().trimmed() > QLatin1String("2"))
        return vFlags;
    return vFlags | Qt::ItemIsEditable;
}

QVariant ZRBellListModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole && aSection >= 0 && aSection < columnCount())
        return ZRBellColumns::zrColumns().at(aSection).Field;
    return QAbstractProxyModel::headerData(aSection, aOrientation, aRole);
}
