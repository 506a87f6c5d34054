#include "ZRPagerSimulator.h"

#include "ZRSimLine.h"
#include "common/ZRException.h"

#include <QDateTime>
#include <QJsonDocument>

#include <algorithm>

using namespace ZRPagingFrame;

ZRPagerSimulator::ZRPagerSimulator(ZRSimLine *aLine, bool aPolls, char aAddress, char aStationAddress, QObject *aParent)
    : QObject(aParent)
    , FLine(aLine)
    , FPolls(aPolls)
    , FAddress(aAddress)
    , FStation(aStationAddress)
{
    connect(FLine, &ZRSimLine::zrReceived, this, &ZRPagerSimulator::zrReceived);
    connect(&FPollTimer, &QTimer::timeout, this, [this] {
        if (!FSilent && FLine->zrIsPlugged())
            FLine->zrWrite(zrPoll(FStation));
    });
    if (FPolls)
        FPollTimer.start(1000);
}

void ZRPagerSimulator::zrSetPollMSecs(int aMSecs)
{
    if (FPolls)
        FPollTimer.start(aMSecs);
}

QString ZRPagerSimulator::zrCheckCallBlock(const ZRBlock &aBlock)
{
    if (aBlock.FHeader != HeaderCall)
        return QStringLiteral("header '%1' is not a call").arg(QChar::fromLatin1(aBlock.FHeader));
    bool vAddress = false;
    for (const ZRRecord &vRecord : aBlock.FRecords) {
        if (vRecord.FIdent < '1' || vRecord.FIdent > '9')
            return QStringLiteral("record identifier '%1' is unknown").arg(QChar::fromLatin1(vRecord.FIdent));
        if (vRecord.FIdent == RecordCallAddress) {
            vAddress = !vRecord.FData.isEmpty() && std::all_of(vRecord.FData.begin(), vRecord.FData.end(),
                                                               [](char c) { return c >= '0' && c <= '9'; });
        }
    }
    return vAddress ? QString() : QStringLiteral("no call address of digits");
}

QJsonObject ZRPagerSimulator::zrPageJson(const ZRBlock &aBlock)
{
    QJsonObject vRecords;
    QJsonObject vPage{{QStringLiteral("time"), QDateTime::currentDateTime().toString(Qt::ISODateWithMs)}};
    for (const ZRRecord &vRecord : aBlock.FRecords) {
        const QString vData = QString::fromLatin1(vRecord.FData);
        vRecords.insert(QString(QChar::fromLatin1(vRecord.FIdent)), vData);
        if (vRecord.FIdent == RecordCallAddress)
            vPage.insert(QStringLiteral("address"), vData);
        else if (vRecord.FIdent == RecordDisplayMessage)
            vPage.insert(QStringLiteral("text"), vData);
        else if (vRecord.FIdent == RecordPriority)
            vPage.insert(QStringLiteral("priority"), vData);
    }
    vPage.insert(QStringLiteral("records"), vRecords);
    return vPage;
}

void ZRPagerSimulator::zrAnswer(char aAnswer)
{
    FLine->zrWrite(QByteArray(1, aAnswer));
}

void ZRPagerSimulator::zrAnswerBlock(char aAnswer)
{
    // A corrupted answer is a byte no station reads as anything: it waits and sends again.
    if (std::exchange(FCorruptNext, false))
        FLine->zrWrite(QByteArray(1, '\x7F'));
    else
        zrAnswer(aAnswer);
}

