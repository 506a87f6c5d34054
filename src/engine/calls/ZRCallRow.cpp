#include "engine/calls/ZRCallRow.h"

#include <type_traits>
#include <variant>
#include <vector>

namespace {

template <typename TRow> using ZRMember = std::variant<QString TRow::*, qint64 TRow::*, double TRow::*>;

template <typename TRow> struct ZRColumn
{
    const char *Name;
    ZRMember<TRow> Member;
};

#define ZR_BELL(aName)                                                                                                 \
    ZRColumn<ZRBellRow>                                                                                                \
    {                                                                                                                  \
#aName, &ZRBellRow::aName                                                                                      \
    }
#define ZR_CALL(aName)                                                                                                 \
    ZRColumn<ZRCallRow>                                                                                                \
    {                                                                                                                  \
#aName, &ZRCallRow::aName                                                                                      \
    }

const ZRColumn<ZRBellRow> cBellColumns[] = {
    ZR_BELL(BEL_ZRID),         ZR_BELL(BEL_CHIP),        ZR_BELL(BEL_KEY),           ZR_BELL(BEL_KEY16),
    ZR_BELL(BEL_GROUP),        ZR_BELL(BEL_TYPE),        ZR_BELL(BEL_PAIRCODE),      ZR_BELL(BEL_SECTION),
    ZR_BELL(BEL_RECEIVE),      ZR_BELL(BEL_SEND),        ZR_BELL(BEL_MAIN_DISPLAY),  ZR_BELL(BEL_PC_DISPLAY1),
    ZR_BELL(BEL_PC_DISPLAY2),  ZR_BELL(BEL_COLOR),       ZR_BELL(BEL_SOUND),         ZR_BELL(BEL_LEFT),
    ZR_BELL(BEL_TOP),          ZR_BELL(BEL_WIDTH),       ZR_BELL(BEL_HEIGHT),        ZR_BELL(MAP_ZRID),
    ZR_BELL(BEL_MANAGER_NAME), ZR_BELL(DEVICE_NO_POWER), ZR_BELL(DEVICE_LOW_BATTERY)};

const ZRColumn<ZRCallRow> cCallColumns[] = {ZR_CALL(CAL_ZRID),          ZR_CALL(CAL_BELL_CHIP),
                                            ZR_CALL(CAL_BELL_KEY16),    ZR_CALL(CAL_STATUS),
                                            ZR_CALL(CAL_SECTION),       ZR_CALL(CAL_CALL_TIME),
                                            ZR_CALL(CAL_RECALL_TIME),   ZR_CALL(CAL_DISPLAY1),
                                            ZR_CALL(CAL_DISPLAY2),      ZR_CALL(CAL_DISPLAY),
                                            ZR_CALL(CAL_ACTION_TIME),   ZR_CALL(CAL_RECEIVE_TIME),
                                            ZR_CALL(CAL_RECEIVE_USER),  ZR_CALL(CAL_STATE_BEFORERECEIVE),
                                            ZR_CALL(CAL_COMPLETE_TIME), ZR_CALL(CAL_COMPLETE_USER),
                                            ZR_CALL(CAL_COMPLETE_MEMO)};

#undef ZR_BELL
#undef ZR_CALL

template <typename TRow> struct ZRBound
{
    int Index;
    ZRMember<TRow> Member;
};

// The columns are looked up once per result, not once per row.
template <typename TRow, std::size_t N>
std::vector<ZRBound<TRow>> zrBind(const ZRResultSet &aRows, const ZRColumn<TRow> (&aColumns)[N])
{
    std::vector<ZRBound<TRow>> vBound;
    for (const ZRColumn<TRow> &vColumn : aColumns) {
        const int vIndex = aRows.zrFieldIndex(QLatin1String(vColumn.Name));
        if (vIndex >= 0)
            vBound.push_back({vIndex, vColumn.Member});
    }
    return vBound;
}

template <typename TRow> void zrFill(TRow &aRow, const std::vector<ZRBound<TRow>> &aBound, const ZRRecord &aRecord)
{
    for (const ZRBound<TRow> &vColumn : aBound) {
        const QVariant &vValue = aRecord.at(vColumn.Index);
        std::visit(
            [&](auto aPointer) {
                using T = std::remove_reference_t<decltype(aRow.*aPointer)>;
                if constexpr (std::is_same_v<T, QString>)
                    aRow.*aPointer = vValue.toString().trimmed();
                else if constexpr (std::is_same_v<T, qint64>)
                    aRow.*aPointer = vValue.toLongLong();
                else
                    aRow.*aPointer = vValue.toDouble();
            },
            vColumn.Member);
    }
}

} // namespace

QList<ZRBellRow> ZRBellRow::zrRowsOf(const ZRResultSet &aRows)
{
    const auto vBell = zrBind(aRows, cBellColumns);
    QList<ZRBellRow> vRows;
    vRows.reserve(aRows.Rows.size());
    for (const ZRRecord &vRecord : aRows.Rows) {
        ZRBellRow vRow;
        zrFill(vRow, vBell, vRecord);
        vRows << vRow;
    }
    return vRows;
}

QList<ZRCallRow> ZRCallRow::zrRowsOf(const ZRResultSet &aRows)
{
    const auto vBell = zrBind(aRows, cBellColumns);
    const auto vCall = zrBind(aRows, cCallColumns);
    QList<ZRCallRow> vRows;
    vRows.reserve(aRows.Rows.size());
    for (const ZRRecord &vRecord : aRows.Rows) {
        ZRCallRow vRow;
        zrFill<ZRBellRow>(vRow, vBell, vRecord);
        zrFill(vRow, vCall, vRecord);
        vRows << vRow;
    }
    return vRows;
}
