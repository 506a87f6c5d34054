// Writes the station's own bell pictures as PNG files; image/draw-pictures turns them into the
// shipped GIF files. Usage: bellpictures DIR [SIZE]
#include "views/ZRBellPictures.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication vApp(argc, argv);
    const QStringList vArgs = vApp.arguments();
    if (vArgs.size() < 2) {
        std::fprintf(stderr, "usage: bellpictures DIR [SIZE]\n");
        return 2;
    }
    const QDir vDir(vArgs.at(1));
    const int vSize = vArgs.size() > 2 ? vArgs.at(2).toInt() : 64;
    for (const ZRBellPicture vPicture : {ZRBellPicture::bpCall, ZRBellPicture::bpCancel}) {
        const QString vName =
            ZRBellPictures::zrFileName(vPicture).replace(QLatin1String(".gif"), QLatin1String(".png"));
        if (!ZRBellPictures::zrBuiltIn(vPicture, vSize).save(vDir.filePath(vName))) {
            std::fprintf(stderr, "bellpictures: cannot write %s\n", qPrintable(vDir.filePath(vName)));
            return 1;
        }
    }
    return 0;
}
