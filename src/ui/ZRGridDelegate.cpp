#include "ui/ZRGridDelegate.h"

#include "ui/ZRContrast.h"
#include "ui/ZRFormats.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
// How much darker a ruled cell is drawn while selected (QColor::darker).
constexpr int cSelectedShade = 160;
} // namespace

ZRGridDelegate::ZRGridDelegate(QObject *aParent)
    : QStyledItemDelegate(aParent)
{
}

void ZRGridDelegate::zrAddRule(ZRCellRule aRule)
{
    FRules.append(std::move(aRule));
    if (auto *vView = qobject_cast<QAbstractItemView *>(parent()))
        vView->viewport()->update();
}

void ZRGridDelegate::zrClearRules()
{
    FRules.clear();
}

void ZRGridDelegate::zrSetStyle(const QString &aSlot, const ZRGridStyle &aStyle)
{
    FStyles.insert(aSlot, aStyle);
    if (auto *vView = qobject_cast<QAbstractItemView *>(parent()))
        vView->viewport()->update();
}

ZRCellColors ZRGridDelegate::zrCellColors(const QModelIndex &aIndex) const
{
    ZRCellColors vColors;
    const QString vRowSlot = aIndex.row() % 2 == 0 ? QStringLiteral("ContentEven") : QStringLiteral("ContentOdd");
    for (const QString &vSlot : {vRowSlot, QStringLiteral("Content"), QStringLiteral("Background")}) {
        const ZRGridStyle vStyle = FStyles.value(vSlot);
        if (!vColors.Background.isValid())
            vColors.Background = vStyle.Color;
        if (!vColors.Text.isValid())
            vColors.Text = vStyle.TextColor;
    }
    if (const std::optional<ZRCellColors> vRuled = zrRuledColors(aIndex)) {
        if (vRuled->Background.isValid())
            vColors.Background = vRuled->Background;
        if (vRuled->Text.isValid())
            vColors.Text = vRuled->Text;
    }
    return vColors;
}

std::optional<ZRCellColors> ZRGridDelegate::zrRuledColors(const QModelIndex &aIndex) const
{
    for (const ZRCellRule &vRule : FRules) {
        if (const std::optional<ZRCellColors> vRuled = vRule(aIndex))
            return vRuled;
    }
    return std::nullopt;
}

QString ZRGridDelegate::displayText(const QVariant &aValue, const QLocale &aLocale) const
{
    Q_UNUSED(aLocale);
    return ZRFormats::zrDisplayText(aValue);
}

void ZRGridDelegate::initStyleOption(QStyleOptionViewItem *aOption, const QModelIndex &aIndex) const
{
    QStyledItemDelegate::initStyleOption(aOption, aIndex);
    const ZRCellColors vColors = zrCellColors(aIndex);
    if (vColors.Background.isValid())
        aOption->backgroundBrush = vColors.Background;
    if (vColors.Text.isValid()) {
        aOption->palette.setColor(QPalette::Text, vColors.Text);
        aOption->palette.setColor(QPalette::WindowText, vColors.Text);
    }
    const ZRGridStyle vSelection = FStyles.value(QStringLiteral("Selection"));
    if (vSelection.Color.isValid())
        aOption->palette.setColor(QPalette::Active, QPalette::Highlight, vSelection.Color);
    if (vSelection.TextColor.isValid())
        aOption->palette.setColor(QPalette::Active, QPalette::HighlightedText, vSelection.TextColor);
    const ZRGridStyle vInactive = FStyles.value(QStringLiteral("Inactive"));
    if (vInactive.Color.isValid())
        aOption->palette.setColor(QPalette::Inactive, QPalette::Highlight, vInactive.Color);
    if (vInactive.TextColor.isValid())
        aOption->palette.setColor(QPalette::Inactive, QPalette::HighlightedText, vInactive.TextColor);
    const ZRGridStyle vContent = FStyles.value(QStringLiteral("Content"));
    if (vContent.Font)
        aOption->font = *vContent.Font;
    // A selected cell of a rule keeps the rule's colour, a shade darker, so the selection does
    // not hide what the rule says (an open call stays red); its text is what reads best on it.
    const std::optional<ZRCellColors> vRuled = zrRuledColors(aIndex);
    if (vRuled && vRuled->Background.isValid()) {
        const QColor vSelected = vRuled->Background.darker(cSelectedShade);
        for (const QPalette::ColorGroup vGroup : {QPalette::Active, QPalette::Inactive}) {
            aOption->palette.setColor(vGroup, QPalette::Highlight, vSelected);
            aOption->palette.setColor(vGroup, QPalette::HighlightedText, ZRContrast::zrTextOn(vSelected));
        }
    }
}

