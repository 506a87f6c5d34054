#pragma once

#include <QObject>
#include <QString>

// The two settings of the main form's base: the language of the texts and whether a password is
// asked again before protected actions. Read from data/CONFIG.ini when created.
class ZRMainFormSettings : public QObject
{
    Q_OBJECT

public:
    explicit ZRMainFormSettings(QObject *aParent = nullptr);

    const QString &zrLanguage() const { return FS_Language; }
    const QString &zrConfirmPassword() const { return FS_ConfirmPassword; }

    // Trimmed; when different: stored, written, and every visible window translated again.
    void SetzrLanguage(const QString &aValue);
    // Trimmed; when different: stored and written.
    void SetzrConfirmPassword(const QString &aValue);
    // Every start begins in English; the entry is written even when the field already holds
    // it, so that a fresh CONFIG.ini names the language.
    void zrResetLanguage();

signals:
    // The windows on screen translate their texts into aLanguage.
    void zrLanguageChanged(const QString &aLanguage);

private:
    // Trims; false when unchanged, else stores and writes.
    static bool zrApply(QString &aField, const QString &aValue, const QString &aIdent);

    QString FS_Language;
    QString FS_ConfirmPassword;
};
