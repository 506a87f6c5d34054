#pragma once

#include <QString>
#include <QStringList>

// The call status CAL_STATUS: open calls, completed calls still shown ("pending") and their final
// forms, which no view shows any more.
namespace ZRCallStatus {

inline const QString cNew = QStringLiteral("0");            // opened by a call key
inline const QString cRecall = QStringLiteral("1");         // the call key again while shown
inline const QString cReceived = QStringLiteral("8");       // taken on a mobile device
inline const QString cKeyComplete = QStringLiteral("3");    // a bell key or the dealing time
inline const QString cKeyFinal = QStringLiteral("2");       // "3" after the completion delay
inline const QString cMouseComplete = QStringLiteral("5");  // the mouse on the station
inline const QString cMouseFinal = QStringLiteral("4");     // "5" after the completion delay
inline const QString cMobileComplete = QStringLiteral("7"); // a mobile device
inline const QString cMobileFinal = QStringLiteral("6");    // "7" after the completion delay

// "0", "1", "8": only these can be completed.
bool zrIsOpen(const QString &aStatus);
// "0", "1": open and not taken by anyone yet.
bool zrIsNewOrRecall(const QString &aStatus);
// "3", "5", "7": completed, still shown until the completion delay has run out.
bool zrIsPending(const QString &aStatus);
// "2", "4", "6".
bool zrIsFinal(const QString &aStatus);
// The final form of a pending status; '' for any other.
QString zrFinalOf(const QString &aStatus);
// The pending status a final one comes from; '' for any other.
QString zrPendingOf(const QString &aStatus);

// The statuses a write of a call row expects (its WHERE clause): the open ones ("0", "1", "8");
// the ones a view still shows (open and pending); and those of the same phase as aStatus, the
// status a person saw: open, or one completion with its final form.
QStringList zrOpenStatuses();
QStringList zrShownStatuses();
QStringList zrPhaseOf(const QString &aStatus);

// The statuses as statements write them: a status as an SQL literal ("'8'"), and a set as the
// condition "aColumn IN ('0', '1', '8')". Only for the constants above, never for input.
QString zrSQL(const QString &aStatus);
QString zrInSQL(const QString &aColumn, const QStringList &aStatuses);

} // namespace ZRCallStatus

// The bell type BEL_TYPE: what a press of the key does.
namespace ZRBellType {

inline const QString cRepeater = QStringLiteral("0"); // only reports the device status
inline const QString cCall = QStringLiteral("1");
inline const QString cPairCancel = QStringLiteral("2");
inline const QString cManagerCancel = QStringLiteral("3");
inline const QString cGroupCancel = QStringLiteral("4");
inline const QString cTotalCancel = QStringLiteral("5");

} // namespace ZRBellType
