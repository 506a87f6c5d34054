#pragma once

#include "common/ZRStringList.h"
#include "engine/receiver/ZRBellLearning.h"
#include "engine/receiver/ZRBellSink.h"
#include "engine/receiver/ZRComPorts.h"
#include "engine/receiver/ZRFrameLoop.h"

#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

// The settings the link reads, again on every open and every watchdog tick; the defaults are
// those of the settings catalogue.
struct ZRReceiverSettings
{
    // Receive mode: "1" the receiver on a serial port, "2" the KDV receiver without one.
    std::function<QString()> Device = [] { return QStringLiteral("1"); };
    // 0: search the ports.
    std::function<int()> ComPortNumber = [] { return 0; };
    // A device path; wins over the number when set.
    std::function<QString()> ComPortName = [] { return QString(); };
};

// The receiver on its serial port: opens and proves the port, cuts the incoming characters into
// frames and hands them on. Lives on the main thread. The port's readyRead only collects the
// bytes and queues their handling, and every watchdog tick collects what the line holds before
// judging it: whatever a frame's handling does, the port is read again (Qt does not deliver
// readyRead again while its handler runs).
//
//   ZRReceiverLink vLink(vSettings);
//   vLink.zrSetBellSink(&vCallEngine);      // oroutine_DoBell for every key press
//   vLink.zrSetLearningTarget(&vDevices);   // learned bells while the device screen shows
//   connect(&vLink, &ZRReceiverLink::zrStatusChanged, ...);  // status panel 1
//   vLink.zrStart();
//
// Port events go to the log "LOG_COMPORT"; "Connect ComPort Failed" is shown and withdrawn
// through ZRNotifier.
class ZRReceiverLink : public QObject
{
    Q_OBJECT

public:
    static constexpr int zrWatchdogMSecs = 3000;
    static constexpr int zrAnswerWaitMSecs = 50;
    static inline const QString zrFailedMessage = QStringLiteral("Connect ComPort Failed");
    static inline const QString zrLostStatus = QStringLiteral("<b>COMX</b>");
    static inline const QString zrKdvStatus = QStringLiteral("<b>KDV</b>");

    explicit ZRReceiverLink(ZRReceiverSettings aSettings, QObject *aParent = nullptr);
    ~ZRReceiverLink() override;

    // Not owned. Without a sink, presses are logged (ZRBellLogSink).
    void zrSetBellSink(ZRBellSink *aSink);
    // Not owned; nullptr while the device screen is closed.
    void zrSetLearningTarget(ZRLearningTarget *aTarget);
    void zrSetPortDirectory(std::shared_ptr<const ZRComPortDirectory> aDirectory);
    void zrSetKeyList(const ZRStringList &aKeyList);
    // How long a port may take to answer the first poll.
    void zrSetAnswerWaitMSecs(int aMSecs);

    // Opens the port in receive mode "1" and starts the watchdog.
    void zrStart();
    bool zrIsStarted() const;
    // Stops the watchdog and releases the port.
    void zrStop();

    // (Re)creates and opens the port: the fixed one (ComPortName, else ComPortNumber), else or
    // on the failure of a numbered port the search; a named one that fails is tried again at the
    // next tick. Never raises; a search that finds nothing leaves a closed port
    // for the watchdog to report.
    void OpenReceiverPort();

    // One watchdog tick. Raises "ZRException\rUndefined ReceiveMode: " + the mode for a mode
    // other than "1" and "2"; the timer reports that through zrErrorRaised.
    void routine_CheckComPortConnected();

    // The frame loop for one chunk of received characters, as the port delivers them; a chunk
    // that arrives while frames are handled waits for them.
    void zrReceive(const QByteArray &aChunk);

    // Sends to the receiver (learning request, manager registration); false when no port is open.
    bool zrWrite(const QByteArray &aData);

    bool zrIsConnected() const;
    // The device path of the port object, empty without one.
    QString zrPortName() const { return FPortName; }
    // The last text of status panel 1.
    QString zrStatusText() const { return FStatusText; }
    const ZRFrameLoop &zrFrames() const { return FFrames; }
    QTimer *zrWatchdog() const { return FWatchdog; }

signals:
    // Status panel 1 was set to aText; the views copy it.
    void zrStatusChanged(const QString &aText);
    // A tick saw the receiver alive: the views copy panel 0 too, and the exception report
    // withdraws the watchdog error it kept.
    void zrReceiverAnswered();
    // An error that ended a frame or a tick, for the exception report; aSender is
    // "Timer_CheckComPortConnected" or "ComPort".
    void zrErrorRaised(const QString &aSender, const QString &aMessage);

private:
    // What opening a port and polling it once came to.
    struct ZRPortProbe
    {
        bool Confirmed = false; // the receiver answered "|"
        QByteArray Read;        // everything else the line held, in arrival order
    };

    void zrCreatePort();
    void zrReleasePort();
    void zrClosePort();
    // Opens aName and polls it once; raises when it cannot open.
    ZRPortProbe zrConnectPort(const QString &aName);
    // The port stays: what the probe read goes through the frame loop, and into the log.
    void zrKeepOpened(const ZRPortProbe &aProbe);
    void zrAfterOpen();
    // Collects what the port holds; aQueued: its frames are handled from the event loop.
    void zrReadPort(bool aQueued = true);
    void zrDrainInbox();
    void zrPortError(QSerialPort::SerialPortError aError);
    QString zrPortErrorCause(QSerialPort::SerialPortError aError) const;
    void zrHandleFrame(ZRFrameKind aKind, const QByteArray &aFrame);
    // The presses decoded since the last hand-over go to the sink together.
    void zrHandOverPresses();
    void zrFrameError(const QByteArray &aFrame, const QString &aMessage);
    void zrLinkLost();
    void zrSetStatus(const QString &aText);
    void zrWatchdogTimeout();

    ZRReceiverSettings FSettings;
    std::shared_ptr<const ZRComPortDirectory> FDirectory;
    ZRStringList FKeyList;
    ZRBellLogSink FLogSink;
    ZRBellSink *FBellSink = nullptr;
    // Decoded and not yet handed over, with their frames for the error report.
    QList<ZRBellPress> FPresses;
    QList<QByteArray> FPressFrames;
    ZRLearningTarget *FLearningTarget = nullptr;
    int FAnswerWait = zrAnswerWaitMSecs;

    QSerialPort *FPort = nullptr;
    QString FPortName;
    QTimer *FWatchdog = nullptr;
    ZRFrameLoop FFrames;
    QByteArray FInbox; // read, not yet through the frame loop
    bool FDrainQueued = false;
    bool FDraining = false;
    bool FProbing = false;
    // Something real came from the receiver since the port opened; the after-open heartbeat
    // alone keeps the port but does not prove the link.
    bool FProven = false;
    bool FFailedShown = false;
    QString FStatusText;
};
