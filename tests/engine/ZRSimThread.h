#pragma once

#include "ZRReceiverSimulator.h"
#include "ZRSimLine.h"

#include <QThread>

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void *aAddress);
extern "C" void __tsan_release(void *aAddress);
#endif

// A simulated receiver on its own thread, so it answers while the link waits for the poll answer.
class ZRSimThread
{
public:
    // Runs aWork on the simulator's thread and waits for it.
    template <typename F> auto zrRun(F aWork)
    {
        using R = decltype(aWork());
        if constexpr (std::is_void_v<R>) {
            zrHandOver();
            QMetaObject::invokeMethod(
                &FContext,
                [&] {
                    zrTakeOver();
                    aWork();
                    zrHandOver();
                },
                Qt::BlockingQueuedConnection);
            zrTakeOver();
        } else {
            R vResult{};
            zrHandOver();
            QMetaObject::invokeMethod(
                &FContext,
                [&] {
                    zrTakeOver();
                    vResult = aWork();
                    zrHandOver();
                },
                Qt::BlockingQueuedConnection);
            zrTakeOver();
            return vResult;
        }
    }

    explicit ZRSimThread(const QString &aLinkPath = QString())
    {
        FContext.moveToThread(&FThread);
        FThread.start();
        zrRun([&] {
            FLine = new ZRSimPty(aLinkPath, &FContext);
            FLine->zrPlug();
            FSimulator = new ZRReceiverSimulator(FLine, &FContext);
        });
    }
    ~ZRSimThread()
    {
        zrRun([&] {
            delete FSimulator;
            delete FLine;
        });
        FThread.quit();
        FThread.wait();
    }
    ZRSimThread(const ZRSimThread &) = delete;
    ZRSimThread &operator=(const ZRSimThread &) = delete;

    QString zrPath()
    {
        return zrRun([&] { return FLine->zrPath(); });
    }
    QString zrCommand(const QString &aLine)
    {
        return zrRun([&] { return FSimulator->zrCommand(aLine); });
    }
    // Without waiting: for output larger than the line holds, which needs the link reading.
    void zrCommandLater(const QString &aLine)
    {
        QMetaObject::invokeMethod(
            &FContext, [this, aLine] { FSimulator->zrCommand(aLine); }, Qt::QueuedConnection);
    }
    void zrSend(const QByteArray &aData)
    {
        zrRun([&] { FLine->zrWrite(aData); });
    }
    int zrPollsAnswered()
    {
        return zrRun([&] { return FSimulator->zrPollsAnswered(); });
    }
    QByteArray zrReceivedBytes()
    {
        return zrRun([&] { return FSimulator->zrReceivedBytes(); });
    }

private:
    // The blocking call waits inside Qt, which ThreadSanitizer does not see: these tell it that
    // everything before the hand-over is seen by the other thread after it.
    void zrHandOver()
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_release(&FContext);
#endif
    }
    void zrTakeOver()
    {
#if defined(__SANITIZE_THREAD__)
        __tsan_acquire(&FContext);
#endif
    }

    QThread FThread;
    QObject FContext;
    ZRSimPty *FLine = nullptr;
    ZRReceiverSimulator *FSimulator = nullptr;
};
