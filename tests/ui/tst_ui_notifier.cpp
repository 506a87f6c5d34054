#include "ZRVisibleMessages.h"
#include "fixtures/ZRTestStation.h"
#include "ui/Tf_Confirm.h"
#include "ui/Tf_Notification.h"
#include "ui/ZRNotificationModel.h"
#include "ui/ZRWindowNotifier.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>

class tst_ui_notifier : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void notificationsFromAWorkerArriveInOrder();
    void aFloodIsCappedAndStaysResponsive();
    void confirmation_data();
    void confirmation();
    void confirmationByKeyboard_data();
    void confirmationByKeyboard();
    void confirmationFromAWorkerWaitsForTheAnswer();
    void aMessageShowsOnceAndIsWithdrawn();
    void aMessageWaitsForNobody();

private:
    // Runs aWork on a thread of its own and waits for it.
    static void zrOnWorker(const std::function<void()> &aWork);
    // Answers the next Tf_Confirm as a person would: memo typed over, then a button.
    static void zrAnswerNextConfirm(const QString &aMemo, const QString &aButton, QString *aShownText,
                                    bool *aMemoShown);

    std::unique_ptr<ZRTestStation> FStation;
    std::unique_ptr<ZRWindowNotifier> FNotifier;
};

void tst_ui_notifier::init()
{
    FStation = std::make_unique<ZRTestStation>();
    FNotifier = std::make_unique<ZRWindowNotifier>();
    FNotifier->zrInstall();
}

void tst_ui_notifier::cleanup()
{
    FNotifier.reset();
    FStation.reset();
    QVERIFY(dynamic_cast<ZRHeadlessNotifier *>(&ZRNotifier::zrInstance()));
}

void tst_ui_notifier::zrOnWorker(const std::function<void()> &aWork)
{
    std::unique_ptr<QThread> vThread(QThread::create(aWork));
    vThread->start();
    while (!vThread->wait(5))
        QCoreApplication::processEvents();
}

void tst_ui_notifier::notificationsFromAWorkerArriveInOrder()
{
    zrOnWorker([] {
        for (int vIndex = 1; vIndex <= 40; ++vIndex)
            ZRNotifier::zrInstance().zrNotify(QStringLiteral("REST"), QStringLiteral("entry %1").arg(vIndex));
    });
    Tf_Notification &vWindow = FNotifier->zrNotificationWindow();
    QTRY_VERIFY(vWindow.isVisible());
    auto *vGrid = vWindow.findChild<QTableView *>(QStringLiteral("dgrd_Notification"));
    QVERIFY(vGrid);
    QTRY_COMPARE(vGrid->model()->rowCount(), 40);
    QCOMPARE(vGrid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("TIME"));
    for (int vRow = 0; vRow < 40; ++vRow)
        QCOMPARE(vGrid->model()->index(vRow, 2).data().toString(), QStringLiteral("entry %1").arg(40 - vRow));
    QCOMPARE(vGrid->model()->index(0, 1).data().toString(), QStringLiteral("REST"));
    QVERIFY(vGrid->model()->index(0, 0).data().toString() >= vGrid->model()->index(39, 0).data().toString());
    // The newest entry is selected and shown whole.
    QCOMPARE(vGrid->currentIndex().row(), 0);
    QCOMPARE(vWindow.findChild<QPlainTextEdit *>(QStringLiteral("edt_Content"))->toPlainText(),
             QStringLiteral("entry 40"));
}

void tst_ui_notifier::aFloodIsCappedAndStaysResponsive()
{
    constexpr int cFlood = 20000;
    std::atomic<bool> vDone{false};
    std::unique_ptr<QThread> vThread(QThread::create([&vDone] {
        for (int vIndex = 1; vIndex <= cFlood; ++vIndex)
            ZRNotifier::zrInstance().zrNotify(QStringLiteral("Flood"), QString::number(vIndex));
        vDone = true;
    }));
    vThread->start();
    // A timer on the GUI thread keeps firing while the flood comes in.
    int vTicks = 0;
    QTimer vTimer;
    connect(&vTimer, &QTimer::timeout, this, [&vTicks] { ++vTicks; });
    vTimer.start(1);
    QTRY_VERIFY_WITH_TIMEOUT(vDone.load(), 30000);
    vThread->wait();
    auto *vGrid = FNotifier->zrNotificationWindow().findChild<QTableView *>(QStringLiteral("dgrd_Notification"));
    QTRY_COMPARE(vGrid->model()->index(0, 2).data().toString(), QString::number(cFlood));
    QCOMPARE(vGrid->model()->rowCount(), ZRNotificationModel::cDefaultCap);
    QCOMPARE(vGrid->model()->index(ZRNotificationModel::cDefaultCap - 1, 2).data().toString(),
             QString::number(cFlood - ZRNotificationModel::cDefaultCap + 1));
    QVERIFY(vTicks > 0);
    QCOMPARE(FNotifier->zrNotificationWindow().findChild<QLabel *>(QStringLiteral("lbl_Count"))->text(),
             QStringLiteral("Entries: 500 (the newest 500 are kept)"));
}

