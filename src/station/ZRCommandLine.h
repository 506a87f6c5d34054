#pragma once

#include <QString>
#include <QStringList>

// What the command line asks the station to do.
struct ZRCommandLine
{
    bool Headless = false;
    bool CreateDatabase = false;
    QString Home; // the station folder; empty: the default (ZRStationFolder::zrDefaultPath)
};

// The exit code of a command line the station cannot follow, and of a desktop start without a
// display.
constexpr int cUsageError = 2;

// Parses the arguments; --help and --version print and exit the process, as does a usage error
// (on stderr, with cUsageError).
ZRCommandLine zrParseCommandLine(const QStringList &aArguments);
// What is wrong with the arguments (an unknown option, a missing value), '' when nothing; needs
// no application object, so it runs before the station decides whether to open windows.
QString zrCommandLineError(const QStringList &aArguments);
// The usage error's lines for stderr.
QString zrUsageText(const QString &aError);

// The station's version, its build type and the versions of the libraries it runs on.
struct ZRVersionInfo
{
    QString Version;
    QString BuildType;
    QString Qt;
    QString FirebirdClient;
};
ZRVersionInfo zrVersionInfo();

// The lines --version prints.
QString zrVersionText();
