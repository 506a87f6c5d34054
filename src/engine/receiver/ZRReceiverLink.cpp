#include "engine/receiver/ZRReceiverLink.h"

#include "common/ZRCounters.h"
#include "common/ZRException.h"
#include "common/ZRNotifier.h"
#include "common/ZRTextLog.h"
#include "engine/BellKeys.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMetaEnum>
#include <exception>
#include <utility>

#include <poll.h>

namespace {

const QString cLog = QStringLiteral("LOG_COMPORT");
const QString cPortSender = QStringLiteral("ComPort");
const QString cWatchdogSender = QStringLiteral("Timer_CheckComPortConnected");
// How much of what the line held at open the log shows.
constexpr qsizetype cShownAtOpen = 64;

QString zrOneLine(QString aText)
{
    aText.replace(QLatin1Char('\r'), QLatin1Char(' '));
    aText.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return aText;
}

} // namespace

ZRReceiverLink::ZRReceiverLink(ZRReceiverSettings aSettings, QObject *aParent)
    : QObject(aParent)
    , FSettings(std::move(aSettings))
    , FDirectory(std::make_shared<ZRComPortDirectory>())
    , FKeyList(zrBuildKeyList())
    , FWatchdog(new QTimer(this))
{
    FWatchdog->setObjectName(cWatchdogSender);
    FWatchdog->setInterval(zrWatchdogMSecs);
    connect(FWatchdog, &QTimer::timeout, this, &ZRReceiverLink::zrWatchdogTimeout);
}

ZRReceiverLink::~ZRReceiverLink()
{
    zrReleasePort();
}

void ZRReceiverLink::zrSetBellSink(ZRBellSink *aSink)
{
    FBellSink = aSink;
}

void ZRReceiverLink::zrSetLearningTarget(ZRLearningTarget *aTarget)
{
    FLearningTarget = aTarget;
}

void ZRReceiverLink::zrSetPortDirectory(std::shared_ptr<const ZRComPortDirectory> aDirectory)
{
    FDirectory = aDirectory ? std::move(aDirectory) : std::make_shared<ZRComPortDirectory>();
}

void ZRReceiverLink::zrSetKeyList(const ZRStringList &aKeyList)
{
    FKeyList = aKeyList;
}

void ZRReceiverLink::zrSetAnswerWaitMSecs(int aMSecs)
{
    FAnswerWait = qMax(0, aMSecs);
}

void ZRReceiverLink::zrStart()
{
    // A KDV station never opens a serial port; the first tick says so.
    if (FSettings.Device().toUpper() == QLatin1String("1"))
        OpenReceiverPort();
    FWatchdog->start();
}

bool ZRReceiverLink::zrIsStarted() const
{
    return FWatchdog->isActive();
}

void ZRReceiverLink::zrStop()
{
    FWatchdog->stop();
    zrReleasePort();
}

bool ZRReceiverLink::zrIsConnected() const
{
    return FPort && FPort->isOpen();
}

bool ZRReceiverLink::zrWrite(const QByteArray &aData)
{
    if (!zrIsConnected())
        return false;
    return FPort->write(aData) == aData.size();
}

// Port object ------------------------------------------------------------------------------

void ZRReceiverLink::zrCreatePort()
{
    FPort = new QSerialPort(this);
    FPort->setObjectName(cPortSender);
    connect(FPort, &QSerialPort::readyRead, this, [this] { zrReadPort(); });
    connect(FPort, &QSerialPort::errorOccurred, this, &ZRReceiverLink::zrPortError);
}

void ZRReceiverLink::zrClosePort()
{
    if (!FPort || !FPort->isOpen())
        return;
    AppendTextLog(cLog, QStringLiteral("ComPortBeforeClose: ") + FPortName);
    FPort->close();
}

void ZRReceiverLink::zrReleasePort()
{
    if (!FPort)
        return;
    zrClosePort();
    FPort->disconnect(this);
    // The port may be the sender of the signal being handled.
    FPort->deleteLater();
    FPort = nullptr;
    FPortName.clear();
}

void ZRReceiverLink::zrAfterOpen()
{
    FFrames.zrAfterOpen();
    FProven = false;
    AppendTextLog(cLog, QStringLiteral("ComPortAfterOpen: ") + FPortName);
}

void ZRReceiverLink::zrPortError(QSerialPort::SerialPortError aError)
{
    // A poll that waits out its answer time is no fault of the port.
    if (aError == QSerialPort::NoError || !FPort || (aError == QSerialPort::TimeoutError && FProbing))
        return;
    const char *vName = QMetaEnum::fromType<QSerialPort::SerialPortError>().valueToKey(aError);
    AppendTextLog(cLog,
                  QStringLiteral("ComPortError: %1: %2 (%3)")
                      .arg(QString::fromLatin1(vName ? vName : "UnknownError"), zrPortErrorCause(aError), FPortName));
    FPort->clearError();
    // A hung-up line reports these in a tight loop: close now, the watchdog reopens.
    if ((aError == QSerialPort::ReadError || aError == QSerialPort::ResourceError) && !FProbing) {
        QSerialPort *vPort = FPort;
        QMetaObject::invokeMethod(
            this,
            [this, vPort] {
                if (FPort == vPort)
                    zrClosePort();
            },
            Qt::QueuedConnection);
    }
}

