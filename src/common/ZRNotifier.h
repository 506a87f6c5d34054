#pragma once

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <optional>

struct ZRConfirmAnswer
{
    bool Yes = false;
    QString Memo; // the memo text as the person left it, when a memo was shown
};

struct ZRNotification
{
    QString Title;
    QDateTime Time;
    QString Content;
};

// How every subsystem tells a person something: messages and notifications from any thread,
// never waiting for the person (the receiver, the engine and the ticks call it), withdrawal of
// a message that no longer holds, and confirmations that wait for an answer: only ever asked
// from a person's own action.
class ZRNotifier
{
public:
    virtual ~ZRNotifier() = default;

    // Shown without waiting: the caller goes on while the message is on screen.
    virtual void zrShowMessage(const QString &aTitle, const QString &aText) = 0;
    // The last word before the program ends (a start that failed, a lost database): waits until
    // the person has read it. Never from the data path.
    virtual void zrShowFinalMessage(const QString &aTitle, const QString &aText) { zrShowMessage(aTitle, aText); }
    // aMemo, when given, is shown prefilled in an editable memo field.
    virtual ZRConfirmAnswer zrConfirm(const QString &aTitle, const QString &aText,
                                      const std::optional<QString> &aMemo = std::nullopt) = 0;
    virtual void zrNotify(const QString &aTitle, const QString &aContent) = 0;
    virtual void zrWithdrawMessage(const QString &aText) = 0;

    // The facility in use (a headless one until a window installs its own); not owned.
    static ZRNotifier &zrInstance();
    static void zrSetInstance(ZRNotifier *aNotifier);
};

// Without windows: every message and notification becomes a line of the log "LOG" and of the
// console. Confirmations answer no unless an answer was queued (tests queue them).
class ZRHeadlessNotifier : public ZRNotifier
{
public:
    void zrShowMessage(const QString &aTitle, const QString &aText) override;
    ZRConfirmAnswer zrConfirm(const QString &aTitle, const QString &aText,
                              const std::optional<QString> &aMemo = std::nullopt) override;
    void zrNotify(const QString &aTitle, const QString &aContent) override;
    void zrWithdrawMessage(const QString &aText) override;

    void zrQueueAnswer(const ZRConfirmAnswer &aAnswer);

    // What a person would be looking at now.
    QStringList zrShowingMessages() const;
    QList<ZRNotification> zrNotifications() const;

private:
    void zrReport(const QString &aKind, const QString &aTitle, const QString &aText);

    mutable QMutex FLock;
    QStringList FShowing;
    QList<ZRNotification> FNotifications;
    QList<ZRConfirmAnswer> FAnswers;
};
