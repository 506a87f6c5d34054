#include "ZRScreenshot.h"

#include "common/ZRStationFolder.h"
#include "fixtures/ZRTestStation.h"
#include "fixtures/ZRTestUserConfig.h"
#include "ui/ZRFormats.h"
#include "ui/ZRWindowNotifier.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace ZRScreenshot {

void ZRScene::zrShow(QWidget *aWindow)
{
    FWindow = aWindow;
    aWindow->show();
    aWindow->raise();
    aWindow->activateWindow();
}

QString ZRScene::zrStationPath() const
{
    return ZRStationFolder::zrPath();
}

int zrMain(int aArgc, char **aArgv, const QMap<QString, ZRSceneBuilder> &aScenes)
{
    QApplication vApplication(aArgc, aArgv);
    QApplication::setApplicationName(QStringLiteral("station"));
    ZRFormats::zrInstall();
    const QStringList vArguments = QApplication::arguments();
    if (vArguments.size() < 2 || !aScenes.contains(vArguments.at(1))) {
        for (const QString &vName : aScenes.keys())
            std::printf("%s\n", qPrintable(vName));
        return vArguments.size() < 2 ? 0 : 2;
    }

    ZRTestStation vStation;
    ZRTestUserConfig vUserConfig;
    ZRWindowNotifier vNotifier;
    vNotifier.zrInstall();
    ZRScene vScene;
    aScenes.value(vArguments.at(1))(vScene);

    // Let the window manager place and the widgets paint before the picture is taken.
    QTimer::singleShot(900, [&vScene] {
        QRect vFrame = vScene.zrWindow() ? vScene.zrWindow()->frameGeometry() : QRect();
        std::printf("ready %d %d %d %d\n", vFrame.x(), vFrame.y(), vFrame.width(), vFrame.height());
        std::fflush(stdout);
    });
    QTimer::singleShot(120000, &vApplication, &QCoreApplication::quit);
    return vApplication.exec();
}

} // namespace ZRScreenshot
