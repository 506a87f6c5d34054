#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

class QLabel;

// The title bar of a monitoring view: the clock, the title and the count of open calls, each
// text fitted to its label so it reads from across the room. A double-click asks for the window
// to be maximized or restored.
class ZRTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit ZRTitleBar(QWidget *aParent = nullptr);

    void zrSetColors(const QColor &aBackground, const QColor &aClock, const QColor &aTitle, const QColor &aCount);
    void zrSetTitle(const QString &aTitle);
    void zrSetClock(const QDateTime &aNow);
    void zrSetCount(qint64 aCount);
    // "CALL COUNT" in the language of now.
    void zrRetranslate();
    // Every text fitted to its label's size of now.
    void zrFitFonts();

signals:
    void zrDoubleClicked();

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    QLabel *lbl_Clock = nullptr;
    QLabel *lbl_Title = nullptr;
    QLabel *lbl_CallCountLabel = nullptr;
    QLabel *lbl_CallCountCount = nullptr;
    QString FTitleText;
    QString FCallCountCaption;
    QDateTime FNow;
    bool FFitting = false;
};