void tst_ui_notifier::zrAnswerNextConfirm(const QString &aMemo, const QString &aButton, QString *aShownText,
                                          bool *aMemoShown)
{
    QTimer::singleShot(0, [=] {
        Tf_Confirm *vForm = nullptr;
        for (QWidget *vWidget : QApplication::topLevelWidgets()) {
            if (auto *vConfirm = qobject_cast<Tf_Confirm *>(vWidget); vConfirm && vConfirm->isVisible())
                vForm = vConfirm;
        }
        if (!vForm)
            return zrAnswerNextConfirm(aMemo, aButton, aShownText, aMemoShown);
        *aShownText = vForm->findChild<QLabel *>(QStringLiteral("lbl_Text"))->text();
        auto *vMemo = vForm->findChild<QPlainTextEdit *>(QStringLiteral("edt_Memo"));
        *aMemoShown = vMemo->isVisible();
        if (vMemo->isVisible()) {
            QTest::keyClick(vMemo, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(vMemo, aMemo);
        }
        QTest::mouseClick(vForm->findChild<QPushButton *>(aButton), Qt::LeftButton);
    });
}

void tst_ui_notifier::confirmation_data()
{
    QTest::addColumn<bool>("aWithMemo");
    QTest::addColumn<QString>("aButton");
    QTest::addColumn<bool>("aYes");
    QTest::addColumn<QString>("aMemo");
    QTest::newRow("memo, yes") << true << "btn_Yes" << true << "Nurse Kim; typed";
    QTest::newRow("memo, no") << true << "btn_No" << false << "Nurse Kim; typed";
    QTest::newRow("no memo, yes") << false << "btn_Yes" << true << "";
}

void tst_ui_notifier::confirmation()
{
    QFETCH(bool, aWithMemo);
    QFETCH(QString, aButton);
    QFETCH(bool, aYes);
    QFETCH(QString, aMemo);

    QString vShown;
    bool vMemoShown = false;
    zrAnswerNextConfirm(QStringLiteral("; typed"), aButton, &vShown, &vMemoShown);
    const ZRConfirmAnswer vAnswer = ZRNotifier::zrInstance().zrConfirm(
        QStringLiteral("Complete"), QStringLiteral("Complete With Memo?\rTime: 12-31 03:00:00\rDisplay: Room 2"),
        aWithMemo ? std::optional<QString>(QStringLiteral("Nurse Kim")) : std::nullopt);
    QCOMPARE(vShown, QStringLiteral("Complete With Memo?\nTime: 12-31 03:00:00\nDisplay: Room 2"));
    QCOMPARE(vMemoShown, aWithMemo);
    QCOMPARE(vAnswer.Yes, aYes);
    QCOMPARE(vAnswer.Memo, aMemo);
}

void tst_ui_notifier::confirmationByKeyboard_data()
{
    QTest::addColumn<QString>("aFocus");
    QTest::addColumn<int>("aKey");
    QTest::addColumn<bool>("aYes");
    QTest::newRow("Enter on No, where the focus starts") << "" << int(Qt::Key_Return) << false;
    QTest::newRow("Enter on Yes") << "btn_Yes" << int(Qt::Key_Enter) << true;
    QTest::newRow("Escape") << "btn_Yes" << int(Qt::Key_Escape) << false;
}

void tst_ui_notifier::confirmationByKeyboard()
{
    QFETCH(QString, aFocus);
    QFETCH(int, aKey);
    QFETCH(bool, aYes);
    QTimer::singleShot(0, [&] {
        for (QWidget *vWidget : QApplication::topLevelWidgets()) {
            auto *vForm = qobject_cast<Tf_Confirm *>(vWidget);
            if (!vForm || !vForm->isVisible())
                continue;
            QVERIFY(QTest::qWaitForWindowActive(vForm));
            if (!aFocus.isEmpty())
                vForm->findChild<QPushButton *>(aFocus)->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(aKey));
        }
    });
    QCOMPARE(ZRNotifier::zrInstance().zrConfirm(QStringLiteral("Logout"), QStringLiteral("Continue?")).Yes, aYes);
}