void ZRPagerSimulator::zrOnBlock(const ZRPagingEvent &aEvent)
{
    ++FBlocksSeen;
    ZRBlock vBlock;
    QString vWhy;
    if (aEvent.FKind != ZRPagingEvent::Block || !zrParseBlock(aEvent.FBytes, &vBlock))
        vWhy = QStringLiteral("framing or BCC wrong");
    else
        vWhy = zrCheckCallBlock(vBlock);
    if (vWhy.isEmpty() && FNakNext > 0) {
        --FNakNext;
        vWhy = QStringLiteral("NAK as told");
    }
    if (!vWhy.isEmpty()) {
        emit zrReport(QStringLiteral("block refused: ") + vWhy + QStringLiteral(": ") +
                      QString::fromLatin1(aEvent.FBytes.toHex(' ')));
        zrAnswerBlock(NAK);
        return;
    }
    FAccepted.append(vBlock);
    zrAnswerBlock(ACK);
    emit zrPage(QString::fromUtf8(QJsonDocument(zrPageJson(vBlock)).toJson(QJsonDocument::Compact)));
}

void ZRPagerSimulator::zrReceived(const QByteArray &aData)
{
    if (FSilent)
        return;
    for (const ZRPagingEvent &vEvent : FReader.zrFeed(aData)) {
        switch (vEvent.FKind) {
        case ZRPagingEvent::Poll:
            // Nothing to send to the station.
            if (!FPolls && vEvent.FAddress == FAddress)
                zrAnswer(EOT);
            break;
        case ZRPagingEvent::Select:
            if (vEvent.FAddress == FAddress)
                zrAnswer(ACK);
            break;
        case ZRPagingEvent::Block:
        case ZRPagingEvent::BadBlock:
            zrOnBlock(vEvent);
            break;
        default:
            break;
        }
    }
}

QString ZRPagerSimulator::zrHelp()
{
    return QStringLiteral("commands:\n"
                          "  nak [N]      answer the next N blocks (default 1) with NAK\n"
                          "  corrupt      answer the next block with a byte that means nothing\n"
                          "  silent       answer and poll nothing (a paging system gone quiet)\n"
                          "  answer       answer (and poll) again\n"
                          "  vanish       hang the line up (the device is gone)\n"
                          "  back         bring the line back under the same path\n"
                          "  status       pages accepted, blocks seen\n"
                          "  wait MS      hold the following commands back\n"
                          "  quit         end");
}

QString ZRPagerSimulator::zrCommand(const QString &aLine)
{
    const QStringList vWords = aLine.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (vWords.isEmpty() || vWords.first().startsWith(QLatin1Char('#')))
        return QString();
    const QString vCommand = vWords.first().toLower();
    if (vCommand == QLatin1String("help"))
        return zrHelp();
    if (vCommand == QLatin1String("nak")) {
        bool vOk = true;
        const int vCount = vWords.size() > 1 ? vWords.at(1).toInt(&vOk) : 1;
        if (!vOk || vCount < 1)
            throw ZRError(QStringLiteral("nak N: N a number from 1"));
        FNakNext += vCount;
        return QStringLiteral("the next %1 block(s) get NAK").arg(FNakNext);
    }
    if (vCommand == QLatin1String("corrupt")) {
        FCorruptNext = true;
        return QStringLiteral("the next block's answer is corrupted");
    }
    if (vCommand == QLatin1String("silent") || vCommand == QLatin1String("answer")) {
        FSilent = vCommand == QLatin1String("silent");
        return FSilent ? QStringLiteral("silent") : QStringLiteral("answering");
    }
    if (vCommand == QLatin1String("vanish")) {
        FLine->zrUnplug();
        return QStringLiteral("line hung up");
    }
    if (vCommand == QLatin1String("back")) {
        FReader = {};
        FLine->zrPlug();
        return QStringLiteral("line back on ") + FLine->zrPath();
    }
    if (vCommand == QLatin1String("status"))
        return QStringLiteral("%1 page(s) accepted, %2 block(s) seen, %3")
            .arg(FAccepted.size())
            .arg(FBlocksSeen)
            .arg(FSilent ? QStringLiteral("silent") : QStringLiteral("answering"));
    throw ZRError(QStringLiteral("unknown command \"%1\" (type help)").arg(vCommand));
}
