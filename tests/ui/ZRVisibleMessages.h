#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QStringList>

// The message boxes a person sees now (ZRWindowNotifier shows them without waiting).
inline QStringList zrVisibleMessageTexts()
{
    QStringList vTexts;
    for (QWidget *vWidget : QApplication::topLevelWidgets()) {
        if (auto *vBox = qobject_cast<QMessageBox *>(vWidget); vBox && vBox->isVisible())
            vTexts << vBox->text();
    }
    return vTexts;
}

// Answers every message box on screen with OK.
inline void zrCloseMessages()
{
    for (QWidget *vWidget : QApplication::topLevelWidgets()) {
        if (auto *vBox = qobject_cast<QMessageBox *>(vWidget); vBox && vBox->isVisible())
            vBox->close();
    }
}
