#pragma once

#include <QString>
#include <functional>

class QAbstractItemModel;
class QLayout;
class QObject;
class QPushButton;
class QTableView;
class QWidget;

// The controls every tab of the device screen is made of, named for the tests and translation.
namespace ZRDeviceControls {

// A tool bar button on aParent, added to aLayout; Enter in a grid never presses it.
QPushButton *zrButton(QWidget *aParent, QLayout *aLayout, const QString &aName, const QString &aText);
QTableView *zrGridView(QWidget *aParent, const QString &aName);
// aSlot runs, in aContext, whenever aModel's rows or cells change.
void zrOnChange(QAbstractItemModel *aModel, QObject *aContext, const std::function<void()> &aSlot);

// The title over the messages and questions of the bells' and the aliases' tabs.
inline const QString cScreenTitle = QStringLiteral("Device");
void zrShowError(const QString &aText);

} // namespace ZRDeviceControls
