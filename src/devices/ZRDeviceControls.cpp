#include "devices/ZRDeviceControls.h"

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

} // namespace ZRDeviceControls
