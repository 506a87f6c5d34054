#pragma once

#include <QIdentityProxyModel>
#include <QList>
#include <optional>

// How a column shows a text value as a check box.
enum class ZRCheckKind {
    ckNone,
    ckOneZero, // "1" checked, "0" unchecked, NULL grayed
    ckOX       // "O" checked, "X" unchecked, NULL grayed
};

// The presentation of one grid over its data model (a ZRDataSet or any table model): column
// captions (the source's header is the column name), alignment, check-box columns, and the
// read-only switch of the grid mode. ZRGrid::zrInit puts one between a QTableView and its model;
// the rows and columns are those of the source.
//
//   ZRGridModel &vGrid = ZRGrid::zrInit(dgrd_Log);
//   vGrid.zrSetCaption(vGrid.zrColumn("CAL_CALL_TIME"), "CALL TIME");
class ZRGridModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    explicit ZRGridModel(QObject *aParent = nullptr);

    void setSourceModel(QAbstractItemModel *aSource) override;

    // The column's name: the source's header text (the field name of a ZRDataSet).
    QString zrColumnName(int aColumn) const;
    // The column of that name; -1 when there is none.
    int zrColumn(const QString &aName) const;

    QString zrCaption(int aColumn) const;
    void zrSetCaption(int aColumn, const QString &aCaption);
    // The caption the translation starts from (saved on the first visit); nullopt for a column
    // whose alternate caption is "x".
    std::optional<QString> zrOriginalCaption(int aColumn);
    // "x" keeps the caption in every language.
    void zrSetAlternateCaption(int aColumn, const QString &aText);

    Qt::Alignment zrAlignment(int aColumn) const;
    void zrSetAlignment(int aColumn, Qt::Alignment aAlignment);
    ZRCheckKind zrCheckKind(int aColumn) const;
    void zrSetCheckKind(int aColumn, ZRCheckKind aKind);

    // The width and visibility a screen or a person gave a column, which a refresh of the data
    // would otherwise reset; -1: none yet.
    int zrWidth(int aColumn) const;
    void zrSetWidth(int aColumn, int aWidth);
    bool zrHidden(int aColumn) const;
    void zrSetHidden(int aColumn, bool aHidden);
    // Columns with a width: the ones formatted so far.
    int zrFormattedCount() const;

    bool zrReadOnly() const { return FReadOnly; }
    void zrSetReadOnly(bool aReadOnly);

    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &aIndex, int aRole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &aIndex, const QVariant &aValue, int aRole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &aIndex) const override;

private:
    struct ZRColumn
    {
        std::optional<QString> Caption;
        QString AlternateCaption;
        bool Saved = false; // the Tag 926 of the column
        Qt::Alignment Alignment = Qt::AlignLeft;
        ZRCheckKind Check = ZRCheckKind::ckNone;
        int Width = -1;
        bool Hidden = false;
    };

    ZRColumn &zrColumnInfo(int aColumn);
    const ZRColumn *zrFind(int aColumn) const;

    QList<ZRColumn> FColumns;
    bool FReadOnly = true;
};
