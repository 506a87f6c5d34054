#pragma once

#include "ui/ZRGridDelegate.h"

// The editors of the bell grid: the type list, the colour list with a custom colour, the pair
// code as a whole number, and text editors no longer than their columns. Enter in an editor
// commits it and asks for the next row (zrEnterPressed).
class ZRBellDelegate : public ZRGridDelegate
{
    Q_OBJECT

public:
    static inline const QString cCustomColor = QStringLiteral("Custom...");

    explicit ZRBellDelegate(QObject *aParent = nullptr);

    QWidget *createEditor(QWidget *aParent, const QStyleOptionViewItem &aOption,
                          const QModelIndex &aIndex) const override;
    void setEditorData(QWidget *aEditor, const QModelIndex &aIndex) const override;
    void setModelData(QWidget *aEditor, QAbstractItemModel *aModel, const QModelIndex &aIndex) const override;

    // The names the colour list offers, in its order.
    static QStringList zrColorNames();

signals:
    void zrEnterPressed();

protected:
    bool eventFilter(QObject *aObject, QEvent *aEvent) override;
};
