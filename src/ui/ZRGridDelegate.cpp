#include "ui/ZRGridDelegate.h"

#include "ui/ZRFormats.h"

#include <QAbstractItemView>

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
    for (const ZRCellRule &vRule : FRules) {
        if (const std::optional<ZRCellColors> vRuled = vRule(aIndex)) {
            if (vRuled->Background.isValid())
                vColors.Background = vRuled->Background;
            if (vRuled->Text.isValid())
                vColors.Text = vRuled->Text;
            break;
        }
    }
    return vColors;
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
}
