#include "common/ZRTextLog.h"
#include "fixtures/ZRTestClock.h"
#include "fixtures/ZRTestStation.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>
#include <thread>
#include <vector>

class tst_TextLog : public QObject
{
    Q_OBJECT

private slots:
    void createsFolderAndAppendsLines()
    {
        ZRTestStation vStation;
        QDir(vStation.zrFile(QStringLiteral("data"))).removeRecursively();
        ZRTestClock vClock(QDateTime(QDate(2024, 3, 4), QTime(5, 6, 7)));
        AppendTextLog(QStringLiteral("LOG_COMPORT"), QStringLiteral("OpenComPort COM3"));
        vClock.zrAdvanceSeconds(1);
        AppendTextLog(QStringLiteral("LOG_COMPORT"), QStringLiteral("ComPortClose"));
        QCOMPARE(vStation.zrReadText(QStringLiteral("data/LOG_COMPORT.txt")),
                 QStringLiteral("24-03-04 05:06:07 OpenComPort COM3\n24-03-04 05:06:08 ComPortClose\n"));
    }

    void concurrentWritersGiveWholeLines()
    {
        ZRTestStation vStation;
        constexpr int cThreads = 8;
        constexpr int cLines = 400;
        const QString vPayload(200, QLatin1Char('x'));
        std::vector<std::thread> vThreads;
        for (int t = 0; t < cThreads; ++t) {
            vThreads.emplace_back([t, &vPayload] {
                for (int i = 0; i < cLines; ++i)
                    AppendTextLog(QStringLiteral("LOG"), QStringLiteral("T%1 L%2 %3").arg(t).arg(i).arg(vPayload));
            });
        }
        for (auto &vThread : vThreads)
            vThread.join();

        const QStringList vLines =
            vStation.zrReadText(QStringLiteral("data/LOG.txt")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(vLines.size(), cThreads * cLines);
        const QRegularExpression vShape(
            QStringLiteral("^\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d T\\d L\\d+ x{200}$"));
        for (const QString &vLine : vLines)
            QVERIFY2(vShape.match(vLine).hasMatch(), qPrintable(vLine.left(60)));
    }

    void rotatesBySizeKeepingTheName()
    {
        ZRTestStation vStation;
        zrSetTextLogRotation(1000, 3);
        for (int i = 0; i < 100; ++i)
            AppendTextLog(
                QStringLiteral("LOG_DATA"),
                QStringLiteral("line %1 %2").arg(i, 3, 10, QLatin1Char('0')).arg(QString(60, QLatin1Char('x'))));
        zrSetTextLogRotation(10 * 1024 * 1024, 5);

        const QDir vData(vStation.zrFile(QStringLiteral("data")));
        QCOMPARE(vData.entryList({QStringLiteral("LOG_DATA*")}, QDir::Files, QDir::Name),
                 QStringList({QStringLiteral("LOG_DATA.1.txt"), QStringLiteral("LOG_DATA.2.txt"),
                              QStringLiteral("LOG_DATA.3.txt"), QStringLiteral("LOG_DATA.txt")}));
        QStringList vLines;
        for (const QString &vName : {QStringLiteral("LOG_DATA.3.txt"), QStringLiteral("LOG_DATA.2.txt"),
                                     QStringLiteral("LOG_DATA.1.txt"), QStringLiteral("LOG_DATA.txt")}) {
            QVERIFY(QFileInfo(vData.filePath(vName)).size() <= 1000);
            vLines += vStation.zrReadText(QStringLiteral("data/") + vName).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        // The newest lines, whole and in order, the last one in the file of the usual name.
        QVERIFY(vLines.size() > 30);
        for (int i = 0; i < vLines.size(); ++i)
            QVERIFY2(
                vLines.at(i).contains(QStringLiteral("line %1 ").arg(100 - vLines.size() + i, 3, 10, QLatin1Char('0'))),
                qPrintable(vLines.at(i)));
    }
};

QTEST_GUILESS_MAIN(tst_TextLog)
#include "tst_textlog.moc"
