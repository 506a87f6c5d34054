#pragma once

#include "engine/calls/ZRCallRow.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class ZRConnection;

// The bell key's read and its call's write of one press as one statement: a block on the server
// reads the key and, when the key opens calls, repeats the call shown for it while that call is
// still in a shown status, else opens a new call, and draws the ids of the call's two queue rows
// from GEN_COMMON8 after the call's own. The write's change entry is recorded as the audited
// write records its own, so the commit's block stores it with the queue rows and the events.
namespace ZRCallPress {

enum class ZRKeys {
    zrReceivingCallKeys, // a call key whose BEL_RECEIVE is "O"; any other key only is read
    zrEveryKey           // any registered key (a call opened by the station itself)
};

struct ZRPress
{
    QString BellChip;
    QString BellKey16;
    QString Time;         // "yy-mm-dd hh:mm:ss", as call rows store it
    qint64 ShownCall = 0; // the call shown for this key; 0 when there is none
    ZRKeys Keys = ZRKeys::zrReceivingCallKeys;
};

struct ZRPressed
{
    int Bells = 0;                   // rows of the key: none, one, or more (then nothing was written)
    ZRBellRow Bell;                  // the key's row when there is one
    std::optional<QJsonObject> Call; // the call's row image as written; none when nothing was
    bool Repeat = false;
    qint64 CAL_ZRID = 0;
    QList<qint64> QueueIds; // the cloud row's, then the REST row's; empty when nothing was written
};

// In the connection's transaction (a level of its own inside it).
ZRPressed zrPress(ZRConnection &aConnection, const ZRPress &aPress);

} // namespace ZRCallPress
