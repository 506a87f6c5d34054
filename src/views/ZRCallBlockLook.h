#pragma once

#include "views/ZRBarPainter.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <array>

class QPainter;

// Everything a call block shows at one moment; zrPaintCallBlock draws it, nothing else.
struct ZRCallBlockLook
{
    static constexpr int zrOuterMargin = 3;
    static constexpr int zrShadowOffset = 5;
    static constexpr int zrMainBorderWidth = 16;

    // Display1, Display2, the user who received the call, the pass time.
    struct ZRRow
    {
        QString Text;
        QColor Color;
        int PixelSize = 0; // 0: not drawn
    };

    bool Empty = true;
    QImage Logo; // drawn while empty; a null image draws nothing
    int BorderWidth = 10;
    QColor Border;
    QColor Fill;
    std::array<ZRRow, 4> Rows;
    // Shares of the grid's height for the four rows and the bar; they need not sum up to 100.
    std::array<int, 5> RowPercent{};
    ZRBarLook Bar;
    QFont Font;
    // Open calls no block has room for, said in the corner ("+189"); 0 says nothing.
    int Hidden = 0;
    // The flat colour the block lies on; the block then covers every pixel of its rectangle.
    // Invalid: what lies below shows through the margins.
    QColor Backdrop;

    // 16 for the main block's border width, 10 for any other.
    int zrRounding() const { return BorderWidth == zrMainBorderWidth ? 16 : 10; }
};

namespace ZRCallBlockGeometry {

// The rounded panel inside a block of aBlock: the outer margin and the shadow taken off.
QRect zrPanel(const QRect &aBlock);
// The grid of the rows: the panel less its inner padding (the rounding) on every side.
QRect zrGrid(const QRect &aBlock, int aRounding);
// Row aIndex (0..4) of aGrid by the shares; rounding gives the remainder to the last rows.
QRect zrRow(const QRect &aGrid, const std::array<int, 5> &aPercent, int aIndex);
// The dark tab of the hidden calls in the panel's top right corner; empty without hidden calls.
QRect zrHiddenTab(const QRect &aBlock, const ZRCallBlockLook &aLook);
// Where text row aIndex (0..3) of a block is drawn and fitted: its row, less the hidden tab.
QRect zrTextRow(const QRect &aBlock, const ZRCallBlockLook &aLook, int aIndex);
// All four of them, the hidden tab measured once.
std::array<QRect, 4> zrTextRows(const QRect &aBlock, const ZRCallBlockLook &aLook);

} // namespace ZRCallBlockGeometry

// A row's own colour where it reads on the fill, else black or white, whichever reads better.
QColor zrReadableTextColor(const QColor &aText, const QColor &aFill);

// What the pass time (row 3) and the bar take of a block: all that changes from second to second
// while the colours hold.
QRect zrTickingRect(const QRect &aBlock, const ZRCallBlockLook &aLook);

// Draws aLook from a picture of its still parts (panel, colours, texts but the pass time, hidden
// tab), made once for each look and size, then the pass time and the bar over it.
void zrPaintCallBlock(QPainter &aPainter, const QRect &aBlock, const ZRCallBlockLook &aLook);
