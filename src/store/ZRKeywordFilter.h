#pragma once

#include <QList>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>

// The filter of a list's search box, in memory: the keyword is trimmed and split at ","; a row
// passes when one of the chosen text columns contains one of the items (every character stands
// for itself, "%" and "_" too, as in the statistics chart; case counts, NULL never matches). No chosen text column, or
// no item, shows every row. The source's columns are named by its horizontal header; only text columns take part (over
// a ZRDataSet by their field kind, over another model by their first value), and never the stamps "_INSERTDATA",
// "_UPDATEDATA".
class ZRKeywordFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ZRKeywordFilter(QObject *aParent = nullptr);

    void zrSetFilter(const QString &aKeyword, const QStringList &aFields);
    void zrClearFilter() { zrSetFilter(QString(), {}); }
    bool zrIsFiltered() const { return !FColumns.isEmpty() && !FItems.isEmpty(); }

    // What the filter matches on, for the screens and the tests.
    static QStringList zrItems(const QString &aKeyword);
    QList<int> zrColumns() const { return FColumns; }

    // The pattern of "contains the item", every character of it literal ("%" and "_" too).
    static QRegularExpression zrLikePattern(const QString &aItem);

protected:
    bool filterAcceptsRow(int aSourceRow, const QModelIndex &aSourceParent) const override;

private:
    QList<int> zrTextColumns(const QStringList &aFields) const;

    QStringList FItems;
    QList<QRegularExpression> FPatterns;
    QList<int> FColumns;
};
