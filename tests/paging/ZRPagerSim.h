#pragma once

#include "paging/ZRPagingFrame.h"
#include "paging/ZRPagingLink.h"

#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

// A paging system on the far end of a pseudo-terminal. Answering: it acknowledges being
// selected and every whole block, and answers a poll with EOT. Polling: it polls the station
// every FPollMSecs and acknowledges the block it gets. It keeps every block it accepted.
class ZRPagerSim : public QObject
{
    Q_OBJECT

public:
    explicit ZRPagerSim(bool aPolls, char aAddress = '2', char aStationAddress = '1');
    ~ZRPagerSim() override;

    QString zrPath() const { return FPath; }
    QList<ZRPagingFrame::ZRBlock> FAccepted;
    int FBlocksSeen = 0;
    int FNakNext = 0;     // this many blocks are answered NAK
    bool FSilent = false; // reads and drops everything, answers nothing
    int FPollMSecs = 50;

private:
    void zrRead();
    void zrSend(const QByteArray &aBytes);
    void zrOnBlock(const ZRPagingEvent &aEvent);

    const bool FPolls;
    const char FAddress;
    const char FStation;
    int FMaster = -1;
    int FSlave = -1;
    QString FPath;
    QSocketNotifier *FNotifier = nullptr;
    QTimer FPollTimer;
    ZRPagingReader FReader;
};
