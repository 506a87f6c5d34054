#pragma once

#include "settings/ZRSettingDescriptor.h"

#include <QObject>
#include <QVariant>

class QWidget;
class ZRSettings;

// The editor of one catalogue setting on the configuration screen, made by the setting's kind
// and rule: a check box, a spin box with the clamp range, a combo box of the accepted values, a
// colour button, a folder or picture chooser, a text field. An edit goes at once through the
// setting's setter and the editor then shows the value as it was stored.
class ZRSettingEditor : public QObject
{
    Q_OBJECT

public:
    // The editor widget is a child of aParent; its objectName is "edt_" + the property without
    // its prefix (edt_VisibleLog).
    static ZRSettingEditor *zrCreate(ZRSettings &aSettings, ZRSettingId aId, QWidget *aParent);

    const ZRSettingDescriptor &zrDescriptor() const { return zrSettingDescriptor(FId); }
    QWidget *zrWidget() const { return FWidget; }

    // Shows the stored value.
    virtual void zrShow() = 0;

    static QString zrObjectName(const ZRSettingDescriptor &aSetting);
    // Where the value is kept, for the tooltip: "CONFIG.ini [Appearance] Title".
    static QString zrStoredAt(const ZRSettingDescriptor &aSetting);

protected:
    ZRSettingEditor(ZRSettings &aSettings, ZRSettingId aId, QWidget *aWidget);

    QVariant zrStored() const;
    // Through the setter when aValue differs from what is stored; a refused value is shown as
    // the message of the refusal. Either way the stored value is shown again.
    void zrApply(const QVariant &aValue);

    ZRSettings &FSettings;

private:
    ZRSettingId FId;
    QWidget *FWidget;
};
