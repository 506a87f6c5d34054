#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The text of an INI file in memory: sections in brackets, "identifier=value" lines.
// Sections and identifiers compare without case (identifiers with case where the document says
// so), the first of two equal entries wins, blanks around names and values are dropped, and
// comment lines survive a rewrite.
class ZRIniDocument
{
public:
    // UTF-8 with or without a byte-order mark; LF or CR LF.
    static ZRIniDocument zrParse(const QByteArray &aText);
    // UTF-8 without a byte-order mark, LF, a blank line after each section.
    QByteArray zrText() const;

    std::optional<QString> zrValue(const QString &aSection, const QString &aIdent) const;
    // Sets the first entry of that name, else appends one, creating the section when needed.
    void zrSetValue(const QString &aSection, const QString &aIdent, const QString &aValue);

    // What the text held that no INI file written whole holds: lines that are neither entry,
    // section nor comment, NUL bytes, a last line without its line end (a file cut short). Named
    // by line number only: values may be secrets.
    const QStringList &zrProblems() const { return FProblems; }
    // Translation keys are texts: "MANAGER NAME" and "manager name" are two entries.
    void zrSetCaseSensitiveIdents(bool aSensitive) { FCaseSensitiveIdents = aSensitive; }

    QStringList zrSections() const;
    // The entries of a section in file order, as identifier and value.
    QList<std::pair<QString, QString>> zrSectionValues(const QString &aSection) const;

private:
    struct ZRLine
    {
        QString Ident; // empty for a comment or a line without "="
        QString Value; // the whole text of a comment line
        bool IsEntry = false;
    };
    struct ZRSection
    {
        QString Name;
        QList<ZRLine> Lines;
    };

    // The index of the first section of that name; -1 when there is none.
    qsizetype zrFindSection(const QString &aSection) const;
    bool zrSameIdent(const QString &aLeft, const QString &aRight) const;

    QList<ZRLine> FHead; // lines before the first section
    QList<ZRSection> FSections;
    QStringList FProblems;
    bool FCaseSensitiveIdents = false;
};
