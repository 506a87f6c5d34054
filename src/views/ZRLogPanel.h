#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QComboBox;
class QMenu;
class QPlainTextEdit;
class QTableView;
class ZRCalcFieldsModel;
class ZRCallEngine;
class ZRCallLogModel;
class ZRConnection;
class ZRDataSet;
class ZRDateRange;
class ZRHandlerGuard;
class ZRQuery;

// The log panel of a monitoring view: the calls of a date range that ends today with every open
// or pending call, newest first; the memo and the five section fields of the current call, which
// are saved when the field is left; the bells with power or battery problems. A double-click on
// an open call completes it with a memo; the context menu deletes one call or every call shown.
class ZRLogPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int zrWidth = 300;

    ZRLogPanel(ZRConnection &aConnection, ZRCallEngine &aEngine, ZRHandlerGuard &aGuard, QWidget *aParent = nullptr);
    ~ZRLogPanel() override;

    // Grid styles and rules; the window's first show. The range starts three days back.
    void zrStart();
    // Everything read again (its range may have moved).
    void zrRefresh();
    // Only these calls read again.
    void zrMerge(const QList<qint64> &aCAL_ZRIDs);
    void zrRefreshDeviceStatus();
    // The last day follows today.
    void zrKeepOnToday();

    void zrSetSectionsVisible(bool aVisible);
    QWidget *zrMemoPanel() const { return pnl_Memo; }
    void zrSetGridBackground(const QColor &aColor);

    // The current call's value; '' without one.
    QString zrValue(const QString &aField) const;

signals:
    // The current call is another one (the map view shows its map).
    void zrCallShown();
    // A person deleted calls here; they may be of any day the log shows.
    void zrCallsDeleted();

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    void zrBuildGrid(QWidget *aParent);
    void zrBuildBottom(QWidget *aParent);
    void zrAfterRead();
    void zrShowFields();
    void zrSelectCurrent();
    void zrSetCurrentRow(int aRow);
    qint64 zrCurrentCAL_ZRID() const;
    void zrWriteCallColumn(const QString &aColumn, const QString &aValue);
    void edt_MemoExit();
    void cbb_CalvetraSectionEnter(int aNumber);
    void cbb_CalvetraSectionExit(int aNumber);
    void dgrd_LogCellDblClick(int aRow);
    void DeleteOne1Click();
    void DeleteAll1Click();

    ZRConnection &FConnection;
    ZRCallEngine &FEngine;
    ZRHandlerGuard &FGuard;

    ZRDateRange *FDates = nullptr;
    QTableView *dgrd_Log = nullptr;
    QMenu *FLogMenu = nullptr;
    QWidget *pnl_CalvetraSection = nullptr;
    QList<QComboBox *> cbb_CalvetraSections;
    QWidget *pnl_DeviceStatus = nullptr;
    QTableView *dgrd_DeviceStatus = nullptr;
    QWidget *pnl_Memo = nullptr;
    QPlainTextEdit *edt_Memo = nullptr;
    // What the memo and the section fields showed of the current row: leaving them unchanged
    // writes nothing.
    QString FMemoShown;
    QStringList FSectionShown;
    QString FRangeRead;

    ZRCallLogModel *FLog = nullptr;
    ZRCalcFieldsModel *FLogModel = nullptr;
    std::unique_ptr<ZRQuery> fdq_DeviceStatus;
    ZRDataSet *FDeviceStatusData = nullptr;
    ZRCalcFieldsModel *FDeviceStatusModel = nullptr;
};
