#pragma once

#include <QPushButton>
#include <QString>

// A button that shows a colour setting: a swatch of the colour and its text ("clMaroon",
// "$000098FF"). A click opens the colour chooser; zrColorChosen gives the new colour text.
class ZRColorButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ZRColorButton(QWidget *aParent = nullptr);

    void zrSetColorText(const QString &aText);
    const QString &zrColorText() const { return FText; }

    // The colour of a colour text for the screen; invalid for a text that is no colour.
    static QColor zrScreenColor(const QString &aText);
    // The colour text of a screen colour: the standard name where there is one.
    static QString zrColorText(const QColor &aColor);

signals:
    void zrColorChosen(const QString &aText);

private:
    void zrChoose();

    QString FText;
};