QString ZRReceiverLink::zrPortErrorCause(QSerialPort::SerialPortError aError) const
{
    // A read that finds the line ended carries no error number of its own: the serial library
    // then reports whatever error came last ("File exists"), so the line is asked directly.
    if (aError == QSerialPort::ReadError || aError == QSerialPort::ResourceError) {
        if (!QFileInfo::exists(FPortName))
            return QStringLiteral("the device is gone");
        pollfd vLine{static_cast<int>(FPort->handle()), POLLIN, 0};
        if (vLine.fd >= 0 && ::poll(&vLine, 1, 0) > 0 && (vLine.revents & (POLLHUP | POLLERR | POLLNVAL)))
            return QStringLiteral("the line hung up");
    }
    return FPort->errorString();
}

ZRReceiverLink::ZRPortProbe ZRReceiverLink::zrConnectPort(const QString &aName)
{
    FPort->setPortName(aName);
    FPortName = aName;
    FPort->setBaudRate(QSerialPort::Baud9600);
    FPort->setDataBits(QSerialPort::Data8);
    FPort->setParity(QSerialPort::NoParity);
    FPort->setStopBits(QSerialPort::OneStop);
    FPort->setFlowControl(QSerialPort::NoFlowControl);
    FProbing = true;
    const auto vDone = qScopeGuard([this] { FProbing = false; });
    if (!FPort->open(QIODevice::ReadWrite))
        throw ZRError(aName + QStringLiteral(": ") + FPort->errorString());
    // The line is not cleared: what the receiver sent while the port was closed are presses
    // like any others, and the frame checks drop what is not.
    zrAfterOpen();

    FPort->write("%");
    QDeadlineTimer vDeadline(FAnswerWait);
    FPort->waitForBytesWritten(static_cast<int>(vDeadline.remainingTime()));
    // The answer comes after whatever the line already held.
    ZRPortProbe vProbe;
    for (;;) {
        vProbe.Read += FPort->readAll();
        if (vProbe.Read.contains('|') || vDeadline.hasExpired() || !FPort->isOpen())
            break;
        if (!FPort->waitForReadyRead(static_cast<int>(vDeadline.remainingTime())))
            break;
    }
    const qsizetype vAnswer = vProbe.Read.lastIndexOf('|');
    vProbe.Confirmed = FPort->isOpen() && vAnswer >= 0;
    if (vProbe.Confirmed) {
        vProbe.Read.remove(vAnswer, 1);
        FProven = true;
    }
    return vProbe;
}

void ZRReceiverLink::zrKeepOpened(const ZRPortProbe &aProbe)
{
    // Held back while probing; whatever arrives later comes through readyRead.
    if (aProbe.Read.isEmpty())
        return;
    AppendTextLog(cLog, QStringLiteral("ComPortReadAtOpen: %1 bytes %2")
                            .arg(aProbe.Read.size())
                            .arg(zrPrintableFrame(aProbe.Read.left(cShownAtOpen))));
    zrReceive(aProbe.Read);
}

void ZRReceiverLink::OpenReceiverPort()
{
    zrReleasePort();
    zrCreatePort();

    const QString vName = FSettings.ComPortName();
    const int vNumber = FSettings.ComPortNumber();
    const QString vFixed = zrFixedComPort(*FDirectory, vNumber, vName);
    if (!vFixed.isEmpty()) {
        try {
            // An unconfirmed port stays open; the watchdog judges it.
            zrKeepOpened(zrConnectPort(vFixed));
            return;
        } catch (const ZRError &) {
            zrClosePort();
        }
        // A named device is waited for: a search would poll whatever else is on the machine.
        if (!vName.trimmed().isEmpty())
            return;
    }

    QStringList vCandidates = zrComPortSearchList(*FDirectory, vName);
    vCandidates.removeAll(vFixed);
    for (const QString &vCandidate : vCandidates) {
        try {
            const ZRPortProbe vProbe = zrConnectPort(vCandidate);
            if (vProbe.Confirmed) {
                zrKeepOpened(vProbe);
                return;
            }
        } catch (const ZRError &) {
        }
        zrClosePort();
    }
}

// Frames -----------------------------------------------------------------------------------

void ZRReceiverLink::zrReadPort(bool aQueued)
{
    if (FProbing || !FPort || !FPort->isOpen())
        return;
    FInbox += FPort->readAll();
    if (FInbox.isEmpty())
        return;
    if (!aQueued) {
        zrDrainInbox();
        return;
    }
    if (!FDrainQueued) {
        FDrainQueued = true;
        QMetaObject::invokeMethod(this, &ZRReceiverLink::zrDrainInbox, Qt::QueuedConnection);
    }
}

