#include "ZRDevicesFixture.h"

#include "ZRSimThread.h"
#include "devices/Tf_Bell.h"
#include "devices/ZRBellTab.h"
#include "engine/BellKeys.h"
#include "engine/receiver/ZRReceiverLink.h"
#include "store/ZRSchema.h"
#include "ui/ZRGridModel.h"

#include <QTableView>
#include <QTest>

ZRDevicesFixture::ZRDevicesFixture()
{
    FConnection = std::make_unique<ZRConnection>();
    ZRSchema::zrConnected(*FConnection, FDatabase.zrCreate());
    FSettings = std::make_unique<ZRSettings>(FMainForm, FInstallation);
    FPlayer = std::make_unique<ZRSoundPlayer>(FSoundOutput);
    ZRNotifier::zrSetInstance(&FNotifier);
}

ZRDevicesFixture::~ZRDevicesFixture()
{
    delete FScreen;
    FReceiver.reset();
    FSim.reset();
    ZRNotifier::zrSetInstance(nullptr);
}

void ZRDevicesFixture::zrStartReceiver(const QStringList &aBells)
{
    FSim = std::make_unique<ZRSimThread>(FStation.zrFile(QStringLiteral("receiver")));
    for (const QString &vBell : aBells)
        FSim->zrCommand(QStringLiteral("bell ") + QString(vBell).replace(QLatin1Char(':'), QLatin1Char(' ')));
    const QString vPath = FSim->zrPath();
    ZRReceiverSettings vSettings;
    vSettings.ComPortName = [vPath] { return vPath; };
    FReceiver = std::make_unique<ZRReceiverLink>(vSettings);
    FReceiver->zrSetKeyList(zrBuildKeyList());
    FReceiver->zrSetAnswerWaitMSecs(2000);
    FReceiver->OpenReceiverPort();
    QVERIFY(FReceiver->zrIsConnected());
}

Tf_Bell &ZRDevicesFixture::zrOpenScreen()
{
    FScreen = new Tf_Bell({*FConnection, *FSettings, FReceiver.get(), FPlayer.get()});
    FScreen->setAttribute(Qt::WA_DeleteOnClose, false);
    FScreen->zrBellTab().zrSetFileOpener([](const QString &) { return true; });
    FScreen->show();
    return *FScreen;
}

QStringList ZRDevicesFixture::zrStoredBells()
{
    QStringList vBells;
    const ZRResultSet vRows = FConnection->zrRun(
        QStringLiteral("SELECT BEL_CHIP, BEL_KEY16, BEL_KEY, BEL_TYPE, BEL_PAIRCODE, BEL_RECEIVE, BEL_SEND, BEL_GROUP, "
                       "BEL_MAIN_DISPLAY, BEL_PC_DISPLAY1, BEL_PC_DISPLAY2, BEL_COLOR, BEL_SOUND, MAP_ZRID "
                       "FROM T_BELL ORDER BY BEL_CHIP, BEL_KEY16"));
    for (const ZRRecord &vRow : vRows.Rows) {
        QStringList vValues;
        for (const QVariant &vValue : vRow)
            vValues << vValue.toString().trimmed();
        vBells << vValues.join(QLatin1Char('|'));
    }
    return vBells;
}

int ZRDevicesFixture::zrColumn(const QString &aCaption) const
{
    const auto *vView = FScreen->findChild<QTableView *>(QStringLiteral("dgrd_Bell"));
    for (int vColumn = 0; vColumn < vView->model()->columnCount(); ++vColumn) {
        if (vView->model()->headerData(vColumn, Qt::Horizontal).toString() == aCaption)
            return vColumn;
    }
    return -1;
}

QString ZRDevicesFixture::zrCell(int aRow, const QString &aCaption) const
{
    const auto *vView = FScreen->findChild<QTableView *>(QStringLiteral("dgrd_Bell"));
    return vView->model()->index(aRow, zrColumn(aCaption)).data(Qt::EditRole).toString().trimmed();
}
