#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

// One page of the map view: a floor plan (MAP_IMAGE) or, on the "Default" page, the logo,
// stretched to fill the page behind the bell icons, which are the page's children. The picture
// is decoded once on a worker (the page shows its icons meanwhile), reduced when it is larger
// than any screen needs, and scaled once per page size, never per tick. A resize places every
// icon again on its relative point.
class ZRMapPage : public QWidget
{
    Q_OBJECT

public:
    // aTag: MAP_ZRID of the map, 0 for the "Default" page.
    explicit ZRMapPage(qint64 aTag, QWidget *aParent = nullptr);

    qint64 zrTag() const { return FTag; }

    // The bytes of a picture file, decoded from now on; zrPictureReady follows. Empty bytes,
    // bytes that are no picture and pictures beyond the decoder's limits leave the page without a
    // picture.
    void zrSetPictureBytes(const QByteArray &aBytes);
    bool zrIsDecoding() const { return FDecoding; }
    bool zrHasPicture() const { return !FPicture.isNull(); }
    // The decoded picture's size (after the reduction), for tests and the screenshot.
    QSize zrPictureSize() const { return FPicture.size(); }

signals:
    // A click on the page (a person looking at the map): the view pauses its rotation.
    void zrClicked();
    // The picture given last is decoded (aShown) or refused.
    void zrPictureReady(bool aShown);

protected:
    void mousePressEvent(QMouseEvent *aEvent) override;
    void paintEvent(QPaintEvent *aEvent) override;
    void resizeEvent(QResizeEvent *aEvent) override;

private:
    qint64 FTag;
    // Counts the pictures given, so that only the last one's decode is taken.
    quint64 FRequest = 0;
    bool FDecoding = false;
    QImage FPicture;
    QPixmap FScaled;
};
