#pragma once

#include <QDateTime>

class ZRConnection;

// A busy ward at aNow: fourteen bells, thirteen calls on screen in every state (new, recall,
// received by staff, completed and still shown, overdue, open for a day), a bell with a low
// battery, and four days of completed calls for the charts. For a dealing time of 300 seconds.
void zrFillBusyWard(ZRConnection &aConnection, const QDateTime &aNow);
