#pragma once

#include <QString>

// Opens a file the station wrote (an exported list, the manual) with the desktop's program for
// it. When none takes it, the person is told "Not Found Excel Application Or Failed To Open"
// (aFailureText), and false is answered.
bool zrOpenDocument(const QString &aFileName,
                    const QString &aFailureText = QStringLiteral("Not Found Excel Application Or Failed To Open"));
