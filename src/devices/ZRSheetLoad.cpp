#include "devices/ZRSheetLoad.h"

#include "common/ZRException.h"
#include "sheet/ZRExcel.h"
#include "sheet/ZRSheetReader.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <memory>
#include <optional>

namespace {

// Raised inside the reader by its progress callback to stop it.
struct ZRReadCancelled
{
};

} // namespace

bool zrLoadSheetOffThread(ZRExcel &aExcel, const QString &aFileName, QProgressDialog &aDialog, int aUpTo)
{
    return zrLoadSheetOffThread(
        aExcel, [aFileName](const ZRSheetProgress &aProgress) { return zrReadSheet(aFileName, aProgress); }, aDialog,
        aUpTo);
}

bool zrLoadSheetOffThread(ZRExcel &aExcel, const ZRSheetRead &aRead, QProgressDialog &aDialog, int aUpTo)
{
    std::atomic_bool vCancel{false};
    std::atomic_int vPercent{0};
    std::optional<ZRSheet> vSheet;
    std::exception_ptr vError;
    const std::unique_ptr<QThread> vWorker(QThread::create([&] {
        try {
            vSheet = aRead([&](int aPercent) {
                if (vCancel)
                    throw ZRReadCancelled();
                vPercent = aPercent;
            });
        } catch (const ZRReadCancelled &) {
        } catch (...) {
            vError = std::current_exception();
        }
    }));
    QEventLoop vLoop;
    // Queued: a worker that ends before the loop runs still ends it.
    QObject::connect(vWorker.get(), &QThread::finished, &vLoop, &QEventLoop::quit, Qt::QueuedConnection);
    const QMetaObject::Connection vCancelled =
        QObject::connect(&aDialog, &QProgressDialog::canceled, &vLoop, [&] { vCancel = true; });
    QTimer vTicker;
    vTicker.setInterval(50);
    QObject::connect(&vTicker, &QTimer::timeout, &aDialog,
                     [&] { aDialog.setValue(qMin(vPercent.load(), 99) * aUpTo / 100); });
    aDialog.show();
    vTicker.start();
    vWorker->start();
    vLoop.exec();
    // The loop also ends when the application quits: the read is stopped and waited for.
    vCancel = vCancel || !vWorker->isFinished();
    vWorker->wait();
    QObject::disconnect(vCancelled);
    if (vError)
        std::rethrow_exception(vError);
    if (!vSheet || vCancel)
        return false;
    aDialog.setValue(aUpTo);
    aExcel.xlsLoadSheet(std::move(*vSheet));
    return true;
}
