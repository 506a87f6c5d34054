#include "config/ZRSettingEditor.h"

#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "config/ZRColorButton.h"
#include "config/ZRConfigDialogs.h"
#include "engine/receiver/ZRComPorts.h"
#include "settings/ZRSettings.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>

namespace {
// Spin boxes of settings without an upper bound stop here.
constexpr int cOpenMax = 999999;

// A choice in the spelling of the default: "Cancel" gives "Normal", "TOP" gives "BOTTOM".
QString zrSpelledLike(const QString &aChoice, const QString &aDefault)
{
    if (aDefault.isEmpty())
        return aChoice;
    if (aDefault == aDefault.toUpper())
        return aChoice.toUpper();
    if (aDefault.at(0).isUpper())
        return aChoice.left(1).toUpper() + aChoice.mid(1).toLower();
    return aChoice.toLower();
}

class ZRTextEditor : public ZRSettingEditor
{
public:
    ZRTextEditor(ZRSettings &aSettings, ZRSettingId aId, QWidget *aParent)
        : ZRSettingEditor(aSettings, aId, new QLineEdit(aParent))
    {
        FEdit = static_cast<QLineEdit *>(zrWidget());
        FEdit->setMinimumWidth(260);
        if (zrDescriptor().Rule.MaxLength > 0)
            FEdit->setMaxLength(zrDescriptor().Rule.MaxLength);
        connect(FEdit, &QLineEdit::editingFinished, this, [this] { zrApply(FEdit->text()); });
    }
    void zrShow() override { FEdit->setText(zrStored().toString()); }

private:
    QLineEdit *FEdit;
};

class ZRCheckEditor : public ZRSettingEditor
{
public:
    ZRCheckEditor(ZRSettings &aSettings, ZRSettingId aId, QWidget *aParent)
        : ZRSettingEditor(aSettings, aId, new QCheckBox(aParent))
    {
        FBox = static_cast<QCheckBox *>(zrWidget());
        FSwitch = zrDescriptor().Kind == ZRSettingKind::zrSwitch;
        connect(FBox, &QCheckBox::clicked, this, [this](bool aChecked) {
            zrApply(FSwitch ? QVariant(aChecked ? QStringLiteral("1") : QStringLiteral("0")) : QVariant(aChecked));
        });
    }
    void zrShow() override
    {
        const QVariant vValue = zrStored();
        FBox->setChecked(FSwitch ? vValue.toString() == QLatin1String("1") : vValue.toBool());
    }

private:
    QCheckBox *FBox;
    bool FSwitch = false;
};

// A number within the setting's range: whole numbers in a QSpinBox, floats in a QDoubleSpinBox.
template <class TSpin, class TValue> class ZRNumberEditor : public ZRSettingEditor
{
public:
    ZRNumberEditor(ZRSettings &aSettings, ZRSettingId aId, QWidget *aParent, TValue aMin, TValue aMax)
        : ZRSettingEditor(aSettings, aId, new TSpin(aParent))
    {
        FSpin = static_cast<TSpin *>(zrWidget());
        FSpin->setRange(aMin, aMax);
        // One write per edit, not one per keystroke.
        FSpin->setKeyboardTracking(false);
        FSpin->setMinimumWidth(90);
        connect(FSpin, &TSpin::valueChanged, this, [this](TValue aValue) { zrApply(aValue); });
    }
    void zrShow() override
    {
        const QSignalBlocker vBlock(FSpin);
        FSpin->setValue(zrStored().template value<TValue>());
    }
    TSpin *zrSpin() const { return FSpin; }

private:
    TSpin *FSpin;
};

ZRSettingEditor *zrIntegerEditor(ZRSettings &aSettings, ZRSettingId aId, QWidget *aParent)
{
    const ZRSettingRule &vRule = zrSettingDescriptor(aId).Rule;
    const int vMin = vRule.OffAllowed ? 0 : int(std::max<double>(vRule.Min, 0));
    return new ZRNumberEditor<QSpinBox, int>(aSettings, aId, aParent, vMin, int(std::min<double>(vRule.Max, cOpenMax)));
}

ZRSettingEditor *zrFloatEditor(ZRSettings &aSettings, ZRSettingId aId, QWidget *aParent)
{
    const ZRSettingRule &vRule = zrSettingDescriptor(aId).Rule;
    auto *vEditor = new ZRNumberEditor<QDoubleSpinBox, double>(aSettings, aId, aParent, std::max<double>(vRule.Min, 0),
                                                               std::min<double>(vRule.Max, 100));
    vEditor->zrSpin()->setDecimals(3);
    vEditor->zrSpin()->setSingleStep(0.5);
    return vEditor;
}

// The accepted values of a text setting; a stored value that is not among them (a hand-edited
// file) stays visible until another is chosen.
class ZRChoiceEditor : public ZRSettingEditor
{
public:
    ZRChoiceEditor(ZRSettings &aSettings, ZRSettingId aId, QWidget *aParent,
                   const QList<std::pair<QString, QString>> &aChoices)
        : ZRSettingEditor(aSettings, aId, new QComboBox(aParent))
        , FChoices(aChoices)
    {
        FCombo = static_cast<QComboBox *>(zrWidget());
        FCombo->setMinimumWidth(160);
        connect(FCombo, &QComboBox::activated, this, [this](int aIndex) {
            const QVariant vValue = FCombo->itemData(aIndex);
            if (vValue.isValid())
                zrApply(vValue);
        });
    }
    void zrShow() override
    {
        const QString vStored = zrStored().toString();
        FCombo->clear();
        int vCurrent = -1;
        for (const auto &[vValue, vCaption] : FChoices) {
            if (vValue.compare(vStored, Qt::CaseInsensitive) == 0)
                vCurrent = FCombo->count();
            FCombo->addItem(vCaption, vValue);
        }
        if (vCurrent < 0) {
            vCurrent = FCombo->count();
            FCombo->addItem(vStored + QStringLiteral(" (not accepted)"));
        }
        FCombo->setCurrentIndex(vCurrent);
    }

private:
    QComboBox *FCombo;
    QList<std::pair<QString, QString>> FChoices;
};

class ZRColorEditor : public ZRSettingEditor
{
public:
    ZRColorEditor(ZRSettings &aSettings, ZRSettingId aId, QWidget *aParent)
        : ZRSettingEditor(aSettings, aId, new ZRColorButton(aParent))
    {
        FButton = static_cast<ZRColorButton *>(zrWidget());
        connect(FButton, &ZRColorButton::zrColorChosen, this, [this](const QString &aText) { zrApply(aText); });
    }
    void zrShow() override { FButton->zrSetColorText(zrStored().toString()); }

private:
    ZRColorButton *FButton;
};

// A text field with a button beside it that fills the field from a chooser.
class ZRChooserEditor : public ZRSettingEditor
{
public:
    ZRChooserEditor(ZRSettings &aSettings, ZRSettingId aId, QWidget *aParent,
                    std::function<QString(QWidget *, const QString &)> aChoose)
        : ZRSettingEditor(aSettings, aId, new QWidget(aParent))
    {
        auto *vLayout = new QHBoxLayout(zrWidget());
        vLayout->setContentsMargins(0, 0, 0, 0);
        FEdit = new QLineEdit(zrWidget());
        FEdit->setObjectName(zrWidget()->objectName() + QStringLiteral("_Text"));
        FEdit->setMinimumWidth(260);
        auto *vButton = new QToolButton(zrWidget());
        vButton->setObjectName(zrWidget()->objectName() + QStringLiteral("_Choose"));
        vButton->setText(QStringLiteral("..."));
        vLayout->addWidget(FEdit, 1);
        vLayout->addWidget(vButton);
        connect(FEdit, &QLineEdit::editingFinished, this, [this] { zrApply(FEdit->text()); });
        connect(vButton, &QToolButton::clicked, this, [this, aChoose] {
            const QString vChosen = aChoose(zrWidget(), FEdit->text());
            if (!vChosen.isEmpty())
                zrApply(vChosen);
        });
    }
    void zrShow() override { FEdit->setText(zrStored().toString()); }

private:
    QLineEdit *FEdit;
};

// The serial devices this machine lists, or any path typed in (a pseudo-terminal).
class ZRPortEditor : public ZRSettingEditor
{
public:
    ZRPortEditor(ZRSettings &aSettings, ZRSettingId aId, QWidget *aParent)
        : ZRSettingEditor(aSettings, aId, new QComboBox(aParent))
    {
        FCombo = static_cast<QComboBox *>(zrWidget());
        FCombo->setEditable(true);
        FCombo->setInsertPolicy(QComboBox::NoInsert);
        FCombo->setMinimumWidth(260);
        FCombo->lineEdit()->setPlaceholderText(QStringLiteral("none: use the port number"));
        connect(FCombo->lineEdit(), &QLineEdit::editingFinished, this, [this] { zrApply(FCombo->currentText()); });
        connect(FCombo, &QComboBox::activated, this, [this](int aIndex) { zrApply(FCombo->itemText(aIndex)); });
    }
    void zrShow() override
    {
        FCombo->clear();
        FCombo->addItems(ZRComPortDirectory().zrSystemPorts());
        FCombo->setEditText(zrStored().toString());
    }

private:
    QComboBox *FCombo;
};

// The logo: a small picture of it and a button to choose another file.
class ZRPictureEditor : public ZRSettingEditor
{
public:
    ZRPictureEditor(ZRSettings &aSettings, ZRSettingId aId, QWidget *aParent)
        : ZRSettingEditor(aSettings, aId, new QWidget(aParent))
    {
        auto *vLayout = new QHBoxLayout(zrWidget());
        vLayout->setContentsMargins(0, 0, 0, 0);
        FPicture = new QLabel(zrWidget());
        FPicture->setObjectName(zrWidget()->objectName() + QStringLiteral("_Picture"));
        FPicture->setFixedSize(120, 60);
        FPicture->setFrameShape(QFrame::StyledPanel);
        FPicture->setAlignment(Qt::AlignCenter);
        auto *vButton = new QPushButton(QStringLiteral("Choose..."), zrWidget());
        vButton->setObjectName(zrWidget()->objectName() + QStringLiteral("_Choose"));
        vLayout->addWidget(FPicture);
        vLayout->addWidget(vButton);
        vLayout->addStretch();
        connect(vButton, &QPushButton::clicked, this, [this] { zrChoose(); });
    }
    void zrShow() override
    {
        QImage vImage;
        vImage.loadFromData(zrStored().toByteArray());
        if (vImage.isNull()) {
            FPicture->setPixmap(QPixmap());
            FPicture->setText(QStringLiteral("no logo"));
            return;
        }
        FPicture->setPixmap(QPixmap::fromImage(
            vImage.scaled(FPicture->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }

private:
    void zrChoose()
    {
        const QString vPath = ZRConfigDialogs::zrChoosePicture(zrWidget(), QString());
        if (vPath.isEmpty())
            return;
        QFile vFile(vPath);
        QImage vCheck;
        if (!vFile.open(QIODevice::ReadOnly) || !vCheck.loadFromData(vFile.readAll())) {
            ZRNotifier::zrInstance().zrShowMessage(QStringLiteral("Logo"),
                                                   QStringLiteral("Not a picture that can be loaded: ") + vPath);
            return;
        }
        vFile.seek(0);
        zrApply(vFile.readAll());
    }

    QLabel *FPicture;
};
} // namespace

ZRSettingEditor::ZRSettingEditor(ZRSettings &aSettings, ZRSettingId aId, QWidget *aWidget)
    : QObject(aWidget)
    , FSettings(aSettings)
    , FId(aId)
    , FWidget(aWidget)
{
    FWidget->setObjectName(zrObjectName(zrDescriptor()));
    FWidget->setToolTip(zrStoredAt(zrDescriptor()));
}

QString ZRSettingEditor::zrObjectName(const ZRSettingDescriptor &aSetting)
{
    return QStringLiteral("edt_") + QString(aSetting.Name).mid(3);
}

QString ZRSettingEditor::zrStoredAt(const ZRSettingDescriptor &aSetting)
{
    const ZRSettingPlace &vPlace = aSetting.Place;
    switch (vPlace.Store) {
    case ZRSettingStore::zrConfigFile:
        return QStringLiteral("data/CONFIG.ini [%1] %2").arg(vPlace.Section, vPlace.Key);
    case ZRSettingStore::zrInstallationFile:
        return QStringLiteral("data/INSTALLATION.ini [%1] %2").arg(vPlace.Section, vPlace.Key);
    case ZRSettingStore::zrUserStore:
        return QStringLiteral("per-user value \"%1\"").arg(vPlace.Key);
    case ZRSettingStore::zrDatabase:
        return QStringLiteral("database column %1").arg(vPlace.Key);
    case ZRSettingStore::zrMemory:
        break;
    }
    return QString();
}

QVariant ZRSettingEditor::zrStored() const
{
    return FSettings.zrValue(FId);
}

void ZRSettingEditor::zrApply(const QVariant &aValue)
{
    try {
        if (aValue != zrStored())
            FSettings.zrSetValue(FId, aValue);
    } catch (const ZRError &vError) {
        ZRNotifier::zrInstance().zrShowMessage(QString(zrDescriptor().Name), vError.message());
    }
    zrShow();
}

ZRSettingEditor *ZRSettingEditor::zrCreate(ZRSettings &aSettings, ZRSettingId aId, QWidget *aParent)
{
    const ZRSettingDescriptor &vSetting = zrSettingDescriptor(aId);
    switch (aId) {
    case ZRSettingId::GS_Device:
        return new ZRChoiceEditor(aSettings, aId, aParent,
                                  {{QStringLiteral("1"), QStringLiteral("1: KDE receiver on a serial port")},
                                   {QStringLiteral("2"), QStringLiteral("2: KDV receiver")}});
    case ZRSettingId::GS_ComPortName:
        return new ZRPortEditor(aSettings, aId, aParent);
    case ZRSettingId::GS_DataBackupPath:
        return new ZRChooserEditor(aSettings, aId, aParent, &ZRConfigDialogs::zrChooseFolder);
    default:
        break;
    }
    switch (vSetting.Kind) {
    case ZRSettingKind::zrSwitch:
    case ZRSettingKind::zrBoolean:
        return new ZRCheckEditor(aSettings, aId, aParent);
    case ZRSettingKind::zrInteger:
        return zrIntegerEditor(aSettings, aId, aParent);
    case ZRSettingKind::zrFloat:
        return zrFloatEditor(aSettings, aId, aParent);
    case ZRSettingKind::zrColour:
        return new ZRColorEditor(aSettings, aId, aParent);
    case ZRSettingKind::zrPicture:
        return new ZRPictureEditor(aSettings, aId, aParent);
    case ZRSettingKind::zrText:
        break;
    }
    if (!vSetting.Rule.Choices.isEmpty()) {
        QList<std::pair<QString, QString>> vChoices;
        const QString vDefault = vSetting.zrDefault().toString();
        for (const QString &vChoice : vSetting.Rule.Choices)
            vChoices.append({zrSpelledLike(vChoice, vDefault), zrSpelledLike(vChoice, vDefault)});
        return new ZRChoiceEditor(aSettings, aId, aParent, vChoices);
    }
    return new ZRTextEditor(aSettings, aId, aParent);
}
