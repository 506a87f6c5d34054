#pragma once

#include <QAbstractProxyModel>
#include <QList>

// The bell rows as the grid shows them: the columns of ZRBellColumns in their order (each named
// by its field in the header), "DEVICE TYPE" and the device status computed from the row, the
// pair code locked unless BEL_TYPE is at most "2", and a chosen "TYPE" setting BEL_TYPE and
// BEL_PAIRCODE with it. The source is the bells data set or a filter over it.
class ZRBellListModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    explicit ZRBellListModel(QObject *aParent = nullptr);

    void setSourceModel(QAbstractItemModel *aSource) override;

    QModelIndex index(int aRow, int aColumn, const QModelIndex &aParent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &aIndex) const override;
    int rowCount(const QModelIndex &aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex &aParent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex &aProxy) const override;
    QModelIndex mapFromSource(const QModelIndex &aSource) const override;
    QVariant data(const QModelIndex &aIndex, int aRole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &aIndex, const QVariant &aValue, int aRole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &aIndex) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;

    // The row's value of a source field.
    QVariant zrValue(int aRow, const QString &aField) const;

private:
    void zrMapColumns();
    bool zrSetSource(int aRow, const QString &aField, const QVariant &aValue);

    QList<int> FSourceColumns; // per column of ours, the source's; -1 for a computed one
};
