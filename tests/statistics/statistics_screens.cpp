// The statistics window on a week of generated calls, with the date or the time chart, for
// scripts/screenshots (needs the private database server of scripts/firebird-server).
#include "ZRScreenshot.h"
#include "ZRTestCall.h"
#include "ZRTestDatabase.h"
#include "common/ZRTimeText.h"
#include "fixtures/ZRTestClock.h"
#include "fixtures/ZRTestSettings.h"
#include "statistics/Tf_Statistics.h"
#include "store/ZRConnection.h"

#include <QDateEdit>
#include <QRadioButton>
#include <QRandomGenerator>

namespace {

// Everything the window stands on, kept while the scene runs.
struct ZRStatisticsScene
{
    ZRTestClock Clock{QDateTime(QDate(2026, 12, 31), QTime(16, 0, 0))};
    ZRTestDatabase Database;
    ZRConnection Connection;
    ZRTestSettings Settings;

    explicit ZRStatisticsScene(int aDays)
    {
        Connection.zrAttach(Database.zrCreate());
        addDays(aDays);
    }

    // A busy ward's days up to today: more calls by day than by night, most answered within
    // two minutes.
    void addDays(int aDays)
    {
        const QStringList vRooms = {QStringLiteral("Room 101"), QStringLiteral("Room 102"), QStringLiteral("Room 103"),
                                    QStringLiteral("Room 104"), QStringLiteral("Room 201"), QStringLiteral("Toilet 2")};
        QRandomGenerator vRandom(7);
        qint64 vId = 1;
        Connection.zrStartTransaction();
        for (int vDay = 0; vDay < aDays; ++vDay) {
            const QDate vDate = QDate(2026, 12, 31).addDays(vDay - aDays + 1);
            const int vCalls = 25 + int(vRandom.bounded(30));
            for (int i = 0; i < vCalls; ++i) {
                const int vHour = vRandom.bounded(100) < 75 ? 7 + int(vRandom.bounded(14)) : int(vRandom.bounded(24));
                const QDateTime vAt(vDate, QTime(vHour, int(vRandom.bounded(60)), int(vRandom.bounded(60))));
                if (vAt > Clock.zrNow())
                    continue;
                QVariantMap vValues{
                    {QStringLiteral("CAL_DISPLAY1"), vRooms.at(int(vRandom.bounded(vRooms.size())))},
                    {QStringLiteral("CAL_DISPLAY2"), QStringLiteral("bed %1").arg(1 + vRandom.bounded(2))}};
                const int vKind = int(vRandom.bounded(100));
                if (vKind < 88) {
                    const int vSeconds = 15 + int(vRandom.bounded(vKind < 70 ? 150 : 600));
                    vValues.insert(QStringLiteral("CAL_STATUS"),
                                   vKind < 60 ? QStringLiteral("2") : QStringLiteral("4"));
                    vValues.insert(QStringLiteral("CAL_COMPLETE_TIME"),
                                   ZRTimeText::zrFromDateTime(vAt.addSecs(vSeconds)));
                    vValues.insert(QStringLiteral("CAL_COMPLETE_BELL_CHIP"), QStringLiteral("1A2B3C"));
                    vValues.insert(QStringLiteral("CAL_COMPLETE_BELL_KEY"), QStringLiteral("2"));
                    vValues.insert(QStringLiteral("CAL_COMPLETE_BELL_DISPLAY1"), QStringLiteral("Nurse station"));
                }
                zrInsertCall(Connection, vId++, ZRTimeText::zrFromDateTime(vAt), vValues);
            }
        }
        Connection.zrCommit();
    }
};

ZRScreenshot::ZRSceneBuilder statistics(bool aTimeChart, int aDays = 8)
{
    return [aTimeChart, aDays](ZRScreenshot::ZRScene &aScene) {
        auto &vData = aScene.zrKeep(std::make_unique<ZRStatisticsScene>(aDays));
        auto &vForm = aScene.zrKeep(std::make_unique<Tf_Statistics>(vData.Connection, vData.Settings.Settings));
        vForm.resize(1600, 900);
        if (aTimeChart)
            vForm.findChild<QRadioButton *>(QStringLiteral("edt_Statistics01_ChartTime"))->setChecked(true);
        aScene.zrShow(&vForm);
        if (aDays > 8)
            vForm.findChild<QDateEdit *>(QStringLiteral("edt_DateFrom_Statistics01"))
                ->setDate(QDate(2026, 12, 31).addDays(1 - aDays));
    };
}

} // namespace

int main(int argc, char **argv)
{
    return ZRScreenshot::zrMain(argc, argv,
                                {{QStringLiteral("date"), statistics(false)},
                                 {QStringLiteral("time"), statistics(true)},
                                 {QStringLiteral("weeks"), statistics(false, 63)},
                                 {QStringLiteral("year"), statistics(false, 365)}});
}