bool ZRGridDelegate::zrIsCentredCheck(const QModelIndex &aIndex)
{
    return aIndex.data(Qt::CheckStateRole).isValid() && aIndex.data(Qt::DisplayRole).toString().isEmpty() &&
           (aIndex.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHCenter);
}

QRect ZRGridDelegate::zrCheckRect(const QStyleOptionViewItem &aOption)
{
    const QStyle *vStyle = aOption.widget ? aOption.widget->style() : QApplication::style();
    QStyleOptionButton vButton;
    const QRect vIndicator = vStyle->subElementRect(QStyle::SE_CheckBoxIndicator, &vButton, aOption.widget);
    QRect vRect(QPoint(0, 0), vIndicator.size());
    vRect.moveCenter(aOption.rect.center());
    return vRect;
}

void ZRGridDelegate::paint(QPainter *aPainter, const QStyleOptionViewItem &aOption, const QModelIndex &aIndex) const
{
    if (!zrIsCentredCheck(aIndex)) {
        QStyledItemDelegate::paint(aPainter, aOption, aIndex);
        return;
    }
    QStyleOptionViewItem vOption = aOption;
    initStyleOption(&vOption, aIndex);
    const QStyle *vStyle = vOption.widget ? vOption.widget->style() : QApplication::style();
    // The cell without its box, then the box in the middle.
    vOption.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    vStyle->drawControl(QStyle::CE_ItemViewItem, &vOption, aPainter, vOption.widget);
    QStyleOptionViewItem vCheck = vOption;
    vCheck.rect = zrCheckRect(aOption);
    vCheck.state &= ~QStyle::State_HasFocus;
    switch (aIndex.data(Qt::CheckStateRole).value<Qt::CheckState>()) {
    case Qt::Checked:
        vCheck.state |= QStyle::State_On;
        break;
    case Qt::PartiallyChecked:
        vCheck.state |= QStyle::State_NoChange;
        break;
    case Qt::Unchecked:
        vCheck.state |= QStyle::State_Off;
        break;
    }
    vStyle->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &vCheck, aPainter, vOption.widget);
}

bool ZRGridDelegate::editorEvent(QEvent *aEvent, QAbstractItemModel *aModel, const QStyleOptionViewItem &aOption,
                                 const QModelIndex &aIndex)
{
    if (!zrIsCentredCheck(aIndex))
        return QStyledItemDelegate::editorEvent(aEvent, aModel, aOption, aIndex);
    const Qt::ItemFlags vFlags = aModel->flags(aIndex);
    if (!(vFlags & Qt::ItemIsUserCheckable) || !(vFlags & Qt::ItemIsEnabled))
        return false;
    if (aEvent->type() == QEvent::MouseButtonRelease) {
        const auto *vMouse = static_cast<QMouseEvent *>(aEvent);
        if (vMouse->button() != Qt::LeftButton || !zrCheckRect(aOption).contains(vMouse->position().toPoint()))
            return false;
    } else if (aEvent->type() == QEvent::MouseButtonPress || aEvent->type() == QEvent::MouseButtonDblClick) {
        return zrCheckRect(aOption).contains(static_cast<QMouseEvent *>(aEvent)->position().toPoint());
    } else if (aEvent->type() == QEvent::KeyPress) {
        const int vKey = static_cast<QKeyEvent *>(aEvent)->key();
        if (vKey != Qt::Key_Space && vKey != Qt::Key_Select)
            return false;
    } else {
        return false;
    }
    const bool vChecked = aIndex.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    return aModel->setData(aIndex, vChecked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}
