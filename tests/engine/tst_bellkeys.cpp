#include "common/ZRException.h"
#include "engine/BellKeys.h"

#include <QtTest>

namespace {
const QStringList cAccepted =
    QStringLiteral("14 28 38 48 58 68 78 10 20 30 40 50 60 70 24 34 44 54 64 74 84 E4 F4 B4 B8 C4 C8 D4 D8")
        .split(QLatin1Char(' '));
}

class tst_BellKeys : public QObject
{
    Q_OBJECT

private slots:
    void reviseEveryAcceptedKey()
    {
        QCOMPARE(cAccepted.size(), 29);
        for (const QString &vKey : cAccepted) {
            const int vBase = vKey.toInt(nullptr, 16);
            for (int vBits = 0; vBits < 4; ++vBits) {
                const QString vRaw = QStringLiteral("%1").arg(vBase + vBits, 2, 16, QLatin1Char('0')).toUpper();
                QString vNoPower = QStringLiteral("0");
                QString vLowBattery = QStringLiteral("0");
                QCOMPARE(func_ReviseBellKey16(vRaw, vNoPower, vLowBattery), vKey);
                QCOMPARE(vNoPower, (vBits & 1) ? QStringLiteral("1") : QStringLiteral("0"));
                QCOMPARE(vLowBattery, (vBits & 2) ? QStringLiteral("1") : QStringLiteral("0"));
            }
        }
    }

    void reviseRejects_data()
    {
        QTest::addColumn<QString>("raw");
        for (const char *vRaw :
             {"98", "99", "A4", "A8", "AB", "2C", "3C", "8C", "E0", "F0", "00", "FF", "1", "140", "", "G4", "-1"})
            QTest::newRow(vRaw) << QString::fromLatin1(vRaw);
    }
    void reviseRejects()
    {
        QFETCH(QString, raw);
        QString vNoPower = QStringLiteral("0");
        QString vLowBattery = QStringLiteral("0");
        try {
            func_ReviseBellKey16(raw, vNoPower, vLowBattery);
            QFAIL("accepted");
        } catch (const ZRError &e) {
            QCOMPARE(e.message(), QStringLiteral("error3344: unknown bell key 16"));
        }
        QCOMPARE(vNoPower, QStringLiteral("0"));
    }

