#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The choosers the configuration screen opens: a colour, a folder, a picture file. Tests put
// their answer in place of the dialog.
namespace ZRConfigDialogs {

using ZRColorChooser = std::function<std::optional<QColor>(QWidget *aParent, const QColor &aInitial)>;
using ZRPathChooser = std::function<QString(QWidget *aParent, const QString &aInitial)>;

// QColorDialog; nullopt when cancelled.
std::optional<QColor> zrChooseColor(QWidget *aParent, const QColor &aInitial);
// A folder; '' when cancelled.
QString zrChooseFolder(QWidget *aParent, const QString &aInitial);
// A picture file; '' when cancelled.
QString zrChoosePicture(QWidget *aParent, const QString &aInitial);

// Empty functions put the dialogs back.
void zrSetColorChooser(ZRColorChooser aChooser);
void zrSetFolderChooser(ZRPathChooser aChooser);
void zrSetPictureChooser(ZRPathChooser aChooser);

} // namespace ZRConfigDialogs
