#include "ui/ZRWorkArea.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

ZRWorkArea::ZRWorkArea(QWidget *aWindow, ZRAnchor aAnchor)
    : QObject(aWindow)
    , FWindow(aWindow)
    , FAnchor(aAnchor)
{
    aWindow->installEventFilter(this);
    if (aWindow->isVisible())
        QTimer::singleShot(0, this, &ZRWorkArea::zrPlace);
}

void ZRWorkArea::zrKeepInside(QWidget *aWindow, ZRAnchor aAnchor)
{
    new ZRWorkArea(aWindow, aAnchor);
}

QRect ZRWorkArea::zrAreaOf(const QWidget *aWindow)
{
    const QScreen *vScreen = aWindow->screen() ? aWindow->screen() : QGuiApplication::primaryScreen();
    return vScreen ? vScreen->availableGeometry() : QRect();
}

QRect ZRWorkArea::zrFrameIn(const QRect &aArea, const QSize &aFrame, ZRAnchor aAnchor)
{
    QRect vFrame(QPoint(0, 0), aFrame.boundedTo(aArea.size()));
    switch (aAnchor) {
    case ZRAnchor::Centre:
        vFrame.moveCenter(aArea.center());
        break;
    case ZRAnchor::BottomLeft:
        vFrame.moveBottomLeft(aArea.bottomLeft());
        break;
    case ZRAnchor::BottomRight:
        vFrame.moveBottomRight(aArea.bottomRight());
        break;
    }
    return vFrame;
}

QMargins ZRWorkArea::zrFrameMargins() const
{
    const QRect vFrame = FWindow->frameGeometry();
    const QRect vClient = FWindow->geometry();
    return QMargins(vClient.left() - vFrame.left(), vClient.top() - vFrame.top(), vFrame.right() - vClient.right(),
                    vFrame.bottom() - vClient.bottom());
}

void ZRWorkArea::zrPlace()
{
    if (FWindow->isMaximized() || FWindow->isFullScreen() || !FWindow->isVisible())
        return;
    const QRect vArea = zrAreaOf(FWindow);
    if (vArea.isEmpty())
        return;
    FPlaced = true;
    FMargins = zrFrameMargins();
    const QSize vRoom = vArea.size().shrunkBy(FMargins);
    if (FWindow->width() > vRoom.width() || FWindow->height() > vRoom.height()) {
        // A designed minimum larger than the screen gives way: the whole window is what counts.
        FWindow->setMinimumSize(FWindow->minimumSize().boundedTo(vRoom));
        FWindow->resize(FWindow->size().boundedTo(vRoom));
    }
    // A window's position is its frame's.
    FWindow->move(zrFrameIn(vArea, FWindow->size().grownBy(FMargins), FAnchor).topLeft());
    FCorrections = 0;
}

void ZRWorkArea::zrNudgeInside()
{
    // The frame the window manager reports can differ from the one it drew by a border: move by
    // what still lies outside, a few times at most.
    const QRect vArea = zrAreaOf(FWindow);
    const QRect vFrame = FWindow->frameGeometry();
    if (vArea.contains(vFrame) || FWindow->isMaximized() || FWindow->isFullScreen() || ++FCorrections > 3)
        return;
    if (vFrame.width() > vArea.width() || vFrame.height() > vArea.height()) {
        zrPlace();
        return;
    }
    const int vDx = vFrame.left() < vArea.left()     ? vArea.left() - vFrame.left()
                    : vFrame.right() > vArea.right() ? vArea.right() - vFrame.right()
                                                     : 0;
    const int vDy = vFrame.top() < vArea.top()         ? vArea.top() - vFrame.top()
                    : vFrame.bottom() > vArea.bottom() ? vArea.bottom() - vFrame.bottom()
                                                       : 0;
    FWindow->move(FWindow->pos() + QPoint(vDx, vDy));
}

bool ZRWorkArea::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aWatched == FWindow) {
        if (aEvent->type() == QEvent::Show && !FPlaced) {
            // After the show handlers, which may still size the window.
            QTimer::singleShot(0, this, &ZRWorkArea::zrPlace);
        } else if (aEvent->type() == QEvent::WindowStateChange) {
            // Back from maximized (or placed for the first time): its normal frame goes inside too.
            if (!zrAreaOf(FWindow).contains(FWindow->frameGeometry()) || !FPlaced)
                QTimer::singleShot(0, this, &ZRWorkArea::zrPlace);
        } else if (FPlaced && (aEvent->type() == QEvent::Move || aEvent->type() == QEvent::Resize ||
                               aEvent->type() == QEvent::Paint)) {
            // The frame can arrive with no event of its own; the first paint after it still comes.
            const bool vFrameCame = zrFrameMargins() != FMargins;
            const bool vOutside = !zrAreaOf(FWindow).contains(FWindow->frameGeometry());
            if (vFrameCame || (aEvent->type() == QEvent::Resize && vOutside))
                QTimer::singleShot(0, this, &ZRWorkArea::zrPlace);
            else if (vOutside)
                QTimer::singleShot(0, this, &ZRWorkArea::zrNudgeInside);
        }
    }
    return QObject::eventFilter(aWatched, aEvent);
}
