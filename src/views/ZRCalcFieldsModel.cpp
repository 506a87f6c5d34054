#include "views/ZRCalcFieldsModel.h"

ZRCalcFieldsModel::ZRCalcFieldsModel(QObject *aParent)
    : QIdentityProxyModel(aParent)
{
}

void ZRCalcFieldsModel::zrSetCalc(const QString &aColumn, ZRCalc aCalc)
{
    FCalcs.insert(aColumn, std::move(aCalc));
}

int ZRCalcFieldsModel::zrColumn(const QString &aName) const
{
    for (int i = 0; i < columnCount(); ++i) {
        if (headerData(i, Qt::Horizontal, Qt::DisplayRole).toString().compare(aName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString ZRCalcFieldsModel::zrText(int aRow, const QString &aName) const
{
    const int vColumn = zrColumn(aName);
    if (vColumn < 0 || !sourceModel())
        return QString();
    return sourceModel()->index(aRow, vColumn).data(Qt::DisplayRole).toString().trimmed();
}

QVariant ZRCalcFieldsModel::data(const QModelIndex &aIndex, int aRole) const
{
    if (aIndex.isValid() && (aRole == Qt::DisplayRole || aRole == Qt::EditRole)) {
        const auto vCalc = FCalcs.constFind(headerData(aIndex.column(), Qt::Horizontal, Qt::DisplayRole).toString());
        if (vCalc != FCalcs.constEnd()) {
            const int vRow = aIndex.row();
            return (*vCalc)([this, vRow](const QString &aName) { return zrText(vRow, aName); });
        }
    }
    return QIdentityProxyModel::data(aIndex, aRole);
}
