#include "sheet/ZRXlsxWriter.h"

#include "common/ZRException.h"

#include <QDir>
#include <QFile>

#include <xlsxwriter.h>

namespace ZRXlsxWriter {

namespace {
[[noreturn]] void fail(const QString &aFileName, const QString &aCause)
{
    throw ZRError(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(aFileName), aCause));
}

bool isNumber(const QVariant &aValue)
{
    switch (aValue.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}
} // namespace

void zrWriteXlsxTable(const QString &aFileName, const QStringList &aCaptions, const QList<QVariantList> &aRows,
                      const QString &aSheetName, const QHash<int, QString> &aColumnFormats)
{
    if (aRows.size() + 1 > LXW_ROW_MAX)
        fail(aFileName, QStringLiteral("more than %1 rows").arg(LXW_ROW_MAX - 1));
    const QByteArray vName = QFile::encodeName(aFileName);
    lxw_workbook_options vOptions{};
    vOptions.constant_memory = LXW_TRUE; // rows go to the file as written, so a year of calls fits
    lxw_workbook *vBook = workbook_new_opt(vName.constData(), &vOptions);
    if (!vBook)
        fail(aFileName, QStringLiteral("the file cannot be created"));
    lxw_worksheet *vSheet = workbook_add_worksheet(vBook, aSheetName.toUtf8().constData());
    lxw_format *vBold = workbook_add_format(vBook);
    format_set_bold(vBold);
    QHash<int, lxw_format *> vFormats;
    for (auto vIt = aColumnFormats.constBegin(); vIt != aColumnFormats.constEnd(); ++vIt) {
        lxw_format *vFormat = workbook_add_format(vBook);
        format_set_num_format(vFormat, vIt.value().toUtf8().constData());
        vFormats.insert(vIt.key(), vFormat);
    }

    for (int vColumn = 0; vColumn < aCaptions.size(); ++vColumn)
        worksheet_write_string(vSheet, 0, lxw_col_t(vColumn), aCaptions.at(vColumn).toUtf8().constData(), vBold);
    for (int vRow = 0; vRow < aRows.size(); ++vRow) {
        const QVariantList &vValues = aRows.at(vRow);
        for (int vColumn = 0; vColumn < vValues.size(); ++vColumn) {
            const QVariant &vValue = vValues.at(vColumn);
            const auto vRowIndex = lxw_row_t(vRow + 1);
            if (isNumber(vValue))
                worksheet_write_number(vSheet, vRowIndex, lxw_col_t(vColumn), vValue.toDouble(),
                                       vFormats.value(vColumn, nullptr));
            else if (const QString vText = vValue.toString(); !vText.isEmpty())
                worksheet_write_string(vSheet, vRowIndex, lxw_col_t(vColumn), vText.toUtf8().constData(), nullptr);
        }
    }
    const lxw_error vError = workbook_close(vBook);
    if (vError != LXW_NO_ERROR)
        fail(aFileName, QString::fromUtf8(lxw_strerror(vError)));
}

} // namespace ZRXlsxWriter
