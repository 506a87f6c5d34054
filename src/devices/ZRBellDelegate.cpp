#include "devices/ZRBellDelegate.h"

#include "common/ZRColor.h"
#include "devices/ZRBellColumns.h"
#include "ui/ZRGridModel.h"

#include <QColorDialog>
#include <QComboBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>

namespace {

QString zrField(const QModelIndex &aIndex)
{
    const auto *vGrid = qobject_cast<const ZRGridModel *>(aIndex.model());
    return vGrid ? vGrid->zrColumnName(aIndex.column())
                 : aIndex.model()->headerData(aIndex.column(), Qt::Horizontal).toString();
}

QIcon zrSwatch(const QString &aColor)
{
    QPixmap vPixmap(14, 14);
    const auto vValue = ZRColor::zrStringToColor(aColor);
    vPixmap.fill(vValue ? QColor::fromRgba(ZRColor::zrColorToArgb(*vValue)) : QColor(Qt::transparent));
    return QIcon(vPixmap);
}

void zrAddColor(QComboBox *aBox, const QString &aColor)
{
    aBox->insertItem(aBox->count() - 1, zrSwatch(aColor), aColor);
}

} // namespace

ZRBellDelegate::ZRBellDelegate(QObject *aParent)
    : ZRGridDelegate(aParent)
{
}

QStringList ZRBellDelegate::zrColorNames()
{
    QStringList vNames;
    for (const ZRColorValue vColor :
         {ZRColor::clRed,     ZRColor::clMaroon,     ZRColor::clYellow,  ZRColor::clOlive,  ZRColor::clLime,
          ZRColor::clGreen,   ZRColor::clAqua,       ZRColor::clTeal,    ZRColor::clBlue,   ZRColor::clNavy,
          ZRColor::clFuchsia, ZRColor::clPurple,     ZRColor::clWhite,   ZRColor::clSilver, ZRColor::clGray,
          ZRColor::clBlack,   ZRColor::clMoneyGreen, ZRColor::clSkyBlue, ZRColor::clCream,  ZRColor::clMedGray})
        vNames << ZRColor::zrColorToString(vColor);
    return vNames;
}

QWidget *ZRBellDelegate::createEditor(QWidget *aParent, const QStyleOptionViewItem &aOption,
                                      const QModelIndex &aIndex) const
{
    const QString vField = zrField(aIndex);
    if (vField == QLatin1String("BEL_TYPESTR")) {
        auto *vBox = new QComboBox(aParent);
        vBox->setObjectName(QStringLiteral("cbb_BellType"));
        vBox->addItems(ZRBellColumns::zrTypeTexts());
        return vBox;
    }
    if (vField == QLatin1String("BEL_COLOR")) {
        auto *vBox = new QComboBox(aParent);
        vBox->setObjectName(QStringLiteral("cbb_BellColor"));
        vBox->addItem(cCustomColor);
        for (const QString &vName : zrColorNames())
            zrAddColor(vBox, vName);
        auto *vSelf = const_cast<ZRBellDelegate *>(this);
        connect(vBox, &QComboBox::activated, vBox, [vSelf, vBox](int aItem) {
            if (vBox->itemText(aItem) != cCustomColor)
                return;
            const QColor vChosen = QColorDialog::getColor(Qt::red, vBox, cCustomColor);
            if (!vChosen.isValid())
                return;
            // Colour texts hold 00, blue, green, red.
            const QString vText =
                ZRColor::zrColorToString(ZRColorValue(vChosen.red() | (vChosen.green() << 8) | (vChosen.blue() << 16)));
            if (vBox->findText(vText) < 0)
                zrAddColor(vBox, vText);
            vBox->setCurrentIndex(vBox->findText(vText));
            emit vSelf->commitData(vBox);
        });
        return vBox;
    }
    QWidget *vEditor = ZRGridDelegate::createEditor(aParent, aOption, aIndex);
    if (auto *vLine = qobject_cast<QLineEdit *>(vEditor)) {
        const int vColumn = ZRBellColumns::zrIndexOf(vField);
        if (vColumn >= 0 && ZRBellColumns::zrColumns().at(vColumn).MaxLength > 0)
            vLine->setMaxLength(ZRBellColumns::zrColumns().at(vColumn).MaxLength);
        if (vField == QLatin1String("BEL_PAIRCODE"))
            vLine->setValidator(new QIntValidator(0, 99, vLine));
    }
    return vEditor;
}

void ZRBellDelegate::setEditorData(QWidget *aEditor, const QModelIndex &aIndex) const
{
    if (auto *vBox = qobject_cast<QComboBox *>(aEditor)) {
        const QString vValue = aIndex.data(Qt::EditRole).toString().trimmed();
        if (vBox->findText(vValue) < 0 && !vValue.isEmpty())
            zrAddColor(vBox, vValue);
        vBox->setCurrentIndex(vBox->findText(vValue));
        return;
    }
    ZRGridDelegate::setEditorData(aEditor, aIndex);
}

void ZRBellDelegate::setModelData(QWidget *aEditor, QAbstractItemModel *aModel, const QModelIndex &aIndex) const
{
    if (auto *vBox = qobject_cast<QComboBox *>(aEditor)) {
        if (vBox->currentIndex() >= 0 && vBox->currentText() != cCustomColor)
            aModel->setData(aIndex, vBox->currentText(), Qt::EditRole);
        return;
    }
    ZRGridDelegate::setModelData(aEditor, aModel, aIndex);
}

bool ZRBellDelegate::eventFilter(QObject *aObject, QEvent *aEvent)
{
    if (aEvent->type() == QEvent::KeyPress) {
        const auto *vKey = static_cast<QKeyEvent *>(aEvent);
        if ((vKey->key() == Qt::Key_Return || vKey->key() == Qt::Key_Enter) &&
            !(vKey->modifiers() & Qt::ShiftModifier)) {
            auto *vEditor = qobject_cast<QWidget *>(aObject);
            emit commitData(vEditor);
            emit closeEditor(vEditor, QAbstractItemDelegate::NoHint);
            emit zrEnterPressed();
            return true;
        }
    }
    return ZRGridDelegate::eventFilter(aObject, aEvent);
}
