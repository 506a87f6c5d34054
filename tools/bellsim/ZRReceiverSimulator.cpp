#include "ZRReceiverSimulator.h"

#include "ZRSimLine.h"
#include "common/ZRException.h"

#include <QRegularExpression>
#include <QTimer>

namespace {

constexpr char cSTX = '\x02';
constexpr char cETX = '\x03';
constexpr qsizetype cKeptReceived = 65536;

bool zrIsKey16(const QString &aText)
{
    static const QRegularExpression cKey(QStringLiteral("^[0-9A-F][048C]$"));
    return cKey.match(aText).hasMatch();
}

bool zrIsChip(const QString &aText)
{
    static const QRegularExpression cChip(QStringLiteral("^[0-9A-F]{6}$"));
    return cChip.match(aText).hasMatch();
}

// The receiver's display code: 0-9 as themselves, A-Z as 11-36, "-" 37, "_" 38, blank 10.
quint8 zrDisplayCode(QChar aChar)
{
    const char16_t vChar = aChar.unicode();
    if (vChar >= u'0' && vChar <= u'9')
        return static_cast<quint8>(vChar - u'0');
    if (vChar >= u'A' && vChar <= u'Z')
        return static_cast<quint8>(vChar - 54);
    if (vChar == u'-')
        return 37;
    if (vChar == u'_')
        return 38;
    return 10;
}

} // namespace

ZRReceiverSimulator::ZRReceiverSimulator(ZRSimLine *aLine, QObject *aParent)
    : QObject(aParent)
    , FLine(aLine)
    , FDemo(new QTimer(this))
    , FRandom(QRandomGenerator::securelySeeded())
{
    connect(FLine, &ZRSimLine::zrReceived, this, &ZRReceiverSimulator::zrReceived);
    connect(FDemo, &QTimer::timeout, this, &ZRReceiverSimulator::zrDemoPress);
}

QByteArray ZRReceiverSimulator::zrEventFrame(const QString &aChip, const QString &aKey16, bool aNoPower,
                                             bool aLowBattery)
{
    const int vRaw = aKey16.toInt(nullptr, 16) | (aNoPower ? 1 : 0) | (aLowBattery ? 2 : 0);
    return cSTX + QStringLiteral("%1").arg(vRaw, 2, 16, QLatin1Char('0')).toUpper().toLatin1() + '0' +
           aChip.toLatin1() + cETX;
}

QByteArray ZRReceiverSimulator::zrLearningFrame(const ZRSimBell &aBell, bool aReceive)
{
    QByteArray vFrame(17, '\0');
    vFrame[0] = '@';
    vFrame[3] = static_cast<char>(aBell.Key16.toInt(nullptr, 16) + (aReceive ? 3 : 2));
    const uint vChip = aBell.Chip.toUInt(nullptr, 16);
    vFrame[5] = static_cast<char>(vChip & 0xFF);
    vFrame[6] = static_cast<char>((vChip >> 8) & 0xFF);
    vFrame[7] = static_cast<char>((vChip >> 16) & 0xFF);
    const QString vDisplay = aBell.Display.leftJustified(6, QLatin1Char(' '), true);
    const int cOffsets[] = {9, 10, 11, 13, 14, 15};
    for (int vIndex = 0; vIndex < 6; ++vIndex)
        vFrame[cOffsets[vIndex]] = static_cast<char>(zrDisplayCode(vDisplay.at(vIndex)));
    vFrame[16] = '#';
    return vFrame;
}

QByteArray ZRReceiverSimulator::zrEmptyLearningFrame()
{
    QByteArray vFrame(17, '\0');
    vFrame[0] = '@';
    vFrame[3] = '\xFF';
    vFrame[16] = '#';
    return vFrame;
}

QByteArray ZRReceiverSimulator::zrLearningRequest()
{
    return QByteArrayLiteral("@\xFF\xFF\x00#");
}

void ZRReceiverSimulator::zrSend(const QByteArray &aData)
{
    if (!FSilent)
        FLine->zrWrite(aData);
}

