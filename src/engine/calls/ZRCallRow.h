#pragma once

#include "store/ZRField.h"

#include <QList>
#include <QString>

// Rows read by the names of their columns, so that nobody reads them by column-name strings.
// Texts are without surrounding blanks ('' for NULL); a column the statement did not read stays
// empty.

// One bell key, as T_BELL holds it.
struct ZRBellRow
{
    qint64 BEL_ZRID = 0;
    QString BEL_CHIP;
    QString BEL_KEY;
    QString BEL_KEY16;
    QString BEL_GROUP;
    QString BEL_TYPE;
    QString BEL_PAIRCODE;
    QString BEL_SECTION;
    QString BEL_RECEIVE;
    QString BEL_SEND;
    QString BEL_MAIN_DISPLAY;
    QString BEL_PC_DISPLAY1;
    QString BEL_PC_DISPLAY2;
    QString BEL_COLOR;
    QString BEL_SOUND;
    double BEL_LEFT = 0;
    double BEL_TOP = 0;
    double BEL_WIDTH = 0;
    double BEL_HEIGHT = 0;
    qint64 MAP_ZRID = 0;
    QString BEL_MANAGER_NAME;
    QString DEVICE_NO_POWER;
    QString DEVICE_LOW_BATTERY;

    static QList<ZRBellRow> zrRowsOf(const ZRResultSet &aRows);
};

// One call on screen as its on-screen statement reads it: the call's CAL_ columns and its bell's
// T_BELL columns.
struct ZRCallRow : ZRBellRow
{
    qint64 CAL_ZRID = 0;
    QString CAL_BELL_CHIP;
    QString CAL_BELL_KEY16;
    QString CAL_STATUS;
    QString CAL_SECTION;
    QString CAL_CALL_TIME;
    QString CAL_RECALL_TIME;
    QString CAL_DISPLAY1;
    QString CAL_DISPLAY2;
    // Read by the map view's statement only.
    QString CAL_DISPLAY;
    // The latest action of an open call; the call time once it is completed (the stack's order).
    QString CAL_ACTION_TIME;
    QString CAL_RECEIVE_TIME;
    QString CAL_RECEIVE_USER;
    QString CAL_STATE_BEFORERECEIVE;
    QString CAL_COMPLETE_TIME;
    QString CAL_COMPLETE_USER;
    QString CAL_COMPLETE_MEMO;

    static QList<ZRCallRow> zrRowsOf(const ZRResultSet &aRows);
};
