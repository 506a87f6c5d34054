#include "devices/ZRBellCheck.h"

#include "common/ZRColor.h"
#include "devices/ZRBellColumns.h"

#include <QRegularExpression>

#include <cmath>

namespace ZRBellCheck {

namespace {

ZRChecked zrFail(const QString &aText, const QString &aReason)
{
    return {QVariant(), QStringLiteral("\"%1\" %2").arg(aText, aReason)};
}

ZRChecked zrCheckPosition(const QString &aText, std::optional<double> aNumber)
{
    if (aText.isEmpty() && !aNumber)
        return {0.0, {}};
    if (!aNumber)
        return zrFail(aText, QStringLiteral("is not a number"));
    if (*aNumber < 0 || *aNumber > 1)
        return zrFail(aText, QStringLiteral("lies outside the map (0 to 1)"));
    return {*aNumber, {}};
}

} // namespace

ZRChecked zrCheck(const QString &aField, const QString &aText, std::optional<double> aNumber)
{
    const QString vText = aText.trimmed();
    if (aField == QLatin1String("BEL_CHIP")) {
        static const QRegularExpression vChip(QStringLiteral("^[0-9A-F]{6}$"));
        const QString vChipText = vText.toUpper();
        if (!vChip.match(vChipText).hasMatch())
            return zrFail(vText, QStringLiteral("is not a chip id (six hexadecimal digits)"));
        return {vChipText, {}};
    }
    if (aField == QLatin1String("BEL_RECEIVE") || aField == QLatin1String("BEL_SEND")) {
        const QString vFlag = vText.toUpper();
        // Empty is the grayed check box a bell can come with.
        if (!vFlag.isEmpty() && vFlag != QLatin1String("O") && vFlag != QLatin1String("X"))
            return zrFail(vText, QStringLiteral("is neither O nor X"));
        return {vFlag, {}};
    }
    if (aField == QLatin1String("BEL_PAIRCODE")) {
        static const QRegularExpression vCode(QStringLiteral("^\\d{0,2}$"));
        if (!vCode.match(vText).hasMatch())
            return zrFail(vText, QStringLiteral("is not a pair code (a whole number of at most 2 digits)"));
        return {vText, {}};
    }
    if (aField == QLatin1String("BEL_COLOR")) {
        if (!vText.isEmpty() && !ZRColor::zrStringToColor(vText))
            return zrFail(vText, QStringLiteral("is not a colour"));
        return {vText, {}};
    }
    if (aField == QLatin1String("MAP_ZRID")) {
        if (vText.isEmpty() && !aNumber)
            return {qint64(0), {}};
        if (!aNumber || *aNumber < 0 || std::floor(*aNumber) != *aNumber || *aNumber > 9.0e15)
            return zrFail(vText, QStringLiteral("is not a map index (a whole number)"));
        return {qint64(*aNumber), {}};
    }
    if (aField == QLatin1String("BEL_LEFT") || aField == QLatin1String("BEL_TOP"))
        return zrCheckPosition(vText, aNumber);
    const int vIndex = ZRBellColumns::zrIndexOf(aField);
    const int vMaxLength = vIndex < 0 ? 0 : ZRBellColumns::zrColumns().at(vIndex).MaxLength;
    if (vMaxLength > 0 && vText.size() > vMaxLength)
        return zrFail(vText, QStringLiteral("is longer than %1 characters").arg(vMaxLength));
    return {vText, {}};
}

QString zrColumnLetter(int aColumn)
{
    QString vLetters;
    for (int vRest = aColumn; vRest > 0; vRest = (vRest - 1) / 26)
        vLetters.prepend(QChar(QLatin1Char('A').unicode() + (vRest - 1) % 26));
    return vLetters;
}

QString zrCellMessage(int aRow, const QString &aColumnLetter, const QString &aCaption, const QString &aError)
{
    const QString vColumn = aColumnLetter.isEmpty() ? QStringLiteral("\"%1\"").arg(aCaption)
                                                    : QStringLiteral("%1 \"%2\"").arg(aColumnLetter, aCaption);
    return QStringLiteral("Row %1, column %2: %3").arg(aRow).arg(vColumn, aError);
}

} // namespace ZRBellCheck
