#pragma once

#include <QStatusBar>
#include <QString>
#include <array>

class QLabel;

// The main window's status bar, panels 0 to 3: the account, the receiver port, the receiver
// kind and the station, with the paging line's state before the station when paging is on. The panels hold the system's
// texts ("<b>COM1</>", "<b>COMX</b>"), which the monitoring views copy as they stand; on screen the markup is bold
// text.
class ZRMainStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    static constexpr int zrPanelCount = 4;

    explicit ZRMainStatusBar(QWidget *aParent = nullptr);

    void zrSetPanel(int aPanel, const QString &aText);
    // The text as it was set, markup included.
    QString zrPanel(int aPanel) const;
    // What a panel's text becomes on screen: "<b>" up to "</b>" or "</>" in bold, the rest as
    // plain text.
    static QString zrPanelHtml(const QString &aText);
    // The paging line's state after the receiver's panels ("Paging up", "Paging down: no
    // answer"); hidden while paging is off (aText empty).
    void zrSetPaging(const QString &aText);
    QString zrPaging() const;

private:
    std::array<QLabel *, zrPanelCount> FPanels{};
    std::array<QString, zrPanelCount> FTexts;
    QLabel *FPaging = nullptr;
};
