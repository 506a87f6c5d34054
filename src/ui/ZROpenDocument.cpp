#include "ui/ZROpenDocument.h"

#include "common/ZRNotifier.h"

#include <QDesktopServices>
#include <QUrl>

bool zrOpenDocument(const QString &aFileName, const QString &aFailureText)
{
    // The desktop's opener starts the program and returns; nothing here waits for the program.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(aFileName)))
        return true;
    ZRNotifier::zrInstance().zrShowMessage(QStringLiteral("Open"), aFailureText + QStringLiteral("\r") + aFileName);
    return false;
}