void tst_ui_notifier::confirmationFromAWorkerWaitsForTheAnswer()
{
    QString vShown;
    bool vMemoShown = false;
    zrAnswerNextConfirm(QString(), QStringLiteral("btn_Yes"), &vShown, &vMemoShown);
    ZRConfirmAnswer vAnswer;
    zrOnWorker([&vAnswer] { vAnswer = ZRNotifier::zrInstance().zrConfirm(QString(), QStringLiteral("Continue?")); });
    QVERIFY(vAnswer.Yes);
    QCOMPARE(vShown, QStringLiteral("Continue?"));

    FNotifier->zrQueueAnswer({false, QStringLiteral("queued")});
    vAnswer = ZRNotifier::zrInstance().zrConfirm(QString(), QStringLiteral("Continue?"));
    QVERIFY(!vAnswer.Yes);
    QCOMPARE(vAnswer.Memo, QStringLiteral("queued"));
}

void tst_ui_notifier::aMessageShowsOnceAndIsWithdrawn()
{
    const QString vText = QStringLiteral("Connect ComPort Failed");
    ZRNotifier::zrInstance().zrShowMessage(QStringLiteral("ComPort"), vText);
    ZRNotifier::zrInstance().zrShowMessage(QStringLiteral("ComPort"), vText);
    zrOnWorker([] { ZRNotifier::zrInstance().zrShowMessage(QString(), QStringLiteral("line 1\rline 2")); });
    QTRY_COMPARE(zrVisibleMessageTexts().size(), 2);
    QVERIFY(zrVisibleMessageTexts().contains(vText));
    QVERIFY(zrVisibleMessageTexts().contains(QStringLiteral("line 1\nline 2")));

    zrOnWorker([vText] { ZRNotifier::zrInstance().zrWithdrawMessage(vText); });
    QTRY_COMPARE(zrVisibleMessageTexts(), QStringList{QStringLiteral("line 1\nline 2")});
    QCOMPARE(FNotifier->zrShowingMessages(), QStringList{QStringLiteral("line 1\rline 2")});
    // Shown once, logged once.
    QCOMPARE(FStation->zrReadText(QStringLiteral("data/LOG.txt")).count(QStringLiteral("Message [ComPort]: ") + vText),
             1);
    // Shown again after the withdrawal, as the watchdog does when the receiver goes silent again.
    ZRNotifier::zrInstance().zrShowMessage(QStringLiteral("ComPort"), vText);
    QTRY_COMPARE(zrVisibleMessageTexts().size(), 2);
}

void tst_ui_notifier::aMessageWaitsForNobody()
{
    // The caller goes on at once, the box holds no one, and the event loop keeps running.
    int vTicks = 0;
    QTimer vTick;
    connect(&vTick, &QTimer::timeout, [&vTicks] { ++vTicks; });
    vTick.start(10);
    ZRNotifier::zrInstance().zrShowMessage(QStringLiteral("Error"), QStringLiteral("Cannot open file call.gif"));
    QCOMPARE(zrVisibleMessageTexts(), QStringList{QStringLiteral("Cannot open file call.gif")});
    QVERIFY(!QApplication::activeModalWidget());
    QTRY_VERIFY(vTicks >= 5);

    // A flood of distinct errors leaves a few boxes; the rest go to the notification window.
    for (int i = 0; i < 3 * ZRWindowNotifier::cMaxBoxes; ++i)
        ZRNotifier::zrInstance().zrShowMessage(QStringLiteral("Error"), QStringLiteral("error %1").arg(i));
    QCOMPARE(zrVisibleMessageTexts().size(), ZRWindowNotifier::cMaxBoxes);
    QTRY_VERIFY(FNotifier->zrNotificationWindow().isVisible());
    QCOMPARE(FNotifier->zrNotificationWindow()
                 .findChild<QTableView *>(QStringLiteral("dgrd_Notification"))
                 ->model()
                 ->rowCount(),
             3 * ZRWindowNotifier::cMaxBoxes - (ZRWindowNotifier::cMaxBoxes - 1));
    zrCloseMessages();
}

QTEST_MAIN(tst_ui_notifier)
#include "tst_ui_notifier.moc"
