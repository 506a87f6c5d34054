#pragma once

#include <QDateTime>

class ZRConnection;
class ZRSettings;

// A busy ward at aNow: fourteen bells, thirteen calls on screen in every state (new, recall,
// received by staff, completed and still shown, overdue, open for a day), a bell with a low
// battery, and four days of completed calls for the charts. For a dealing time of 300 seconds.
// aCallsOnScreen: fewer shows the first of these calls only; more adds new calls of further
// bells, a minute apart.
void zrFillBusyWard(ZRConnection &aConnection, const QDateTime &aNow, int aCallsOnScreen = 13);

// The settings the ward is meant for, over the station folder's: loaded, calling type "cancel"
// (nothing completes by itself), a dealing time of 300 seconds and completed calls shown for an
// hour.
void zrLoadBusyWardSettings(ZRSettings &aSettings);
