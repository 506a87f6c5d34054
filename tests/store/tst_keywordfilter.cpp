#include "store/ZRKeywordFilter.h"

#include <QAbstractItemModelTester>
#include <QAbstractTableModel>
#include <QTest>

namespace {

// A list of bells as the device screen's data set would hold them.
class ZRBellTable : public QAbstractTableModel
{
public:
    ZRBellTable()
    {
        FRows = {
            {qint64(1012), QStringLiteral("1A2B3C"), QStringLiteral("1"), QStringLiteral("Room 101"),
             QStringLiteral("26-12-31 12:34:00")},
            {qint64(1013), QStringLiteral("3412AB"), QStringLiteral("3"), QVariant(), QString()},
            {qint64(1014), QStringLiteral("FFFFFF"), QStringLiteral("12"), QStringLiteral("it's 50%"), QString()},
            {qint64(1015), QStringLiteral("ABCDEF"), QStringLiteral("5"), QStringLiteral("room 7"), QString()},
        };
    }
    int rowCount(const QModelIndex &aParent = QModelIndex()) const override
    {
        return aParent.isValid() ? 0 : int(FRows.size());
    }
    int columnCount(const QModelIndex &aParent = QModelIndex()) const override
    {
        return aParent.isValid() ? 0 : int(FNames.size());
    }
    QVariant data(const QModelIndex &aIndex, int aRole) const override
    {
        if (aRole != Qt::DisplayRole && aRole != Qt::EditRole)
            return QVariant();
        return FRows.at(aIndex.row()).at(aIndex.column());
    }
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole) const override
    {
        if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole)
            return FNames.at(aSection);
        return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
    }

private:
    QStringList FNames{QStringLiteral("BEL_ZRID"), QStringLiteral("BEL_CHIP"), QStringLiteral("BEL_KEY"),
                       QStringLiteral("BEL_MAIN_DISPLAY"), QStringLiteral("BEL_INSERTDATA")};
    QList<QVariantList> FRows;
};

} // namespace

class tst_store_keywordfilter : public QObject
{
    Q_OBJECT

private slots:
    void filter_data();
    void filter();
    void followsTheModel();
};

void tst_store_keywordfilter::filter_data()
{
    QTest::addColumn<QString>("aKeyword");
    QTest::addColumn<QStringList>("aFields");
    QTest::addColumn<QList<qint64>>("aShown");
    const QStringList vAll{"BEL_ZRID", "BEL_CHIP", "BEL_KEY", "BEL_MAIN_DISPLAY", "BEL_INSERTDATA"};
    const QList<qint64> vEvery{1012, 1013, 1014, 1015};
    QTest::newRow("two items") << "12,34" << vAll << QList<qint64>{1013, 1014};
    QTest::newRow("blank after the comma") << " 12, 34 " << vAll << QList<qint64>{1013, 1014};
    QTest::newRow("one field") << "12" << QStringList{"BEL_KEY"} << QList<qint64>{1014};
    QTest::newRow("case counts") << "room" << vAll << QList<qint64>{1015};
    // As the chart counts them: "%" and "_" are characters of the text, never wildcards.
    QTest::newRow("underscore is a character") << "Room_1" << vAll << QList<qint64>{};
    QTest::newRow("percent is a character") << "1A%3C" << vAll << QList<qint64>{};
    QTest::newRow("percent found as itself") << "50%" << vAll << QList<qint64>{1014};
    QTest::newRow("quote is a character") << "it's" << vAll << QList<qint64>{1014};
    QTest::newRow("regular expression signs are characters") << "(.*)" << vAll << QList<qint64>{};
    QTest::newRow("empty keyword") << "  " << vAll << vEvery;
    QTest::newRow("only commas") << ",," << vAll << vEvery;
    QTest::newRow("number column alone") << "1012" << QStringList{"BEL_ZRID"} << vEvery;
    QTest::newRow("stamps never match") << "12:34" << vAll << QList<qint64>{};
    QTest::newRow("nothing matches") << "ZZ" << vAll << QList<qint64>{};
}

void tst_store_keywordfilter::filter()
{
    QFETCH(QString, aKeyword);
    QFETCH(QStringList, aFields);
    QFETCH(QList<qint64>, aShown);
    ZRBellTable vTable;
    ZRKeywordFilter vFilter;
    vFilter.setSourceModel(&vTable);
    vFilter.zrSetFilter(aKeyword, aFields);
    QList<qint64> vShown;
    for (int vRow = 0; vRow < vFilter.rowCount(); ++vRow)
        vShown << vFilter.index(vRow, 0).data().toLongLong();
    QCOMPARE(vShown, aShown);
}

void tst_store_keywordfilter::followsTheModel()
{
    ZRBellTable vTable;
    ZRKeywordFilter vFilter;
    QAbstractItemModelTester vTester(&vFilter, QAbstractItemModelTester::FailureReportingMode::QtTest);
    vFilter.setSourceModel(&vTable);
    vFilter.zrSetFilter(QStringLiteral("FF"), {QStringLiteral("BEL_CHIP")});
    QCOMPARE(vFilter.rowCount(), 1);
    vFilter.zrClearFilter();
    QCOMPARE(vFilter.rowCount(), 4);
    QVERIFY(!vFilter.zrIsFiltered());
}

QTEST_GUILESS_MAIN(tst_store_keywordfilter)
#include "tst_keywordfilter.moc"
