#pragma once

#include <QEventLoop>
#include <QWidget>

// What a form closed with when it was shown modally.
enum class ZRModalResult { mrNone, mrOk, mrCancel, mrYes, mrNo };

// The base of every window of the station. It gives the form and every widget put on it, also
// later, the font family "GulimChe"; translates the texts on the first show (ZRTranslation);
// lets F1..F12 focus the editor whose placeholder begins with "F1"; refuses to close while a
// ZRDataSet it owns (a QObject child) holds unsaved edits; and can be shown modally.
//
//   class Tf_Bell : public ZRForm {
//   protected:
//       void oroutine_FormShow() override   // after translation, before zrIsFirstShow turns false
//       {
//           if (zrIsFirstShow())
//               ZRGrid::zrInit(dgrd_Bell);
//       }
//   };
//
// Date and time editors on the form show the process formats (ZRFormats) unless a screen
// gives them a display format of its own.
class ZRForm : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool zrIsFirstShow READ zrIsFirstShow)

public:
    static constexpr const char *cFontFamily = "GulimChe";

    explicit ZRForm(QWidget *aParent = nullptr, Qt::WindowFlags aFlags = Qt::WindowFlags());

    // True until the first show has finished.
    bool zrIsFirstShow() const { return FIsFirstShow; }

    // Translates the texts of the form into the main form's language (nothing before the main
    // form exists).
    void zrTranslateComponent();

    // Shows the form application-modal and waits until zrSetModalResult or a close ends it.
    ZRModalResult zrShowModal();
    // Ends a modal show with aResult and hides the form.
    void zrSetModalResult(ZRModalResult aResult);
    ZRModalResult zrModalResult() const { return FModalResult; }

    // Centres the form on its screen's available area (at its size hint when not laid out yet).
    void zrCenterOnScreen();

    // Gives aWidget and all widgets below it the form's font family (done for every widget added
    // to the form; a screen may call it after giving a widget a font of its own).
    static void zrApplyFontFamily(QWidget *aWidget);
    // The widget's own size and weight, keeping the family.
    static void zrSetFontSize(QWidget *aWidget, int aPointSize, bool aBold = false);

protected:
    // The form's show handler: runs on every show after the translation; zrIsFirstShow() is
    // still true during the first one.
    virtual void oroutine_FormShow() {}
    // Whether the form may close; the base refuses with "Deal Data Changed Before Close" while an
    // owned ZRDataSet has cached changes. Derived forms call it first.
    virtual bool zrCanClose();

    void showEvent(QShowEvent *aEvent) override;
    void keyPressEvent(QKeyEvent *aEvent) override;
    void closeEvent(QCloseEvent *aEvent) override;
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    void zrWatch(QWidget *aWidget);
    void zrFocusF1Editor();

    bool FIsFirstShow = true;
    ZRModalResult FModalResult = ZRModalResult::mrNone;
    QEventLoop *FModalLoop = nullptr;
};
