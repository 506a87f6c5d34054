// stationscreens --home DIR WINDOW
//   WINDOW: main, about, config:<tab> (Appearance01, Appearance02, Etc, Account, Admin)
// Starts the station core on the folder's embedded database and shows that window at the top
// left corner until it is ended; scripts/screenshots takes the pictures.
#include "app/Tf_Main.h"
#include "app/ZRStationCore.h"
#include "common/ZRException.h"
#include "common/ZRStationFolder.h"
#include "config/Tf_Config.h"
#include "store/ZRQuitSignals.h"
#include "ui/ZRFormats.h"
#include "ui/ZRWindowNotifier.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication vApp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    zrQuitOnSignals();
    const QStringList vArgs = QApplication::arguments();
    if (vArgs.size() != 4 || vArgs.at(1) != QLatin1String("--home")) {
        std::fputs("usage: stationscreens --home DIR main|about|config:TAB\n", stderr);
        return 2;
    }
    ZRStationFolder::zrSetPath(vArgs.at(2));
    const QString vWindow = vArgs.at(3);
    try {
        ZRStationFolder::zrPrepare();
        ZRFormats::zrInstall();
        ZRWindowNotifier vNotifier;
        vNotifier.zrSetBlocking(false);
        vNotifier.zrInstall();
        Tf_Main vMain(std::make_unique<ZRStationCore>());
        if (!vMain.zrStart(nullptr))
            return 1;
        if (vWindow == QLatin1String("main")) {
            vMain.show();
            vMain.move(0, 0);
        } else if (vWindow == QLatin1String("about")) {
            QTimer::singleShot(0, &vMain, &Tf_Main::mmi_AboutClick);
        } else if (vWindow.startsWith(QLatin1String("config:"))) {
            vMain.mmi_ConfigClick();
            auto *vConfig = static_cast<Tf_Config *>(vMain.zrConfigWindow());
            const QString vTab = vWindow.mid(7);
            if (vTab == QLatin1String("Admin"))
                vConfig->zrToggleAdmin();
            for (int i = 0; i < vConfig->pc_Config()->count(); ++i)
                if (vConfig->pc_Config()->tabText(i) == vTab)
                    vConfig->pc_Config()->setCurrentIndex(i);
            vConfig->move(0, 0);
        } else {
            std::fprintf(stderr, "unknown window: %s\n", qPrintable(vWindow));
            return 2;
        }
        return QApplication::exec();
    } catch (const ZRError &vError) {
        std::fprintf(stderr, "%s\n", qPrintable(vError.message()));
        return 1;
    }
}
