#pragma once

#include "ui/ZRForm.h"

#include <memory>

class ZRLanguageFile;

// The translation editor "GO_TranslateForm": one row per translatable text of a language in
// LANGUAGE.ini, in key order, the original on the left and its translation to edit on the
// right. Confirming an edit (Enter or leaving the field) writes it and translates every
// visible window again. Open it through zrShowTranslationEditor.
class Tf_Translate : public ZRForm
{
    Q_OBJECT

public:
    static constexpr int cRowHeight = 24;
    static constexpr int cLabelWidth = 260;

    explicit Tf_Translate(const QString &aLanguage, QWidget *aParent = nullptr);
    ~Tf_Translate() override;

    static QString zrCaption(const QString &aLanguage);

protected:
    void oroutine_FormShow() override;

private:
    QString FLanguage;
};

// The configuration screen's translation button: "Language Source Not Found" when LANGUAGE.ini
// has no section for aLanguage, else the editor, modally.
void zrShowTranslationEditor(const QString &aLanguage, QWidget *aParent = nullptr);
