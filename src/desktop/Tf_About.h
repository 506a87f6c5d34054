#pragma once

#include "ui/ZRForm.h"

#include <QList>
#include <QString>
#include <utility>

// "ABOUT": the station's name, version and build type, the Qt and Firebird client versions and
// the station folder, shown modally.
class Tf_About : public ZRForm
{
    Q_OBJECT

public:
    explicit Tf_About(QWidget *aParent = nullptr);

    // Caption and value of each line the window shows.
    static QList<std::pair<QString, QString>> zrAboutLines();
};
