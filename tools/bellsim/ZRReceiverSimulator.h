#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

class QTimer;
class ZRSimLine;

// One registered bell key of the simulated installation.
struct ZRSimBell
{
    QString Chip;    // six hex digits
    QString Key16;   // the key code proper, "14"
    QString Display; // up to six of 0-9, A-Z, "-", "_"
};

// Plays the receiver: answers each poll "%" with "|", answers the learning request with one
// learning frame per registered bell (and a closing frame that carries none), sends event
// frames, can go silent or be pulled off its line, and in demo mode presses random keys.
class ZRReceiverSimulator : public QObject
{
    Q_OBJECT

public:
    explicit ZRReceiverSimulator(ZRSimLine *aLine, QObject *aParent = nullptr);

    // The frames the receiver sends.
    static QByteArray zrEventFrame(const QString &aChip, const QString &aKey16, bool aNoPower, bool aLowBattery);
    static QByteArray zrLearningFrame(const ZRSimBell &aBell, bool aReceive = true);
    static QByteArray zrEmptyLearningFrame();
    // The station's learning request.
    static QByteArray zrLearningRequest();

    // Runs one command line (see zrHelp); returns what to tell the operator. Raises ZRError on a
    // command it cannot run.
    QString zrCommand(const QString &aLine);
    static QString zrHelp();

    void zrAddBell(const ZRSimBell &aBell);
    void zrPress(const QString &aChip, const QString &aKey16, bool aNoPower = false, bool aLowBattery = false);
    void zrSendLearningFrames();
    void zrSetSilent(bool aSilent);
    void zrStartDemo(double aPressesPerSecond);
    void zrStopDemo();

    bool zrIsSilent() const { return FSilent; }
    int zrPollsAnswered() const { return FPollsAnswered; }
    QByteArray zrReceivedBytes() const { return FReceived; }

signals:
    // Something the operator may want to see (learning request, manager registration).
    void zrReport(const QString &aText);

private:
    void zrReceived(const QByteArray &aData);
    void zrSend(const QByteArray &aData);
    void zrDemoPress();

    ZRSimLine *FLine;
    QList<ZRSimBell> FBells;
    QByteArray FPending;
    QByteArray FReceived;
    bool FSilent = false;
    int FPollsAnswered = 0;
    QTimer *FDemo;
    QRandomGenerator FRandom;
};
