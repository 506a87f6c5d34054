#pragma once

#include <QString>

class QLayout;
class QPushButton;
class QTableView;
class QWidget;

// The controls every tab of the device screen is made of, named for the tests and translation.
namespace ZRDeviceControls {

// A tool bar button on aParent, added to aLayout; Enter in a grid never presses it.
QPushButton *zrButton(QWidget *aParent, QLayout *aLayout, const QString &aName, const QString &aText);
QTableView *zrGridView(QWidget *aParent, const QString &aName);

} // namespace ZRDeviceControls
