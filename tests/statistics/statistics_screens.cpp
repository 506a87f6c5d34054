// Opens the statistics window on a week of generated calls and saves what it shows, once with
// the date chart and once with the time chart: statistics_screens DIR (under Xvfb or a desktop,
// with the private database server of scripts/firebird-server).
#include "ZRTestCall.h"
#include "ZRTestDatabase.h"
#include "common/ZRTimeText.h"
#include "fixtures/ZRTestClock.h"
#include "fixtures/ZRTestStation.h"
#include "settings/ZRInstallationSettings.h"
#include "settings/ZRMainFormSettings.h"
#include "settings/ZRSettings.h"
#include "statistics/Tf_Statistics.h"
#include "store/ZRConnection.h"
#include "ui/ZRFormats.h"

#include <QApplication>
#include <QDir>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>

int main(int argc, char *argv[])
{
    QApplication vApp(argc, argv);
    const QString vOut = vApp.arguments().value(1, QStringLiteral("."));
    ZRFormats::zrInstall();
    ZRTestStation vStation;
    ZRTestClock vClock(QDateTime(QDate(2026, 12, 31), QTime(16, 0, 0)));
    ZRTestDatabase vDatabase;
    const ZRConnectionParams vParams = vDatabase.zrCreate();
    ZRConnection vConnection;
    vConnection.zrAttach(vParams);
    ZRMainFormSettings vMainForm;
    ZRInstallationSettings vInstallation;
    ZRSettings vSettings(vMainForm, vInstallation);
    vSettings.LoadSettings();

    // A busy ward's week: more calls by day than by night, most answered within two minutes.
    const QStringList vRooms = {QStringLiteral("Room 101"), QStringLiteral("Room 102"), QStringLiteral("Room 103"),
                                QStringLiteral("Room 104"), QStringLiteral("Room 201"), QStringLiteral("Toilet 2")};
    QRandomGenerator vRandom(7);
    qint64 vId = 1;
    vConnection.zrStartTransaction();
    for (int vDay = 0; vDay < 8; ++vDay) {
        const QDate vDate = QDate(2026, 12, 24).addDays(vDay);
        const int vCalls = 25 + int(vRandom.bounded(30));
        for (int i = 0; i < vCalls; ++i) {
            const int vHour = vRandom.bounded(100) < 75 ? 7 + int(vRandom.bounded(14)) : int(vRandom.bounded(24));
            const QDateTime vAt(vDate, QTime(vHour, int(vRandom.bounded(60)), int(vRandom.bounded(60))));
            if (vAt > vClock.zrNow())
                continue;
            QVariantMap vValues{{QStringLiteral("CAL_DISPLAY1"), vRooms.at(int(vRandom.bounded(vRooms.size())))},
                                {QStringLiteral("CAL_DISPLAY2"), QStringLiteral("bed %1").arg(1 + vRandom.bounded(2))}};
            const int vKind = int(vRandom.bounded(100));
            if (vKind < 88) {
                const int vSeconds = 15 + int(vRandom.bounded(vKind < 70 ? 150 : 600));
                vValues.insert(QStringLiteral("CAL_STATUS"), vKind < 60 ? QStringLiteral("2") : QStringLiteral("4"));
                vValues.insert(QStringLiteral("CAL_COMPLETE_TIME"), ZRTimeText::zrFromDateTime(vAt.addSecs(vSeconds)));
                vValues.insert(QStringLiteral("CAL_COMPLETE_BELL_CHIP"), QStringLiteral("1A2B3C"));
                vValues.insert(QStringLiteral("CAL_COMPLETE_BELL_KEY"), QStringLiteral("2"));
                vValues.insert(QStringLiteral("CAL_COMPLETE_BELL_DISPLAY1"), QStringLiteral("Nurse station"));
            }
            zrInsertCall(vConnection, vId++, ZRTimeText::zrFromDateTime(vAt), vValues);
        }
    }
    vConnection.zrCommit();

    Tf_Statistics vForm(vConnection, vSettings);
    vForm.resize(1600, 900);
    vForm.move(0, 0);
    vForm.show();
    QTest::qWait(800);
    vForm.grab().save(QDir(vOut).filePath(QStringLiteral("statistics-date.png")));
    vForm.findChild<QRadioButton *>(QStringLiteral("edt_Statistics01_ChartTime"))->click();
    QTest::qWait(500);
    vForm.grab().save(QDir(vOut).filePath(QStringLiteral("statistics-time.png")));
    return 0;
}
