#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

// One page of the map view: a floor plan (MAP_IMAGE) or, on the "Default" page, the logo,
// stretched to fill the page behind the bell icons, which are the page's children. The picture
// is decoded once, reduced when it is larger than any screen needs, and scaled once per page
// size, never per tick. A resize places every icon again on its relative point.
class ZRMapPage : public QWidget
{
    Q_OBJECT

public:
    // aTag: MAP_ZRID of the map, 0 for the "Default" page.
    explicit ZRMapPage(qint64 aTag, QWidget *aParent = nullptr);

    qint64 zrTag() const { return FTag; }

    // The bytes of a picture file. Empty bytes, bytes that are no picture and pictures beyond
    // the decoder's memory limit leave the page without a picture and answer false.
    bool zrSetPictureBytes(const QByteArray &aBytes);
    bool zrHasPicture() const { return !FPicture.isNull(); }
    // The decoded picture's size (after the reduction), for tests and the screenshot.
    QSize zrPictureSize() const { return FPicture.size(); }

    // Longest side kept of a decoded picture.
    static constexpr int cMaxSide = 4096;

signals:
    // A click on the page (a person looking at the map): the view pauses its rotation.
    void zrClicked();

protected:
    void mousePressEvent(QMouseEvent *aEvent) override;
    void paintEvent(QPaintEvent *aEvent) override;
    void resizeEvent(QResizeEvent *aEvent) override;

private:
    qint64 FTag;
    QImage FPicture;
    QPixmap FScaled;
};
