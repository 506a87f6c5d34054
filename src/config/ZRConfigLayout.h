#pragma once

#include "settings/ZRSettingDescriptor.h"

#include <QList>
#include <QString>

// Where the configuration screen shows each setting of the catalogue: its tab, its group on
// the tab and its caption. Kind, range, choices and storage come from the catalogue itself.
struct ZRConfigPlace
{
    ZRSettingId Id;
    QString Tab;
    QString Group;
    QString Caption;
};

namespace ZRConfigLayout {

inline const QString cAppearance01 = QStringLiteral("Appearance01");
inline const QString cAppearance02 = QStringLiteral("Appearance02");
inline const QString cEtc = QStringLiteral("Etc");
inline const QString cAccount = QStringLiteral("Account");
inline const QString cAdmin = QStringLiteral("Admin");

// The tabs in their order.
QStringList zrTabs();
// Every placed setting, tab by tab and group by group in screen order.
const QList<ZRConfigPlace> &zrPlaces();
// The settings of the catalogue that are not edited on the screen (set by the program only).
bool zrIsHidden(ZRSettingId aId);

} // namespace ZRConfigLayout
