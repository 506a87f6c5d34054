#include "platform/ZRAutoStart.h"

#include "common/ZRStationFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
const QString cEntryName = QStringLiteral("QUOR-ZAV");

QString zrExecLine()
{
    const QString vProgram = QCoreApplication::applicationFilePath();
    QString vLine = zrDesktopExecArgument(vProgram);
    const QString vStation = QDir(ZRStationFolder::zrPath()).canonicalPath();
    if (vStation != QDir(QCoreApplication::applicationDirPath()).canonicalPath())
        vLine += QStringLiteral(" --home ") + zrDesktopExecArgument(ZRStationFolder::zrPath());
    return vLine;
}
} // namespace

QString zrAutoStartPath()
{
    const QString vRoot = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(vRoot).filePath(QStringLiteral("autostart/") + cEntryName + QStringLiteral(".desktop"));
}

QString zrDesktopExecArgument(const QString &aArgument)
{
    static const QString cReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString vArgument = aArgument;
    vArgument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    bool vQuote = vArgument.isEmpty();
    for (const QChar vChar : vArgument)
        vQuote = vQuote || cReserved.contains(vChar);
    if (!vQuote)
        return vArgument;
    QString vQuoted;
    for (const QChar vChar : vArgument) {
        // Inside quotes ", `, $ and \ take a backslash; the file's string escaping doubles
        // every backslash once more.
        if (vChar == QLatin1Char('\\'))
            vQuoted += QStringLiteral("\\\\\\\\");
        else if (vChar == QLatin1Char('"') || vChar == QLatin1Char('`') || vChar == QLatin1Char('$'))
            vQuoted += QStringLiteral("\\\\") + vChar;
        else if (vChar == QLatin1Char('\n'))
            vQuoted += QStringLiteral("\\n");
        else
            vQuoted += vChar;
    }
    return QLatin1Char('"') + vQuoted + QLatin1Char('"');
}

void zrSetAutoStart(bool aOn)
{
    const QString vPath = zrAutoStartPath();
    if (!QDir().mkpath(QFileInfo(vPath).absolutePath()))
        return;
    const QString vEnabled = aOn ? QStringLiteral("true") : QStringLiteral("false");
    const QString vHidden = aOn ? QStringLiteral("false") : QStringLiteral("true");
    const QString vText = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=%1\n"
                                         "Exec=%2\n"
                                         "Terminal=false\n"
                                         "Hidden=%3\n"
                                         "X-GNOME-Autostart-enabled=%4\n")
                              .arg(cEntryName, zrExecLine(), vHidden, vEnabled);
    QSaveFile vFile(vPath);
    if (!vFile.open(QIODevice::WriteOnly))
        return;
    vFile.write(vText.toUtf8());
    vFile.commit();
}
