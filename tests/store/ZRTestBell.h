#pragma once

#include <QString>
#include <QVariant>

class ZRConnection;

// Every column of a current-schema T_BELL row. What a test leaves alone makes a valid key on map 0.
struct ZRTestBellRow
{
    qint64 BEL_ZRID = 0; // drawn from GEN_COMMON4 when 0
    QString BEL_CHIP = QStringLiteral("1A2B3C");
    QString BEL_KEY = QStringLiteral("1");
    QString BEL_KEY16 = QStringLiteral("14");
    QString BEL_GROUP; // the chip when empty
    QString BEL_TYPE = QStringLiteral("1");
    QString BEL_PAIRCODE; // the key number when empty
    QString BEL_SECTION = QStringLiteral("");
    QString BEL_RECEIVE = QStringLiteral("");
    QString BEL_SEND = QStringLiteral("X");
    QString BEL_MAIN_DISPLAY = QStringLiteral("");
    QString BEL_PC_DISPLAY1 = QStringLiteral("");
    QString BEL_PC_DISPLAY2 = QStringLiteral("");
    QString BEL_COLOR = QStringLiteral("clRed");
    QString BEL_SOUND = QStringLiteral("");
    double BEL_LEFT = 0;
    double BEL_TOP = 0;
    double BEL_WIDTH = 0;
    double BEL_HEIGHT = 0;
    qint64 MAP_ZRID = 0;
    QString BEL_MANAGER_NAME = QStringLiteral("");
    QVariant DEVICE_NO_POWER; // NULL unless given
    QVariant DEVICE_LOW_BATTERY;
};

enum class ZRTestBellWrite { Audited, Plain };

// Inserts aRow, through the audited write (zrExecSQL) or plainly, and returns its BEL_ZRID.
qint64 zrInsertTestBell(ZRConnection &aConnection, const ZRTestBellRow &aRow,
                        ZRTestBellWrite aWrite = ZRTestBellWrite::Audited);
