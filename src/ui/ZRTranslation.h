#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class ZRINI;

// The texts of the windows in the language of the settings, from data/LANGUAGE.ini: one
// section per language, each entry original text = translation. A text that the file does not
// hold yet is added with itself as the translation, so the file collects what is to be
// translated. The original of each text is saved on the widget the first time (dynamic
// properties cHelpKeyword and cTag), so a second pass translates from the original again; a
// text the program wrote after a pass is left as it is.
// A help keyword "x" keeps a widget's text as it is:
//
//   ZRTranslation::zrKeepText(lbl_Display);    // a text the program fills in
//
// Labels, buttons, check boxes and radio buttons go by their text, line edits by their
// placeholder, grid columns (ZRGridModel) by their header caption.
namespace ZRTranslation {

inline constexpr const char *cHelpKeyword = "zrHelpKeyword";
inline constexpr const char *cTag = "zrTag";
inline constexpr int cTranslatedTag = 926;

// Empty, "F1".."F12", "o", "O", "x", "X", numbers, and dates and times in the process formats
// are never translated nor collected.
bool zrIsTranslatable(const QString &aKey);

// One language section of LANGUAGE.ini for one pass. A file that is not valid UTF-8, or that
// cannot be read, is only read: no key is collected into it, so nothing of it is lost.
class ZRLanguageFile
{
public:
    explicit ZRLanguageFile(const QString &aLanguage);
    ~ZRLanguageFile();
    ZRLanguageFile(const ZRLanguageFile &) = delete;
    ZRLanguageFile &operator=(const ZRLanguageFile &) = delete;

    // The translation of aKey, or aKey itself (collected when it is missing).
    QString zrTranslate(const QString &aKey);

    bool zrHasSection() const;
    // The translatable entries of the section in sorted key order.
    QList<std::pair<QString, QString>> zrEntries() const;
    // Writes aValue as the translation of aKey.
    void zrSetTranslation(const QString &aKey, const QString &aValue);

private:
    QString FLanguage;
    std::unique_ptr<ZRINI> FIni;
    bool FWritable = false;
};

// The language of the main form; empty before the main form exists (nothing is translated).
QString zrLanguage();
void zrSetLanguageSource(std::function<QString()> aSource);

void zrKeepText(QWidget *aWidget);
// aText in zrLanguage(), for a text the program draws or fits itself.
QString zrText(const QString &aText);
// Translates every text below aForm into zrLanguage(); the widgets are taken last to first.
void zrTranslateForm(QWidget *aForm);
void zrTranslateForm(QWidget *aForm, ZRLanguageFile &aFile);
// Every visible ZRForm window, as after a change of language.
void zrTranslateAllForms();

} // namespace ZRTranslation