void ZRReceiverLink::zrReceive(const QByteArray &aChunk)
{
    FInbox += aChunk;
    zrDrainInbox();
}

void ZRReceiverLink::zrDrainInbox()
{
    FDrainQueued = false;
    // Frames are handled in arrival order: a drain inside a frame's handling leaves the bytes
    // to the loop below.
    if (FDraining)
        return;
    FDraining = true;
    const auto vDone = qScopeGuard([this] { FDraining = false; });
    while (!FInbox.isEmpty()) {
        QByteArray vChunk;
        vChunk.swap(FInbox);
        const bool vAlive = FFrames.zrReceive(
            vChunk, [this](ZRFrameKind aKind, const QByteArray &aFrame) { zrHandleFrame(aKind, aFrame); },
            [this](const QByteArray &aFrame, const QString &aMessage) { zrFrameError(aFrame, aMessage); });
        // The presses of one read together: under a burst they share one commit.
        zrHandOverPresses();
        if (vAlive)
            FProven = true;
    }
}

void ZRReceiverLink::zrHandleFrame(ZRFrameKind aKind, const QByteArray &aFrame)
{
    if (aKind == ZRFrameKind::Learning) {
        zrHandOverPresses();
        // Refused before decoding: no screen, no learning.
        if (!FLearningTarget || !FLearningTarget->zrIsLearning())
            throw ZRError(QStringLiteral("not Assigned(f_Bell) or not f_Bell.Visible?!?!"));
        zrLearnBell(zrDecodeLearningFrame(aFrame), FKeyList, FLearningTarget);
        return;
    }
    FPresses << zrDecodeEventFrame(aFrame);
    FPressFrames << aFrame;
    ZRCounters::zrAdd(ZRCounters::ZRCounter::zrReceiverPresses);
}

void ZRReceiverLink::zrHandOverPresses()
{
    if (FPresses.isEmpty())
        return;
    QList<ZRBellPress> vPresses;
    QList<QByteArray> vFrames;
    vPresses.swap(FPresses);
    vFrames.swap(FPressFrames);
    (FBellSink ? FBellSink : &FLogSink)
        ->oroutine_DoBells(vPresses, [this, &vFrames](qsizetype aIndex, const QString &aMessage) {
            zrFrameError(vFrames.at(aIndex), aMessage);
        });
}

void ZRReceiverLink::zrFrameError(const QByteArray &aFrame, const QString &aMessage)
{
    ZRCounters::zrAdd(ZRCounters::ZRCounter::zrFramesDropped);
    AppendTextLog(cLog, QStringLiteral("FrameDropped: ") + zrPrintableFrame(aFrame) + QStringLiteral(" ") +
                            zrOneLine(zrPrintableFrame(aMessage.toLatin1())));
    emit zrErrorRaised(cPortSender, aMessage);
}

// Watchdog ---------------------------------------------------------------------------------

void ZRReceiverLink::zrSetStatus(const QString &aText)
{
    FStatusText = aText;
    emit zrStatusChanged(aText);
}

void ZRReceiverLink::zrLinkLost()
{
    zrSetStatus(zrLostStatus);
    zrReleasePort();
    if (!FFailedShown) {
        FFailedShown = true;
        ZRNotifier::zrInstance().zrShowMessage(QStringLiteral("ComPort"), zrFailedMessage);
    }
}

void ZRReceiverLink::routine_CheckComPortConnected()
{
    const QString vMode = FSettings.Device().toUpper();
    if (vMode == QLatin1String("1")) {
        try {
            if (!FPort) {
                OpenReceiverPort();
                return;
            }
            // The line is judged by the bytes it holds, whether or not readyRead was delivered.
            zrReadPort(false);
            if (!FPort || !FPort->isOpen() || FPort->write("%") != 1)
                throw ZRError(QStringLiteral("ComPort not connected"));
            if (!FFrames.zrHeartbeatSeen()) {
                zrLinkLost();
                return;
            }
            FFrames.zrClearHeartbeat();
            // Only the after-open grace: keep the port, claim nothing yet.
            if (!FProven)
                return;
            zrSetStatus(QStringLiteral("<b>") + FPortName + QStringLiteral("</>"));
            if (FFailedShown) {
                FFailedShown = false;
                ZRNotifier::zrInstance().zrWithdrawMessage(zrFailedMessage);
            }
            emit zrReceiverAnswered();
        } catch (const std::exception &) {
            zrLinkLost();
        }
        return;
    }
    if (vMode == QLatin1String("2")) {
        zrReleasePort();
        zrSetStatus(zrKdvStatus);
        return;
    }
    throw ZRException(QStringLiteral("Undefined ReceiveMode: ") + FSettings.Device());
}

void ZRReceiverLink::zrWatchdogTimeout()
{
    try {
        routine_CheckComPortConnected();
    } catch (const ZRError &vError) {
        emit zrErrorRaised(cWatchdogSender, vError.message());
    } catch (const std::exception &vError) {
        emit zrErrorRaised(cWatchdogSender, QString::fromLocal8Bit(vError.what()));
    }
}
