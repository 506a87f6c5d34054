#include "app/ZRCommandLine.h"
#include "common/ZRStationFolder.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication vApp(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("station"));
    const ZRCommandLine vLine = zrParseCommandLine(QCoreApplication::arguments());
    if (!vLine.Home.isEmpty())
        ZRStationFolder::zrSetPath(vLine.Home);
    std::fputs("The station is not assembled yet; see --version.\n", stderr);
    return 0;
}
