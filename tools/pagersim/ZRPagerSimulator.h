#pragma once

#include "paging/ZRPagingFrame.h"
#include "paging/ZRPagingLink.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class ZRSimLine;

// Plays the paging system on a line. Answering (the station is control station): EOT to a
// poll, ACK when selected. Polling (the paging system is control station): polls the station
// every FPollMSecs, ACKs its select. In both it checks every block (framing, BCC, a call block
// with a call address) and answers ACK or NAK, and keeps each page it accepted. Commands make
// it NAK blocks, corrupt its next answer, go silent, vanish from the line and come back.
class ZRPagerSimulator : public QObject
{
    Q_OBJECT

public:
    ZRPagerSimulator(ZRSimLine *aLine, bool aPolls, char aAddress = '2', char aStationAddress = '1',
                     QObject *aParent = nullptr);

    // Runs one command line (see zrHelp); raises ZRError on a command it cannot run.
    QString zrCommand(const QString &aLine);
    static QString zrHelp();

    // The page of an accepted call block as one JSON object: time, address, text, priority and
    // every record by its identifier.
    static QJsonObject zrPageJson(const ZRPagingFrame::ZRBlock &aBlock);
    // Empty when aBlock is a call block this paging system takes; else why not.
    static QString zrCheckCallBlock(const ZRPagingFrame::ZRBlock &aBlock);

    void zrSetPollMSecs(int aMSecs);

    QList<ZRPagingFrame::ZRBlock> FAccepted;
    int FBlocksSeen = 0;
    int FNakNext = 0;          // this many blocks are answered NAK
    bool FCorruptNext = false; // the next block's answer goes out as a byte that means nothing
    bool FSilent = false;      // reads and drops everything, answers and polls nothing

signals:
    // One JSON line per accepted page.
    void zrPage(const QString &aJsonLine);
    // Something the operator may want to see (a refused block and why).
    void zrReport(const QString &aText);

private:
    void zrReceived(const QByteArray &aData);
    void zrAnswer(char aAnswer);
    void zrAnswerBlock(char aAnswer);
    void zrOnBlock(const ZRPagingEvent &aEvent);

    ZRSimLine *FLine;
    const bool FPolls;
    const char FAddress;
    const char FStation;
    QTimer FPollTimer;
    ZRPagingReader FReader;
};
