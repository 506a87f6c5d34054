#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

// Keeps a window inside the work area of its screen. It is placed at its anchor once its first
// show has given it its final size, and again when the window manager's frame arrives or the
// program resizes it so that the frame would leave the work area; a window larger than the
// work area is made smaller.
//
//   ZRWorkArea::zrKeepInside(vDevice, ZRWorkArea::ZRAnchor::Centre);
class ZRWorkArea : public QObject
{
    Q_OBJECT

public:
    enum class ZRAnchor { Centre, BottomLeft, BottomRight };

    // The placement lives as long as aWindow.
    static void zrKeepInside(QWidget *aWindow, ZRAnchor aAnchor);
    // Where a frame of aFrame's size goes in aArea at aAnchor, cut to aArea.
    static QRect zrFrameIn(const QRect &aArea, const QSize &aFrame, ZRAnchor aAnchor);
    // The work area of the screen aWindow is on.
    static QRect zrAreaOf(const QWidget *aWindow);

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    ZRWorkArea(QWidget *aWindow, ZRAnchor aAnchor);
    void zrPlace();
    void zrNudgeInside();
    QMargins zrFrameMargins() const;

    QWidget *FWindow;
    ZRAnchor FAnchor;
    bool FPlaced = false;
    QMargins FMargins;
    int FCorrections = 0;
};
