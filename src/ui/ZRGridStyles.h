#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// One named style of the grids: a background, a text colour and a font, each optional.
struct ZRGridStyle
{
    QColor Color;     // background; invalid: not set
    QColor TextColor; // invalid: not set
    std::optional<QFont> Font;

    bool zrIsEmpty() const { return !Color.isValid() && !TextColor.isValid() && !Font; }
};

// The style slots every grid has ("Content", "Header", "Selection", ...) and the shared styles
// "cxGridStyle_" + slot that fill a grid's empty slots when ZRGrid::zrInit runs. Change a shared
// style before the grids are set up to give all of them one look:
//
//   ZRGridStyles::zrShared().zrSetStyle("cxGridStyle_Header", {QColor("#dde4ee"), Qt::black});
//
// A screen colours one grid through its delegate (ZRGridDelegate::zrSetStyle).
class ZRGridStyles
{
public:
    static const QStringList &zrSlots();
    static QString zrStyleName(const QString &aSlot) { return QStringLiteral("cxGridStyle_") + aSlot; }

    static ZRGridStyles &zrShared();

    ZRGridStyle zrStyle(const QString &aName) const;
    void zrSetStyle(const QString &aName, const ZRGridStyle &aStyle);

private:
    ZRGridStyles();

    QHash<QString, ZRGridStyle> FStyles;
};
