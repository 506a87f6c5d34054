#include "ui/ZRGridStyles.h"

const QStringList &ZRGridStyles::zrSlots()
{
    static const QStringList vSlots{QStringLiteral("Background"),
                                    QStringLiteral("Content"),
                                    QStringLiteral("ContentEven"),
                                    QStringLiteral("ContentOdd"),
                                    QStringLiteral("FilterBox"),
                                    QStringLiteral("FilterRowInfoText"),
                                    QStringLiteral("FindPanel"),
                                    QStringLiteral("Footer"),
                                    QStringLiteral("GroupByBox"),
                                    QStringLiteral("GroupFooterSortedSummary"),
                                    QStringLiteral("GroupSortedSummary"),
                                    QStringLiteral("GroupSummary"),
                                    QStringLiteral("Header"),
                                    QStringLiteral("Inactive"),
                                    QStringLiteral("IncSearch"),
                                    QStringLiteral("Indicator"),
                                    QStringLiteral("InplaceEditFormGroup"),
                                    QStringLiteral("InplaceEditFormItem"),
                                    QStringLiteral("InplaceEditFormItemHotTrack"),
                                    QStringLiteral("Navigator"),
                                    QStringLiteral("NavigatorInfoPanel"),
                                    QStringLiteral("NewItemRowInfoText"),
                                    QStringLiteral("Preview"),
                                    QStringLiteral("SearchResultHighlight"),
                                    QStringLiteral("Selection")};
    return vSlots;
}

ZRGridStyles &ZRGridStyles::zrShared()
{
    static ZRGridStyles vShared;
    return vShared;
}

ZRGridStyles::ZRGridStyles()
{
    // A calm look that reads at night: white cells, light grey header, strong blue selection.
    const QColor vText(0x20, 0x20, 0x20);
    FStyles.insert(zrStyleName(QStringLiteral("Background")), {QColor(Qt::white), vText, std::nullopt});
    FStyles.insert(zrStyleName(QStringLiteral("Content")), {QColor(Qt::white), vText, std::nullopt});
    FStyles.insert(zrStyleName(QStringLiteral("ContentOdd")), {QColor(0xF4, 0xF6, 0xF9), vText, std::nullopt});
    FStyles.insert(zrStyleName(QStringLiteral("Header")), {QColor(0xE1, 0xE6, 0xEE), vText, std::nullopt});
    FStyles.insert(zrStyleName(QStringLiteral("Selection")),
                   {QColor(0x2F, 0x6F, 0xC0), QColor(Qt::white), std::nullopt});
    FStyles.insert(zrStyleName(QStringLiteral("Inactive")), {QColor(0xC8, 0xD4, 0xE6), vText, std::nullopt});
}

ZRGridStyle ZRGridStyles::zrStyle(const QString &aName) const
{
    return FStyles.value(aName);
}

void ZRGridStyles::zrSetStyle(const QString &aName, const ZRGridStyle &aStyle)
{
    FStyles.insert(aName, aStyle);
}