    void pairCode_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("pair");
        const char *const vCases[][2] = {{"F4", ""},   {"E4", ""},   {"84", ""},   {"D8", ""},
                                         {"24", "1"},  {"34", "3"},  {"44", "5"},  {"54", "7"},
                                         {"64", "9"},  {"74", "11"}, {"A4", "17"}, {"B4", "19"},
                                         {"C4", "21"}, {"D4", "23"}, {"14", "14"}, {"B8", "B8"}};
        for (const auto &vCase : vCases)
            QTest::newRow(vCase[0]) << QString::fromLatin1(vCase[0]) << QString::fromLatin1(vCase[1]);
    }
    void pairCode()
    {
        QFETCH(QString, key);
        QFETCH(QString, pair);
        QCOMPARE(func_GetPairCode(key), pair);
    }

    void deviceStatus_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("noPower");
        QTest::addColumn<QString>("lowBattery");
        QTest::addColumn<QString>("text");
        QTest::newRow("call ok") << "1"
                                 << "0"
                                 << "0"
                                 << "";
        QTest::newRow("call no power") << "1"
                                       << "1"
                                       << "0"
                                       << "LineBreak";
        QTest::newRow("pair low battery") << "2"
                                          << "0"
                                          << "1"
                                          << "LowBattery";
        QTest::newRow("call both") << "1"
                                   << "1"
                                   << "1"
                                   << "LineBreak,LowBattery";
        QTest::newRow("repeater ok") << "0"
                                     << "0"
                                     << "0"
                                     << "";
        QTest::newRow("repeater no power") << "0"
                                           << "1"
                                           << "0"
                                           << "NoPower";
        QTest::newRow("repeater both") << "0"
                                       << "1"
                                       << "1"
                                       << "NoPower,LowBattery";
    }
    void deviceStatus()
    {
        QFETCH(QString, type);
        QFETCH(QString, noPower);
        QFETCH(QString, lowBattery);
        QFETCH(QString, text);
        QCOMPARE(func_GetDeviceStatus(type, noPower, lowBattery), text);
    }

    void d9IsARepeaterWithoutPower()
    {
        QString vNoPower = QStringLiteral("0");
        QString vLowBattery = QStringLiteral("0");
        QCOMPARE(func_ReviseBellKey16(QStringLiteral("D9"), vNoPower, vLowBattery), QStringLiteral("D8"));
        QCOMPARE(func_GetDeviceStatus(func_GetLearnedKey(QStringLiteral("D8"), QStringLiteral("25")).BEL_TYPE, vNoPower,
                                      vLowBattery),
                 QStringLiteral("NoPower"));
        QCOMPARE(func_GetDeviceStatus(QStringLiteral("2"), vNoPower, vLowBattery), QStringLiteral("LineBreak"));
    }

    void learning_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typeText");
        QTest::addColumn<QVariant>("pair");
        QTest::addColumn<QVariant>("sound");
        const QVariant vNull;
        const QVariant vCanceled(QStringLiteral("canceled.wav"));
        QTest::newRow("total") << "F4"
                               << "5"
                               << "TotalCancel" << vNull << vCanceled;
        QTest::newRow("group") << "E4"
                               << "4"
                               << "GroupCancel" << vNull << vCanceled;
        QTest::newRow("manager") << "84"
                                 << "3"
                                 << "ManagerCancel" << vNull << vCanceled;
        QTest::newRow("pair 24") << "24"
                                 << "2"
                                 << "PairCancel" << QVariant(QStringLiteral("1")) << vCanceled;
        QTest::newRow("pair D4") << "D4"
                                 << "2"
                                 << "PairCancel" << QVariant(QStringLiteral("23")) << vCanceled;
        QTest::newRow("repeater") << "D8"
                                  << "0"
                                  << "Repeater" << vNull << vNull;
        QTest::newRow("call") << "38"
                              << "1"
                              << "Call" << QVariant(QStringLiteral("5")) << QVariant(QStringLiteral("call.wav"));
    }
    void learning()
    {
        QFETCH(QString, key);
        QFETCH(QString, type);
        QFETCH(QString, typeText);
        QFETCH(QVariant, pair);
        QFETCH(QVariant, sound);
        const ZRLearnedKey vKey = func_GetLearnedKey(key, GetZRKey(zrBuildKeyList(), key));
        QCOMPARE(vKey.BEL_TYPE, type);
        QCOMPARE(vKey.BEL_TYPESTR, typeText);
        QCOMPARE(vKey.BEL_PAIRCODE.has_value() ? QVariant(*vKey.BEL_PAIRCODE) : QVariant(), pair);
        QCOMPARE(vKey.BEL_SOUND.has_value() ? QVariant(*vKey.BEL_SOUND) : QVariant(), sound);
    }

    void statusKey()
    {
        QCOMPARE(func_GetStatusKey(QStringLiteral("F4"))->BellKey16, QStringLiteral("F4"));
        QCOMPARE(func_GetStatusKey(QStringLiteral("84"))->Type, QStringLiteral("3"));
        QCOMPARE(func_GetStatusKey(QStringLiteral("D8"))->Type, QStringLiteral("0"));
        QCOMPARE(func_GetStatusKey(QStringLiteral("34"))->BellKey16, QStringLiteral("28"));
        QCOMPARE(func_GetStatusKey(QStringLiteral("A4"))->BellKey16, QStringLiteral("98"));
        QCOMPARE(func_GetStatusKey(QStringLiteral("D4"))->Type, QStringLiteral("2"));
        QVERIFY(!func_GetStatusKey(QStringLiteral("14")).has_value());
    }

    void keyList()
    {
        const ZRStringList vList = zrBuildKeyList();
        QCOMPARE(vList.count(), 41);
        QCOMPARE(vList.name(0), QStringLiteral("1"));
        QCOMPARE(vList.name(40), QStringLiteral("16-1"));
        QCOMPARE(GetZRKey(vList, QStringLiteral("10")), QStringLiteral("1-1"));
        QCOMPARE(GetZRKey(vList, QStringLiteral("14")), QStringLiteral("1"));
        QCOMPARE(GetZRKey(vList, QStringLiteral("84")), QStringLiteral("14"));
        QCOMPARE(GetZRValue(vList, QStringLiteral("16-1")), QStringLiteral("F0"));
        try {
            GetZRKey(vList, QStringLiteral("FF"));
            QFAIL("found");
        } catch (const ZRError &e) {
            QCOMPARE(e.message(), QStringLiteral("GetZRKey: Not Found Key"));
        }
    }
};

QTEST_GUILESS_MAIN(tst_BellKeys)
#include "tst_bellkeys.moc"
