#pragma once

#include "ui/ZRGridStyles.h"

#include <QHash>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

// Colours one cell of a grid by a screen's rule; an invalid colour keeps the grid's style.
struct ZRCellColors
{
    QColor Background;
    QColor Text;
};

using ZRCellRule = std::function<std::optional<ZRCellColors>(const QModelIndex &aIndex)>;

// The delegate ZRGrid::zrInit gives every grid: cells show values in the process formats
// (ZRFormats), take the grid's style slots (Content, ContentEven, ContentOdd, Selection,
// Inactive), and the colours of the screen's rules, which win over the styles:
//
//   ZRGrid::zrDelegate(dgrd_Log)->zrAddRule([vModel](const QModelIndex &aIndex) -> std::optional<ZRCellColors> {
//       if (ZRCallStatus::zrIsOpen(aIndex.siblingAtColumn(vStatus).data().toString()))
//           return ZRCellColors{Qt::red, Qt::white};   // the open-call row
//       return std::nullopt;
//   });
class ZRGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ZRGridDelegate(QObject *aParent = nullptr);

    // Rules are asked in the order added; the first answer wins.
    void zrAddRule(ZRCellRule aRule);
    void zrClearRules();

    ZRGridStyle zrStyle(const QString &aSlot) const { return FStyles.value(aSlot); }
    void zrSetStyle(const QString &aSlot, const ZRGridStyle &aStyle);

    // The colours a cell is painted with, selection aside; a selected cell of a rule is drawn in
    // a darker shade of the rule's colour.
    ZRCellColors zrCellColors(const QModelIndex &aIndex) const;
    // The first rule's answer for aIndex.
    std::optional<ZRCellColors> zrRuledColors(const QModelIndex &aIndex) const;

    QString displayText(const QVariant &aValue, const QLocale &aLocale) const override;
    // Check-box cells of a centred column draw and take clicks on a centred box.
    void paint(QPainter *aPainter, const QStyleOptionViewItem &aOption, const QModelIndex &aIndex) const override;
    bool editorEvent(QEvent *aEvent, QAbstractItemModel *aModel, const QStyleOptionViewItem &aOption,
                     const QModelIndex &aIndex) override;

protected:
    void initStyleOption(QStyleOptionViewItem *aOption, const QModelIndex &aIndex) const override;

private:
    static bool zrIsCentredCheck(const QModelIndex &aIndex);
    static QRect zrCheckRect(const QStyleOptionViewItem &aOption);

    QList<ZRCellRule> FRules;
    QHash<QString, ZRGridStyle> FStyles;
};