void ZRReceiverSimulator::zrReceived(const QByteArray &aData)
{
    FReceived.append(aData);
    if (FReceived.size() > cKeptReceived)
        FReceived.remove(0, FReceived.size() - cKeptReceived);

    FPending.append(aData);
    for (const char vChar : aData) {
        if (vChar == '%' && !FSilent) {
            FLine->zrWrite(QByteArrayLiteral("|"));
            ++FPollsAnswered;
        }
    }
    const QByteArray vRequest = zrLearningRequest();
    if (FPending.contains(vRequest)) {
        emit zrReport(QStringLiteral("learning request: sending %1 bell(s)").arg(FBells.size()));
        zrSendLearningFrames();
        FPending.clear();
    }
    // A manager registration: STX, key code, blank, chip, ETX.
    static const QRegularExpression cManager(QStringLiteral("\\x02([0-9A-F]{2}) ([0-9A-F]{6})\\x03"));
    const QRegularExpressionMatch vMatch = cManager.match(QString::fromLatin1(FPending));
    if (vMatch.hasMatch()) {
        emit zrReport(
            QStringLiteral("manager registration: chip %1 key %2").arg(vMatch.captured(2), vMatch.captured(1)));
        FPending.clear();
    }
    if (FPending.size() > vRequest.size() + 16)
        FPending.remove(0, FPending.size() - vRequest.size() - 16);
}

void ZRReceiverSimulator::zrAddBell(const ZRSimBell &aBell)
{
    if (!zrIsChip(aBell.Chip) || !zrIsKey16(aBell.Key16))
        throw ZRError(QStringLiteral("a bell needs a chip of six hex digits and a key code like 14"));
    for (const ZRSimBell &vBell : std::as_const(FBells)) {
        if (vBell.Chip == aBell.Chip && vBell.Key16 == aBell.Key16)
            return;
    }
    FBells.append(aBell);
}

void ZRReceiverSimulator::zrPress(const QString &aChip, const QString &aKey16, bool aNoPower, bool aLowBattery)
{
    zrSend(zrEventFrame(aChip, aKey16, aNoPower, aLowBattery));
}

void ZRReceiverSimulator::zrSendLearningFrames()
{
    QByteArray vFrames;
    for (const ZRSimBell &vBell : std::as_const(FBells))
        vFrames += zrLearningFrame(vBell);
    zrSend(vFrames + zrEmptyLearningFrame());
}

void ZRReceiverSimulator::zrSetSilent(bool aSilent)
{
    FSilent = aSilent;
}

void ZRReceiverSimulator::zrStartDemo(double aPressesPerSecond)
{
    if (FBells.isEmpty())
        throw ZRError(QStringLiteral("demo needs registered bells (bell CHIP KEY)"));
    if (aPressesPerSecond <= 0 || aPressesPerSecond > 1000)
        throw ZRError(QStringLiteral("demo rate must be above 0 and at most 1000 presses a second"));
    FDemo->start(qMax(1, static_cast<int>(1000.0 / aPressesPerSecond)));
}

void ZRReceiverSimulator::zrStopDemo()
{
    FDemo->stop();
}

void ZRReceiverSimulator::zrDemoPress()
{
    const ZRSimBell &vBell = FBells.at(static_cast<qsizetype>(FRandom.bounded(static_cast<quint32>(FBells.size()))));
    zrPress(vBell.Chip, vBell.Key16);
}

QString ZRReceiverSimulator::zrHelp()
{
    return QStringLiteral("bell CHIP KEY [DISPLAY]          register a bell key (chip 1A2B3C, key code 14)\n"
                          "bells                            list the registered bell keys\n"
                          "press CHIP KEY [nopower] [lowbattery]  send a key press with its status bits\n"
                          "learn                            send the learning frames now\n"
                          "silent | answer                  stop / resume sending anything\n"
                          "unplug | plug                    hang the line up / bring it back\n"
                          "raw HEX                          send bytes given in hex (02 31 35 ...)\n"
                          "garbage N                        send N random bytes that start no frame\n"
                          "demo RATE | demo off             press random registered keys, RATE a second\n"
                          "status                           line, polls answered, silent or not\n"
                          "wait MS                          pause a script\n"
                          "quit                             leave");
}

