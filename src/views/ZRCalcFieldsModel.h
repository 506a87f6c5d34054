#pragma once

#include <QHash>
#include <QIdentityProxyModel>
#include <functional>

// Computed columns of a grid: the statement reads an empty placeholder column (for example
// "'' AS ICALC_RESPONSE_INFO") and this proxy shows, in its place, what the column's function
// makes of the row. Everything else passes through.
class ZRCalcFieldsModel : public QIdentityProxyModel
{
    Q_OBJECT

public:
    // The text of one row: aValue(name) reads the row's column of that name.
    using ZRCalc = std::function<QString(const std::function<QString(const QString &)> &aValue)>;

    explicit ZRCalcFieldsModel(QObject *aParent = nullptr);

    void zrSetCalc(const QString &aColumn, ZRCalc aCalc);
    // The column of that name (the source's header text); -1 when there is none.
    int zrColumn(const QString &aName) const;
    // The row's column of that name, as text without surrounding blanks.
    QString zrText(int aRow, const QString &aName) const;

    QVariant data(const QModelIndex &aIndex, int aRole = Qt::DisplayRole) const override;

private:
    QHash<QString, ZRCalc> FCalcs;
};
