#include "ui/Tf_Notification.h"

#include "common/ZRNotifier.h"
#include "ui/ZRFormats.h"
#include "ui/ZRGrid.h"
#include "ui/ZRNotificationModel.h"
#include "ui/ZRTranslation.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

Tf_Notification::Tf_Notification(QWidget *aParent)
    : ZRForm(aParent, Qt::Window)
{
    setObjectName(QStringLiteral("f_Notification"));
    setWindowTitle(QStringLiteral("Notification"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(640, 340);

    FModel = new ZRNotificationModel(this);
    dgrd_Notification = new QTableView(this);
    dgrd_Notification->setObjectName(QStringLiteral("dgrd_Notification"));
    dgrd_Notification->setModel(FModel);
    ZRGrid::zrInit(dgrd_Notification);
    ZRGrid::zrSetGridMode(dgrd_Notification, ZRGrid::gmReadOnlyRow);
    ZRGrid::zrSetColumn(dgrd_Notification, 0, 20, Qt::AlignCenter);
    ZRGrid::zrSetColumn(dgrd_Notification, 1, 16);
    dgrd_Notification->horizontalHeader()->setStretchLastSection(true);

    edt_Content = new QPlainTextEdit(this);
    edt_Content->setObjectName(QStringLiteral("edt_Content"));
    edt_Content->setReadOnly(true);
    edt_Content->setMaximumHeight(110);
    zrSetFontSize(edt_Content, 11);

    lbl_Count = new QLabel(this);
    lbl_Count->setObjectName(QStringLiteral("lbl_Count"));
    ZRTranslation::zrKeepText(lbl_Count);
    btn_Clear = new QPushButton(QStringLiteral("Clear"), this);
    btn_Clear->setObjectName(QStringLiteral("btn_Clear"));
    btn_Close = new QPushButton(QStringLiteral("Close"), this);
    btn_Close->setObjectName(QStringLiteral("btn_Close"));
    for (QPushButton *vButton : {btn_Clear, btn_Close})
        vButton->setMinimumSize(90, 30);

    auto *vButtons = new QHBoxLayout;
    vButtons->addWidget(lbl_Count);
    vButtons->addStretch();
    vButtons->addWidget(btn_Clear);
    vButtons->addWidget(btn_Close);
    auto *vLayout = new QVBoxLayout(this);
    vLayout->addWidget(dgrd_Notification, 1);
    vLayout->addWidget(edt_Content);
    vLayout->addLayout(vButtons);

    connect(btn_Clear, &QPushButton::clicked, this, [this] {
        FModel->zrClear();
        zrShowSelected();
    });
    connect(btn_Close, &QPushButton::clicked, this, &QWidget::close);
    connect(dgrd_Notification->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { zrShowSelected(); });
    connect(FModel, &QAbstractItemModel::rowsRemoved, this, [this] { zrShowSelected(); });
}

void Tf_Notification::oroutine_FormShow()
{
    if (!zrIsFirstShow())
        return;
    // Out of the way of the monitoring view's title bar: the bottom-right of the screen.
    if (const QScreen *vScreen = QGuiApplication::primaryScreen()) {
        const QRect vArea = vScreen->availableGeometry();
        move(vArea.right() - width() - 24, vArea.bottom() - height() - 48);
    }
}

void Tf_Notification::zrAdd(const QList<ZRNotification> &aEntries)
{
    FModel->zrAdd(aEntries);
    dgrd_Notification->setCurrentIndex(dgrd_Notification->model()->index(0, 0));
    dgrd_Notification->scrollToTop();
    zrShowSelected();
    if (!isVisible())
        show();
}

void Tf_Notification::zrRemove(const QString &aText)
{
    FModel->zrRemove(aText);
}

void Tf_Notification::zrShowSelected()
{
    const QModelIndex vCurrent = dgrd_Notification->currentIndex();
    const bool vAny = vCurrent.isValid() && vCurrent.row() < FModel->rowCount();
    edt_Content->setPlainText(vAny ? ZRFormats::zrShownText(FModel->zrEntry(vCurrent.row()).Content) : QString());
    lbl_Count->setText(
        QStringLiteral("Entries: %1 (the newest %2 are kept)").arg(FModel->rowCount()).arg(FModel->zrCap()));
}