QString ZRReceiverSimulator::zrCommand(const QString &aLine)
{
    const QStringList vWords = aLine.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (vWords.isEmpty() || vWords.first().startsWith(QLatin1Char('#')))
        return QString();
    const QString vCommand = vWords.first().toLower();
    const auto vArg = [&](int aIndex) { return aIndex < vWords.size() ? vWords.at(aIndex).toUpper() : QString(); };

    if (vCommand == QLatin1String("help"))
        return zrHelp();
    if (vCommand == QLatin1String("bell")) {
        zrAddBell({vArg(1), vArg(2), vArg(3)});
        return QStringLiteral("bell %1 key %2 registered").arg(vArg(1), vArg(2));
    }
    if (vCommand == QLatin1String("bells")) {
        QStringList vLines;
        for (const ZRSimBell &vBell : std::as_const(FBells))
            vLines.append(QStringLiteral("%1 %2 %3").arg(vBell.Chip, vBell.Key16, vBell.Display));
        return vLines.isEmpty() ? QStringLiteral("no bells") : vLines.join(QLatin1Char('\n'));
    }
    if (vCommand == QLatin1String("press")) {
        if (!zrIsChip(vArg(1)) || !zrIsKey16(vArg(2)))
            throw ZRError(QStringLiteral("press CHIP KEY: a chip of six hex digits and a key code like 14"));
        const QStringList vFlags = vWords.mid(3);
        const bool vNoPower = vFlags.contains(QLatin1String("nopower"), Qt::CaseInsensitive);
        const bool vLowBattery = vFlags.contains(QLatin1String("lowbattery"), Qt::CaseInsensitive);
        zrPress(vArg(1), vArg(2), vNoPower, vLowBattery);
        return QStringLiteral("pressed %1 key %2%3%4")
            .arg(vArg(1), vArg(2), vNoPower ? QStringLiteral(" nopower") : QString(),
                 vLowBattery ? QStringLiteral(" lowbattery") : QString());
    }
    if (vCommand == QLatin1String("learn")) {
        zrSendLearningFrames();
        return QStringLiteral("sent %1 learning frame(s)").arg(FBells.size());
    }
    if (vCommand == QLatin1String("silent") || vCommand == QLatin1String("answer")) {
        zrSetSilent(vCommand == QLatin1String("silent"));
        return FSilent ? QStringLiteral("silent") : QStringLiteral("answering");
    }
    if (vCommand == QLatin1String("unplug")) {
        FLine->zrUnplug();
        return QStringLiteral("unplugged");
    }
    if (vCommand == QLatin1String("plug")) {
        FLine->zrPlug();
        return QStringLiteral("receiver on ") + FLine->zrPath();
    }
    if (vCommand == QLatin1String("raw")) {
        const QByteArray vBytes = QByteArray::fromHex(vWords.mid(1).join(QString()).toLatin1());
        zrSend(vBytes);
        return QStringLiteral("sent %1 byte(s)").arg(vBytes.size());
    }
    if (vCommand == QLatin1String("garbage")) {
        const int vCount = vArg(1).toInt();
        QByteArray vBytes;
        vBytes.reserve(vCount);
        while (vBytes.size() < vCount) {
            const char vChar = static_cast<char>(FRandom.bounded(256));
            if (vChar != cSTX && vChar != '@')
                vBytes.append(vChar);
        }
        zrSend(vBytes);
        return QStringLiteral("sent %1 byte(s) of garbage").arg(vCount);
    }
    if (vCommand == QLatin1String("demo")) {
        if (vArg(1) == QLatin1String("OFF")) {
            zrStopDemo();
            return QStringLiteral("demo off");
        }
        bool vOk = false;
        const double vRate = vArg(1).toDouble(&vOk);
        if (!vOk)
            throw ZRError(QStringLiteral("demo RATE | demo off"));
        zrStartDemo(vRate);
        return QStringLiteral("demo: %1 press(es) a second").arg(vRate);
    }
    if (vCommand == QLatin1String("status")) {
        return QStringLiteral("line %1 (%2), %3 poll(s) answered, %4")
            .arg(FLine->zrPath(), FLine->zrIsPlugged() ? QStringLiteral("plugged") : QStringLiteral("unplugged"))
            .arg(FPollsAnswered)
            .arg(FSilent ? QStringLiteral("silent") : QStringLiteral("answering"));
    }
    throw ZRError(QStringLiteral("unknown command \"%1\"; try help").arg(vWords.first()));
}
