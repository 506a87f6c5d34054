#include "ui/ZRGridModel.h"

namespace {
QString zrCheckedText(ZRCheckKind aKind, bool aChecked)
{
    if (aKind == ZRCheckKind::ckOX)
        return aChecked ? QStringLiteral("O") : QStringLiteral("X");
    return aChecked ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

ZRGridModel::ZRGridModel(QObject *aParent)
    : QIdentityProxyModel(aParent)
{
}

void ZRGridModel::setSourceModel(QAbstractItemModel *aSource)
{
    FColumns.clear();
    QIdentityProxyModel::setSourceModel(aSource);
}

QString ZRGridModel::zrColumnName(int aColumn) const
{
    return sourceModel() ? sourceModel()->headerData(aColumn, Qt::Horizontal).toString() : QString();
}

int ZRGridModel::zrColumn(const QString &aName) const
{
    for (int vColumn = 0; vColumn < columnCount(); ++vColumn) {
        if (zrColumnName(vColumn).compare(aName, Qt::CaseInsensitive) == 0)
            return vColumn;
    }
    return -1;
}

ZRGridModel::ZRColumn &ZRGridModel::zrColumnInfo(int aColumn)
{
    if (aColumn >= FColumns.size())
        FColumns.resize(aColumn + 1);
    return FColumns[aColumn];
}

const ZRGridModel::ZRColumn *ZRGridModel::zrFind(int aColumn) const
{
    return aColumn >= 0 && aColumn < FColumns.size() ? &FColumns.at(aColumn) : nullptr;
}

QString ZRGridModel::zrCaption(int aColumn) const
{
    const ZRColumn *vColumn = zrFind(aColumn);
    return vColumn && vColumn->Caption ? *vColumn->Caption : zrColumnName(aColumn);
}

void ZRGridModel::zrSetCaption(int aColumn, const QString &aCaption)
{
    if (aColumn < 0)
        return;
    zrColumnInfo(aColumn).Caption = aCaption;
    emit headerDataChanged(Qt::Horizontal, aColumn, aColumn);
}

std::optional<QString> ZRGridModel::zrOriginalCaption(int aColumn)
{
    ZRColumn &vColumn = zrColumnInfo(aColumn);
    if (vColumn.AlternateCaption.trimmed().toLower() == QLatin1String("x"))
        return std::nullopt;
    if (!vColumn.Saved) {
        vColumn.AlternateCaption = zrCaption(aColumn).trimmed();
        vColumn.Saved = true;
    }
    return vColumn.AlternateCaption;
}

void ZRGridModel::zrSetAlternateCaption(int aColumn, const QString &aText)
{
    if (aColumn >= 0)
        zrColumnInfo(aColumn).AlternateCaption = aText;
}

Qt::Alignment ZRGridModel::zrAlignment(int aColumn) const
{
    const ZRColumn *vColumn = zrFind(aColumn);
    return vColumn ? vColumn->Alignment : Qt::AlignLeft;
}

void ZRGridModel::zrSetAlignment(int aColumn, Qt::Alignment aAlignment)
{
    if (aColumn < 0)
        return;
    zrColumnInfo(aColumn).Alignment = aAlignment;
    if (rowCount() > 0)
        emit dataChanged(index(0, aColumn), index(rowCount() - 1, aColumn), {Qt::TextAlignmentRole});
}

ZRCheckKind ZRGridModel::zrCheckKind(int aColumn) const
{
    const ZRColumn *vColumn = zrFind(aColumn);
    return vColumn ? vColumn->Check : ZRCheckKind::ckNone;
}

void ZRGridModel::zrSetCheckKind(int aColumn, ZRCheckKind aKind)
{
    if (aColumn < 0)
        return;
    zrColumnInfo(aColumn).Check = aKind;
    if (rowCount() > 0)
        emit dataChanged(index(0, aColumn), index(rowCount() - 1, aColumn));
}

int ZRGridModel::zrWidth(int aColumn) const
{
    const ZRColumn *vColumn = zrFind(aColumn);
    return vColumn ? vColumn->Width : -1;
}

void ZRGridModel::zrSetWidth(int aColumn, int aWidth)
{
    if (aColumn >= 0)
        zrColumnInfo(aColumn).Width = aWidth;
}

bool ZRGridModel::zrHidden(int aColumn) const
{
    const ZRColumn *vColumn = zrFind(aColumn);
    return vColumn && vColumn->Hidden;
}

void ZRGridModel::zrSetHidden(int aColumn, bool aHidden)
{
    if (aColumn >= 0)
        zrColumnInfo(aColumn).Hidden = aHidden;
}

int ZRGridModel::zrFormattedCount() const
{
    int vCount = 0;
    while (vCount < FColumns.size() && FColumns.at(vCount).Width >= 0)
        ++vCount;
    return vCount;
}

void ZRGridModel::zrSetReadOnly(bool aReadOnly)
{
    FReadOnly = aReadOnly;
}

QVariant ZRGridModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    if (aOrientation == Qt::Horizontal) {
        if (aRole == Qt::DisplayRole)
            return zrCaption(aSection);
        if (aRole == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    }
    return QIdentityProxyModel::headerData(aSection, aOrientation, aRole);
}

QVariant ZRGridModel::data(const QModelIndex &aIndex, int aRole) const
{
    const ZRCheckKind vCheck = zrCheckKind(aIndex.column());
    if (vCheck != ZRCheckKind::ckNone) {
        const QVariant vValue = QIdentityProxyModel::data(aIndex, Qt::EditRole);
        if (aRole == Qt::CheckStateRole) {
            if (vValue.isNull())
                return Qt::PartiallyChecked;
            return vValue.toString().trimmed() == zrCheckedText(vCheck, true) ? Qt::Checked : Qt::Unchecked;
        }
        if (aRole == Qt::DisplayRole)
            return QVariant();
    }
    if (aRole == Qt::TextAlignmentRole)
        return QVariant::fromValue(zrAlignment(aIndex.column()) | Qt::AlignVCenter);
    return QIdentityProxyModel::data(aIndex, aRole);
}

bool ZRGridModel::setData(const QModelIndex &aIndex, const QVariant &aValue, int aRole)
{
    if (FReadOnly)
        return false;
    const ZRCheckKind vCheck = zrCheckKind(aIndex.column());
    if (vCheck != ZRCheckKind::ckNone && aRole == Qt::CheckStateRole) {
        const bool vChecked = aValue.toInt() == Qt::Checked;
        return QIdentityProxyModel::setData(aIndex, zrCheckedText(vCheck, vChecked), Qt::EditRole);
    }
    return QIdentityProxyModel::setData(aIndex, aValue, aRole);
}

Qt::ItemFlags ZRGridModel::flags(const QModelIndex &aIndex) const
{
    Qt::ItemFlags vFlags = QIdentityProxyModel::flags(aIndex);
    if (zrCheckKind(aIndex.column()) != ZRCheckKind::ckNone) {
        vFlags &= ~Qt::ItemIsEditable;
        if (!FReadOnly)
            vFlags |= Qt::ItemIsUserCheckable;
    }
    if (FReadOnly)
        vFlags &= ~Qt::ItemIsEditable;
    return vFlags;
}
