#include "devices/ZRDeviceControls.h"

#include "common/ZRNotifier.h"

#include <QAbstractItemModel>
#include <QLayout>
#include <QPushButton>
#include <QTableView>

namespace ZRDeviceControls {

QPushButton *zrButton(QWidget *aParent, QLayout *aLayout, const QString &aName, const QString &aText)
{
    auto *vButton = new QPushButton(aText, aParent);
    vButton->setObjectName(aName);
    vButton->setAutoDefault(false);
    aLayout->addWidget(vButton);
    return vButton;
}

QTableView *zrGridView(QWidget *aParent, const QString &aName)
{
    auto *vView = new QTableView(aParent);
    vView->setObjectName(aName);
    vView->setAlternatingRowColors(true);
    return vView;
}

void zrOnChange(QAbstractItemModel *aModel, QObject *aContext, const std::function<void()> &aSlot)
{
    QObject::connect(aModel, &QAbstractItemModel::dataChanged, aContext, aSlot);
    QObject::connect(aModel, &QAbstractItemModel::rowsInserted, aContext, aSlot);
    QObject::connect(aModel, &QAbstractItemModel::rowsRemoved, aContext, aSlot);
    QObject::connect(aModel, &QAbstractItemModel::modelReset, aContext, aSlot);
}

void zrShowError(const QString &aText)
{
    ZRNotifier::zrInstance().zrShowMessage(cScreenTitle, aText);
}

} // namespace ZRDeviceControls
