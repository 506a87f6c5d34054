#pragma once

#include <QString>

// The autostart entry "QUOR-ZAV" that stands in for the Run value of the same name: an XDG
// autostart file in the user's config folder (~/.config/autostart/QUOR-ZAV.desktop).
// On: the entry starts this program (with --home when the station folder is not the program's
// folder). Off: the entry stays but is disabled. When it cannot be written nothing happens.
void zrSetAutoStart(bool aOn);

// The file zrSetAutoStart writes.
QString zrAutoStartPath();

// One argument of a desktop entry's Exec line, quoted and escaped where needed.
QString zrDesktopExecArgument(const QString &aArgument);
