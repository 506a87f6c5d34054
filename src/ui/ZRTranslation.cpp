#include "ui/ZRTranslation.h"

#include "common/ZRException.h"
#include "common/ZRStationFolder.h"
#include "common/ZRTextLog.h"
#include "settings/ZRINI.h"
#include "ui/ZRForm.h"
#include "ui/ZRFormats.h"
#include "ui/ZRGridModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTableView>

#include <algorithm>

namespace ZRTranslation {

namespace {
std::function<QString()> &zrSource()
{
    static std::function<QString()> vSource;
    return vSource;
}

bool zrIsNumber(const QString &aText)
{
    static const QRegularExpression vNumber(QStringLiteral("^[+-]?(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d+)?$"));
    return vNumber.match(aText).hasMatch();
}

// A key that would not read back as the same entry of an INI file.
bool zrCanCollect(const QString &aKey)
{
    return !aKey.contains(QLatin1Char('=')) && !aKey.contains(QLatin1Char('\n')) && !aKey.contains(QLatin1Char('\r')) &&
           !aKey.startsWith(QLatin1Char('[')) && !aKey.startsWith(QLatin1Char(';')) &&
           !aKey.startsWith(QLatin1Char('#'));
}

bool zrIsUtf8(const QByteArray &aBytes)
{
    QStringDecoder vDecoder(QStringDecoder::Utf8);
    const QString vText = vDecoder.decode(aBytes);
    Q_UNUSED(vText);
    return !vDecoder.hasError();
}

// The text a pass gave the widget: one that differs on the next pass was set by the program.
constexpr const char *cShownText = "zrTranslatedText";

// The saved original of a widget's text, saved now when this is the first visit; nullopt when
// the widget keeps its text, also when the program wrote another text since the last pass (a
// count, a clock, a name): translating would put back the text it had on its first show.
std::optional<QString> zrOriginal(QWidget *aWidget, const QString &aText)
{
    if (aWidget->property(cHelpKeyword).toString().trimmed().toLower() == QLatin1String("x"))
        return std::nullopt;
    if (aWidget->property(cTag).toInt() != cTranslatedTag) {
        aWidget->setProperty(cHelpKeyword, aText.trimmed());
        aWidget->setProperty(cTag, cTranslatedTag);
    } else if (aWidget->property(cShownText).toString() != aText) {
        return std::nullopt;
    }
    return aWidget->property(cHelpKeyword).toString();
}

// Gives the widget aText through aSet and remembers it as the pass's own.
template <typename TSet> void zrShow(QWidget *aWidget, const QString &aText, TSet aSet)
{
    aWidget->setProperty(cShownText, aText);
    aSet(aText);
}

void zrTranslateWidget(QWidget *aWidget, ZRLanguageFile &aFile)
{
    if (auto *vLabel = qobject_cast<QLabel *>(aWidget)) {
        if (const auto vKey = zrOriginal(vLabel, vLabel->text()))
            zrShow(vLabel, aFile.zrTranslate(*vKey), [vLabel](const QString &aText) { vLabel->setText(aText); });
    } else if (auto *vButton = qobject_cast<QAbstractButton *>(aWidget)) {
        if (const auto vKey = zrOriginal(vButton, vButton->text()))
            zrShow(vButton, aFile.zrTranslate(*vKey), [vButton](const QString &aText) { vButton->setText(aText); });
    } else if (auto *vEdit = qobject_cast<QLineEdit *>(aWidget)) {
        if (qobject_cast<QComboBox *>(vEdit->parentWidget()))
            return;
        if (const auto vKey = zrOriginal(vEdit, vEdit->placeholderText()))
            zrShow(vEdit, aFile.zrTranslate(*vKey),
                   [vEdit](const QString &aText) { vEdit->setPlaceholderText(aText); });
    } else if (auto *vView = qobject_cast<QTableView *>(aWidget)) {
        if (auto *vModel = qobject_cast<ZRGridModel *>(vView->model())) {
            for (int vColumn = vModel->columnCount() - 1; vColumn >= 0; --vColumn) {
                if (const auto vKey = vModel->zrOriginalCaption(vColumn))
                    vModel->zrSetCaption(vColumn, aFile.zrTranslate(*vKey));
            }
        }
    }
}
} // namespace

bool zrIsTranslatable(const QString &aKey)
{
    const QString vKey = aKey.trimmed();
    if (vKey.isEmpty())
        return false;
    static const QRegularExpression vFunctionKey(QStringLiteral("^F([1-9]|1[0-2])$"));
    if (vFunctionKey.match(vKey).hasMatch())
        return false;
    if (vKey == QLatin1String("o") || vKey == QLatin1String("O") || vKey == QLatin1String("x") ||
        vKey == QLatin1String("X"))
        return false;
    if (zrIsNumber(vKey))
        return false;
    return !ZRFormats::zrToDate(vKey) && !ZRFormats::zrToTime(vKey) && !ZRFormats::zrToDateTime(vKey);
}

ZRLanguageFile::ZRLanguageFile(const QString &aLanguage)
    : FLanguage(aLanguage)
{
    try {
        QFile vRaw(QDir(ZRStationFolder::zrDataPath()).filePath(QStringLiteral("LANGUAGE.ini")));
        if (vRaw.exists() && vRaw.open(QIODevice::ReadOnly) && !zrIsUtf8(vRaw.readAll())) {
            AppendTextLog(QStringLiteral("LOG"), QStringLiteral("LANGUAGE.ini is not UTF-8; no texts are collected"));
            FWritable = false;
        } else {
            FWritable = true;
        }
        FIni = ZRINI::zrLanguageIni();
    } catch (const ZRError &vError) {
        AppendTextLog(QStringLiteral("LOG"), vError.message());
        FIni.reset();
    }
}

ZRLanguageFile::~ZRLanguageFile() = default;

QString ZRLanguageFile::zrTranslate(const QString &aKey)
{
    if (!FIni || FLanguage.isEmpty() || !zrIsTranslatable(aKey))
        return aKey;
    if (const auto vValue = FIni->zrDocument().zrValue(FLanguage, aKey)) {
        // A value that did not decode, or none at all, leaves the original.
        if (vValue->trimmed().isEmpty() || vValue->contains(QChar::ReplacementCharacter))
            return aKey;
        return *vValue;
    }
    if (FWritable && zrCanCollect(aKey))
        FIni->zrWriteString(FLanguage, aKey, aKey);
    return aKey;
}

bool ZRLanguageFile::zrHasSection() const
{
    return FIni && FIni->zrDocument().zrSections().contains(FLanguage, Qt::CaseInsensitive);
}

QList<std::pair<QString, QString>> ZRLanguageFile::zrEntries() const
{
    QList<std::pair<QString, QString>> vEntries;
    if (!FIni)
        return vEntries;
    for (const auto &vEntry : FIni->zrDocument().zrSectionValues(FLanguage)) {
        if (zrIsTranslatable(vEntry.first))
            vEntries.append(vEntry);
    }
    std::sort(vEntries.begin(), vEntries.end(), [](const auto &aLeft, const auto &aRight) {
        return QString::compare(aLeft.first, aRight.first, Qt::CaseInsensitive) < 0;
    });
    return vEntries;
}

void ZRLanguageFile::zrSetTranslation(const QString &aKey, const QString &aValue)
{
    if (!FIni)
        return;
    if (!FWritable)
        throw ZRException(QStringLiteral("LANGUAGE.ini is not UTF-8: ") + aKey);
    FIni->zrWriteString(FLanguage, aKey, aValue);
    FIni->zrUpdateFile();
}

QString zrLanguage()
{
    return zrSource() ? zrSource()() : QString();
}

void zrSetLanguageSource(std::function<QString()> aSource)
{
    zrSource() = std::move(aSource);
}

QString zrText(const QString &aText)
{
    const QString vLanguage = zrLanguage();
    if (vLanguage.isEmpty())
        return aText;
    ZRLanguageFile vFile(vLanguage);
    return vFile.zrTranslate(aText);
}

void zrKeepText(QWidget *aWidget)
{
    aWidget->setProperty(cHelpKeyword, QStringLiteral("x"));
}

void zrTranslateForm(QWidget *aForm, ZRLanguageFile &aFile)
{
    QList<QWidget *> vWidgets = aForm->findChildren<QWidget *>();
    for (auto vIt = vWidgets.crbegin(); vIt != vWidgets.crend(); ++vIt)
        zrTranslateWidget(*vIt, aFile);
}

void zrTranslateForm(QWidget *aForm)
{
    const QString vLanguage = zrLanguage();
    if (vLanguage.isEmpty())
        return;
    ZRLanguageFile vFile(vLanguage);
    zrTranslateForm(aForm, vFile);
}

void zrTranslateAllForms()
{
    const QString vLanguage = zrLanguage();
    if (vLanguage.isEmpty())
        return;
    ZRLanguageFile vFile(vLanguage);
    for (QWidget *vWindow : QApplication::topLevelWidgets()) {
        if (qobject_cast<ZRForm *>(vWindow) && vWindow->isVisible())
            zrTranslateForm(vWindow, vFile);
    }
}

} // namespace ZRTranslation
