#pragma once

#include "common/ZRStringList.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

class ZRCallContext;

// Completes open calls ("0", "1", "8"): by the four kinds of cancel key of a bell, over the
// calls on screen, and by the mouse, one call by id. Each completion writes the rows, queues
// them for the cloud and the REST endpoint, sounds, notifies and commits with the call event;
// a completion that found nothing commits without one. A completion that meets another write of
// the same call runs once more in a fresh transaction and sees the call as that one left it.
class ZRCallCompletion
{
public:
    explicit ZRCallCompletion(ZRCallContext &aContext);

    // One open call ("0", "1", "8"): the completion columns and aStatus; the call's waiting sounds
    // go. Answers the row image, or std::nullopt when the call is no longer open (another station
    // or device completed it) or gone (with the notification "Not Found Call ID").
    std::optional<QJsonObject> routine_DoCancel(qint64 aCAL_ZRID, const QString &aBellChip, const QString &aMemo,
                                                int aStatus, const QString &aDisplay2, const QString &aDisplay1,
                                                const QString &aBellKey, const QDateTime &aTime);

    void routine_TotalComplete(const QString &aBellChip, const QString &aBellKey16, const QString &aDisplay2,
                               const QString &aDisplay1, const QDateTime &aTime);
    void routine_GroupComplete(const QString &aBellChip, const QString &aBellKey16, const QString &aDisplay2,
                               const QString &aDisplay1, const QDateTime &aTime, const QString &aGroup);
    void routine_ManagerComplete(const QString &aBellChip, const QString &aBellKey16, const QString &aDisplay2,
                                 const QString &aDisplay1, const QDateTime &aTime);
    void routine_PairComplete(const QString &aBellChip, const QString &aBellKey16, const QString &aDisplay2,
                              const QString &aDisplay1, const QDateTime &aTime, const QString &aPairCode,
                              const QString &aGroup);

    // A call completed elsewhere meanwhile stays as it is, and the person is told so in a message.
    void routine_DoMouseCancel(const QDateTime &aFiredTime, qint64 aCAL_ZRID, const QString &aCAL_COMPLETE_MEMO);

private:
    struct ZRKind;
    void zrCompleteOnScreen(const ZRKind &aKind, const QString &aBellChip, const QString &aBellKey16,
                            const QString &aDisplay2, const QString &aDisplay1, const QDateTime &aTime,
                            const QString &aGroup, const QString &aPairCode);
    void zrCompleteOnScreenOnce(const ZRKind &aKind, const QString &aBellChip, const QString &aBellKey16,
                                const QString &aDisplay2, const QString &aDisplay1, const QDateTime &aTime,
                                const QString &aGroup, const QString &aPairCode);

    ZRCallContext &FContext;
    ZRStringList FKeyList;
};
