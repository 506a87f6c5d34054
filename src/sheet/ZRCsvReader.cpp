#include "common/ZRException.h"
#include "sheet/ZRSheetFormats.h"

namespace {

// The separator is the one of "," and ";" that occurs more often, outside quotes, in the
// first line; a tie takes the comma.
QChar zrSeparator(const QString &aText)
{
    int vCommas = 0;
    int vSemicolons = 0;
    bool vQuoted = false;
    for (const QChar vChar : aText) {
        if (vChar == QLatin1Char('"'))
            vQuoted = !vQuoted;
        else if (!vQuoted && (vChar == QLatin1Char('\n') || vChar == QLatin1Char('\r')))
            break;
        else if (!vQuoted && vChar == QLatin1Char(','))
            ++vCommas;
        else if (!vQuoted && vChar == QLatin1Char(';'))
            ++vSemicolons;
    }
    return vSemicolons > vCommas ? QLatin1Char(';') : QLatin1Char(',');
}

} // namespace

ZRSheet ZRSheetFormats::zrReadCsv(const QString &aText, const ZRSheetProgress &aProgress)
{
    QStringView vText(aText);
    if (vText.startsWith(QChar(0xFEFF)))
        vText = vText.mid(1);
    const QChar vSeparator = zrSeparator(vText.toString());
    ZRSheet vSheet;
    // Spreadsheet programs separate by semicolons where the comma is the decimal separator.
    if (vSeparator == QLatin1Char(';'))
        vSheet.zrSetDecimalSeparator(QLatin1Char(','));
    ZRProgressGate vGate(aProgress);
    int vRow = 0;
    int vColumn = 0;
    QString vCell;
    bool vQuoted = false;
    bool vAny = false; // the current line has a field
    const auto vStore = [&] {
        vSheet.zrSetCell(vRow, vColumn, vCell);
        vCell.clear();
    };
    for (qsizetype i = 0; i < vText.size(); ++i) {
        const QChar vChar = vText.at(i);
        if (vQuoted) {
            if (vChar != QLatin1Char('"'))
                vCell += vChar;
            else if (i + 1 < vText.size() && vText.at(i + 1) == QLatin1Char('"'))
                vCell += vText.at(++i);
            else
                vQuoted = false;
            continue;
        }
        if (vChar == QLatin1Char('"')) {
            vQuoted = true;
            vAny = true;
        } else if (vChar == vSeparator) {
            vStore();
            ++vColumn;
            vAny = true;
        } else if (vChar == QLatin1Char('\r') || vChar == QLatin1Char('\n')) {
            if (vChar == QLatin1Char('\r') && i + 1 < vText.size() && vText.at(i + 1) == QLatin1Char('\n'))
                ++i;
            if (vAny || !vCell.isEmpty())
                vStore();
            ++vRow;
            vColumn = 0;
            vAny = false;
            vGate.zrReport(i, vText.size());
        } else {
            vCell += vChar;
            vAny = true;
        }
    }
    if (vQuoted)
        throw ZRError(QStringLiteral("a quoted field is not closed"));
    if (vAny || !vCell.isEmpty())
        vStore();
    vGate.zrReport(1, 1);
    return vSheet;
}
