#include "desktop/Tf_About.h"

#include "common/ZRStationFolder.h"
#include "station/ZRCommandLine.h"
#include "ui/ZRTranslation.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

Tf_About::Tf_About(QWidget *aParent)
    : ZRForm(aParent, Qt::Dialog)
{
    setObjectName(QStringLiteral("f_About"));
    setWindowTitle(QStringLiteral("About"));
    auto *vLayout = new QVBoxLayout(this);
    vLayout->setContentsMargins(24, 20, 24, 16);
    vLayout->setSpacing(12);

    auto *lbl_Product = new QLabel(QStringLiteral("QUOR Monitoring Program V2"), this);
    lbl_Product->setObjectName(QStringLiteral("lbl_Product"));
    QFont vFont = lbl_Product->font();
    vFont.setPointSizeF(vFont.pointSizeF() * 1.5);
    vFont.setBold(true);
    lbl_Product->setFont(vFont);
    vLayout->addWidget(lbl_Product);

    auto *vLines = new QFormLayout;
    vLines->setLabelAlignment(Qt::AlignRight);
    vLines->setHorizontalSpacing(16);
    int vIndex = 0;
    for (const auto &[vCaption, vValue] : zrAboutLines()) {
        auto *vText = new QLabel(vValue, this);
        vText->setObjectName(QStringLiteral("lbl_About%1").arg(vIndex++));
        vText->setTextInteractionFlags(Qt::TextSelectableByMouse);
        ZRTranslation::zrKeepText(vText);
        vLines->addRow(vCaption + QLatin1Char(':'), vText);
    }
    vLayout->addLayout(vLines);

    auto *vButtons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    vButtons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btn_Ok"));
    connect(vButtons, &QDialogButtonBox::accepted, this, [this] { zrSetModalResult(ZRModalResult::mrOk); });
    vLayout->addWidget(vButtons);
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));
    if (const QScreen *vScreen = QGuiApplication::primaryScreen())
        move(vScreen->availableGeometry().center() - rect().center());
}

QList<std::pair<QString, QString>> Tf_About::zrAboutLines()
{
    const ZRVersionInfo vInfo = zrVersionInfo();
    return {{QStringLiteral("Version"), vInfo.Version},
            {QStringLiteral("Build type"), vInfo.BuildType},
            {QStringLiteral("Qt"), vInfo.Qt},
            {QStringLiteral("Firebird client"), vInfo.FirebirdClient},
            {QStringLiteral("Station folder"), QDir::toNativeSeparators(ZRStationFolder::zrPath())}};
}
