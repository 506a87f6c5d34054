#include "config/ZRConfigDialogs.h"

#include <QColorDialog>
#include <QFileDialog>

namespace ZRConfigDialogs {

namespace {
ZRColorChooser gColor;
ZRPathChooser gFolder;
ZRPathChooser gPicture;
} // namespace

std::optional<QColor> zrChooseColor(QWidget *aParent, const QColor &aInitial)
{
    if (gColor)
        return gColor(aParent, aInitial);
    const QColor vColor = QColorDialog::getColor(aInitial, aParent, QStringLiteral("Colour"));
    return vColor.isValid() ? std::optional<QColor>(vColor) : std::nullopt;
}

QString zrChooseFolder(QWidget *aParent, const QString &aInitial)
{
    if (gFolder)
        return gFolder(aParent, aInitial);
    return QFileDialog::getExistingDirectory(aParent, QStringLiteral("Backup folder"), aInitial);
}

QString zrChoosePicture(QWidget *aParent, const QString &aInitial)
{
    if (gPicture)
        return gPicture(aParent, aInitial);
    return QFileDialog::getOpenFileName(aParent, QStringLiteral("Logo"), aInitial,
                                        QStringLiteral("Pictures (*.png *.jpg *.jpeg *.gif *.bmp)"));
}

void zrSetColorChooser(ZRColorChooser aChooser)
{
    gColor = std::move(aChooser);
}

void zrSetFolderChooser(ZRPathChooser aChooser)
{
    gFolder = std::move(aChooser);
}

void zrSetPictureChooser(ZRPathChooser aChooser)
{
    gPicture = std::move(aChooser);
}

} // namespace ZRConfigDialogs
