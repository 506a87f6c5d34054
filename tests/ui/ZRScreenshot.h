#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

// A program that puts one window of the station on the screen for scripts/screenshots, in a
// station folder of its own with the window notifier installed:
//
//   int main(int argc, char **argv)
//   {
//       return ZRScreenshot::zrMain(argc, argv, {
//           {"bell", [](ZRScreenshot::ZRScene &aScene) {
//                auto &vForm = aScene.zrKeep(std::make_unique<Tf_Bell>(...));
//                aScene.zrShow(&vForm);
//            }},
//       });
//   }
//
// "program NAME" shows that scene, prints "ready X Y W H" (the window's frame on the screen)
// once it is painted and runs until it is ended; "program" alone lists the scenes.
namespace ZRScreenshot {

class ZRScene
{
public:
    // Keeps aObject alive while the scene runs; answers it.
    template <class T> T &zrKeep(std::unique_ptr<T> aObject)
    {
        T &vObject = *aObject;
        FKept.push_back(std::shared_ptr<T>(std::move(aObject)));
        return vObject;
    }
    // Shows aWindow; the picture is cropped to the last window shown.
    void zrShow(QWidget *aWindow);
    QWidget *zrWindow() const { return FWindow; }
    // The station folder of the scene (data/, sound/, ...).
    QString zrStationPath() const;

private:
    QList<std::shared_ptr<void>> FKept;
    QWidget *FWindow = nullptr;
};

using ZRSceneBuilder = std::function<void(ZRScene &aScene)>;

int zrMain(int aArgc, char **aArgv, const QMap<QString, ZRSceneBuilder> &aScenes);

} // namespace ZRScreenshot
