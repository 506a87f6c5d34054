#include "platform/ZRUserStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QString ZRUserStore::zrLocation(const QString &aKeyPath)
{
    // Only plain names: a key path never leaves the config folder.
    QStringList vParts =
        QString(aKeyPath).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    vParts.removeAll(QStringLiteral("."));
    vParts.removeAll(QStringLiteral(".."));
    const QString vRoot = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(vRoot).filePath(vParts.join(QLatin1Char('/')) + QStringLiteral(".conf"));
}

bool ZRUserStore::zrKeyExists(const QString &aKeyPath)
{
    return QFileInfo(zrLocation(aKeyPath)).isFile();
}

bool ZRUserStore::zrCreateKey(const QString &aKeyPath)
{
    if (zrKeyExists(aKeyPath))
        return true;
    const QString vLocation = zrLocation(aKeyPath);
    if (!QDir().mkpath(QFileInfo(vLocation).absolutePath()))
        return false;
    QFile vFile(vLocation);
    return vFile.open(QIODevice::WriteOnly | QIODevice::Append);
}

QString ZRUserStore::zrReadString(const QString &aKeyPath, const QString &aName)
{
    if (!zrKeyExists(aKeyPath))
        return QString();
    const QSettings vKey(zrLocation(aKeyPath), QSettings::NativeFormat);
    return vKey.value(aName).toString();
}

bool ZRUserStore::zrWriteString(const QString &aKeyPath, const QString &aName, const QString &aValue)
{
    if (!zrKeyExists(aKeyPath))
        return false;
    QSettings vKey(zrLocation(aKeyPath), QSettings::NativeFormat);
    vKey.setValue(aName, aValue);
    vKey.sync();
    return vKey.status() == QSettings::NoError;
}
