#include "devices/ZRBellColumns.h"

#include "common/ZRException.h"

namespace ZRBellColumns {

const QList<ZRBellColumn> &zrColumns()
{
    // Lengths are those of the T_BELL columns.
    static const QList<ZRBellColumn> vColumns{
        {QStringLiteral("BEL_ZRID"), QStringLiteral("INDEX"), 5},
        {cDeviceType, QStringLiteral("DEVICE TYPE"), 19},
        {cDeviceStatus, QStringLiteral("DEVICE STATUS"), 20},
        {QStringLiteral("BEL_CHIP"), QStringLiteral("CHIP ID")},
        {QStringLiteral("BEL_KEY"), QStringLiteral("KEY CODE")},
        {QStringLiteral("BEL_KEY16"), QStringLiteral("KEY16")},
        {QStringLiteral("BEL_GROUP"), QStringLiteral("GROUP"), 0, 6, true},
        {QStringLiteral("BEL_TYPE"), QStringLiteral("TYPE CODE")},
        {QStringLiteral("BEL_TYPESTR"), QStringLiteral("TYPE"), 15, 0, true},
        {QStringLiteral("BEL_PAIRCODE"), QStringLiteral("PAIR CODE"), 0, 2, true},
        {QStringLiteral("BEL_SECTION"), QStringLiteral("SECTION"), 0, 10, true},
        {QStringLiteral("BEL_RECEIVE"), QStringLiteral("RECEIVE"), 0, 0, true},
        {QStringLiteral("BEL_MAIN_DISPLAY"), QStringLiteral("RECEIVER DISPLAY"), 0, 9, true},
        {QStringLiteral("BEL_PC_DISPLAY1"), QStringLiteral("PC DISPLAY(LocationNo.)"), 0, 20, true},
        {QStringLiteral("BEL_PC_DISPLAY2"), QStringLiteral("PC DISPLAY(CodeNo.)"), 0, 20, true},
        {QStringLiteral("BEL_COLOR"), QStringLiteral("COLOR"), 16, 0, true},
        {QStringLiteral("BEL_SOUND"), QStringLiteral("SOUND"), 30, 100, true},
        {QStringLiteral("BEL_MANAGER_NAME"), QStringLiteral("MANAGER NAME"), 12, 20, true},
        {QStringLiteral("BEL_SEND"), QStringLiteral("MANAGER SEND"), 0, 0, true},
        {QStringLiteral("MAP_ZRID"), QStringLiteral("MAP INDEX")},
        {QStringLiteral("MAP_NAME"), QStringLiteral("MAP NAME"), 26},
        {QStringLiteral("BEL_LEFT"), QStringLiteral("MAP BELL LEFT")},
        {QStringLiteral("BEL_TOP"), QStringLiteral("MAP BELL TOP")},
    };
    return vColumns;
}

int zrIndexOf(const QString &aField)
{
    const QList<ZRBellColumn> &vColumns = zrColumns();
    for (int i = 0; i < vColumns.size(); ++i) {
        if (vColumns.at(i).Field.compare(aField, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const ZRBellColumn &zrColumn(const QString &aField)
{
    const int vIndex = zrIndexOf(aField);
    if (vIndex < 0)
        throw ZRException(QStringLiteral("Undefined ZRBellColumns.zrColumn: ") + aField);
    return zrColumns().at(vIndex);
}

const QString &zrBellSQL()
{
    // Repeaters first, keys in number order within a chip.
    static const QString vSQL = QStringLiteral(
        "SELECT B.*, M.MAP_NAME, "
        "CASE B.BEL_TYPE WHEN '0' THEN 'Repeater' WHEN '1' THEN 'Call' WHEN '2' THEN 'PairCancel' "
        "WHEN '3' THEN 'ManagerCancel' WHEN '4' THEN 'GroupCancel' WHEN '5' THEN 'TotalCancel' END AS BEL_TYPESTR, "
        "CASE WHEN B.BEL_TYPE='0' THEN '0' ELSE '1' END AS SORT_DEVICE_TYPE, "
        "LPAD(TRIM(B.BEL_KEY), 4, '0') AS SORT_BEL_KEY "
        "FROM T_BELL B LEFT JOIN T_MAP M ON M.MAP_ZRID=B.MAP_ZRID "
        "ORDER BY SORT_DEVICE_TYPE, B.BEL_GROUP, B.BEL_CHIP, SORT_BEL_KEY");
    return vSQL;
}

namespace {
const QStringList cAllTypes{QStringLiteral("Repeater"),    QStringLiteral("Call"),
                            QStringLiteral("PairCancel"),  QStringLiteral("ManagerCancel"),
                            QStringLiteral("GroupCancel"), QStringLiteral("TotalCancel")};
const QStringList cDeviceTypes{QStringLiteral("REPEATER"),          QStringLiteral("BELL-CALL"),
                               QStringLiteral("BELL-CANCEL"),       QStringLiteral("BELL-MANAGER CANCEL"),
                               QStringLiteral("BELL-GROUP CANCEL"), QStringLiteral("BELL-TOTAL CANCEL")};

int zrTypeIndex(const QString &aBEL_TYPE)
{
    bool vOk = false;
    const int vType = aBEL_TYPE.trimmed().toInt(&vOk);
    return vOk && vType >= 0 && vType < cAllTypes.size() ? vType : -1;
}
} // namespace

const QStringList &zrTypeTexts()
{
    static const QStringList vTexts = cAllTypes.mid(1);
    return vTexts;
}

QString zrTypeText(const QString &aBEL_TYPE)
{
    const int vType = zrTypeIndex(aBEL_TYPE);
    return vType < 0 ? QString() : cAllTypes.at(vType);
}

QString zrTypeOf(const QString &aBEL_TYPESTR)
{
    const qsizetype vType = cAllTypes.indexOf(aBEL_TYPESTR);
    return vType < 0 ? QString() : QString::number(vType);
}

QString zrDeviceTypeText(const QString &aBEL_TYPE)
{
    const int vType = zrTypeIndex(aBEL_TYPE);
    return vType < 0 ? QString() : cDeviceTypes.at(vType);
}

QStringList zrSearchSections()
{
    return {QStringLiteral("ALL"),
            QStringLiteral("INDEX"),
            QStringLiteral("CHIP ID"),
            QStringLiteral("KEY CODE"),
            QStringLiteral("RECEIVER DISPLAY"),
            QStringLiteral("LocationNo."),
            QStringLiteral("CodeNo."),
            QStringLiteral("MANAGER NAME")};
}

QStringList zrSearchFields(const QString &aSection)
{
    static const QStringList vFields{QStringLiteral("BEL_ZRID"),        QStringLiteral("BEL_CHIP"),
                                     QStringLiteral("BEL_KEY"),         QStringLiteral("BEL_MAIN_DISPLAY"),
                                     QStringLiteral("BEL_PC_DISPLAY1"), QStringLiteral("BEL_PC_DISPLAY2"),
                                     QStringLiteral("BEL_MANAGER_NAME")};
    const qsizetype vIndex = zrSearchSections().indexOf(aSection);
    if (vIndex == 0)
        return vFields;
    if (vIndex > 0)
        return {vFields.at(vIndex - 1)};
    return {};
}

} // namespace ZRBellColumns
