#pragma once

#include "ui/ZRGridDelegate.h"
#include "ui/ZRGridModel.h"

#include <QFont>
#include <QString>

class QAbstractItemModel;
class QModelIndex;
class QTableView;

// One look for every grid of the station. Call zrInit from the form's show handler after
// the view has its model (a ZRDataSet or any table model):
//
//   void Tf_Bell::oroutine_FormShow() {
//       if (!zrIsFirstShow()) return;
//       ZRGridModel &vGrid = ZRGrid::zrInit(dgrd_Bell);           // GulimChe 9, grid mode 1
//       ZRGrid::zrSetGridMode(dgrd_Bell, ZRGrid::gmEditCell);
//       ZRGrid::zrSetColumn(dgrd_Bell, vGrid.zrColumn("BEL_CHIP"), 14, Qt::AlignCenter);
//   }
//
// zrInit puts a ZRGridModel over the model (the view's selection indexes stay those of the
// source, row for row), gives the view a ZRGridDelegate, the font, 20-pixel rows, a centred
// header, the shared style slots (ZRGridStyles), and formats every column by its name. Widths
// and hidden columns set through here (and widths a person drags) survive a refresh of the
// data; columns that appear later (a data set opened after the set-up) are formatted then.
namespace ZRGrid {

enum ZRGridMode {
    gmReadOnlyCell = 1, // read-only, one cell selected
    gmEditCell = 3,     // editable, one cell selected
    gmReadOnlyRow = 4   // read-only, whole rows selected
};

inline constexpr int cRowHeight = 20;
inline constexpr int cMinColumnWidth = 64;
inline constexpr double cPixelsPerCharacter = 7.56;

ZRGridModel &zrInit(QTableView *aView, const QString &aFontName = QStringLiteral("GulimChe"), int aFontSize = 9,
                    QFont::Weight aWeight = QFont::Normal, bool aItalic = false);

// The grid's presentation, after zrInit.
ZRGridModel *zrModel(const QTableView *aView);
ZRGridDelegate *zrDelegate(const QTableView *aView);

// zrInit puts its own model over the screen's (often a filter over the data): an index of the
// view belongs to none of the screen's models. These map through every proxy in between.
// The index of aModel behind aViewIndex; invalid when aModel is not behind the view.
QModelIndex zrSourceIndex(const QTableView *aView, const QModelIndex &aViewIndex, const QAbstractItemModel *aModel);
// The view's index of aIndex, an index of a model behind the view (or of the view's own).
QModelIndex zrViewIndex(const QTableView *aView, const QModelIndex &aIndex);

// Modes 1, 3 and 4; any other raises "Undefined GridMode: " + the value.
void zrSetGridMode(QTableView *aView, int aMode);
int zrGridMode(const QTableView *aView);

// Characters to pixels: characters x 7.56 rounded up, at least 64.
int zrWidthFromCharacters(int aCharacters);
void zrSetColumn(QTableView *aView, int aColumn, int aCharacters, Qt::Alignment aAlignment = Qt::AlignLeft);
// Hidden columns stay hidden when the data is read again (QTableView alone forgets it).
void zrSetColumnHidden(QTableView *aView, int aColumn, bool aHidden);
// Width, alignment and check box of a column by its name and caption.
void zrAutoFormat(QTableView *aView, int aColumn);

} // namespace ZRGrid
