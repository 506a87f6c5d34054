#pragma once

#include <QString>
#include <QStringList>

// What the command line asks the station to do.
struct ZRCommandLine
{
    bool Headless = false;
    bool CreateDatabase = false;
    QString Home; // the station folder; empty: the executable's folder
};

// Parses the arguments; --help and --version print and exit the process.
ZRCommandLine zrParseCommandLine(const QStringList &aArguments);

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
