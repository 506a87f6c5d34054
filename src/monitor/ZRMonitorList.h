#pragma once

#include "engine/calls/ZRCallView.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

class ZRSettings;

// What the web monitor's tiles take from the settings, colours as CSS "#rrggbb": the same
// settings the call blocks follow.
struct ZRMonitorLook
{
    QString Title;
    QString PositionNewCall = QStringLiteral("TOP");
    bool UseChipGroup = false;
    int DealingSeconds = 60;
    bool FlashBlock = true;
    bool UseBellColor = false; // the call colour from BEL_COLOR
    QString Default;
    QString Call;
    QString ReCall;
    QString Receive;
    QString Complete;
    QString Text;
    QString TitleBar;
    QString TitleText;

    static ZRMonitorLook zrFrom(const ZRSettings &aSettings);
};

namespace ZRMonitorList {

// The colour text of a setting or of BEL_COLOR as CSS; aFallback when it is no colour.
QString zrCssColor(const QString &aColorText, const QString &aFallback);

// The JSON the page and scripts read: the look and the calls in the view's order, each with the
// table's column names. The station's time is not in it: zrStamped adds it as it is sent.
QByteArray zrJson(const ZRCallList &aCalls, const ZRMonitorLook &aLook);
// aJson, an object, with "Now" = aNow first: a list sent long after it was made still carries
// the time it is read at.
QByteArray zrStamped(const QByteArray &aJson, const QDateTime &aNow);

} // namespace ZRMonitorList

// ZRMonitorList::zrJson made again after every change, the same text: a call whose columns did
// not change keeps its text of the last list, so one change among a thousand calls writes one
// call's text, not a thousand.
class ZRMonitorJson
{
public:
    QByteArray zrJson(const ZRCallList &aCalls, const ZRMonitorLook &aLook);

private:
    struct ZRKept
    {
        QStringList Columns;
        QByteArray Text;
    };
    QHash<qint64, ZRKept> FCalls;
    QString FCallColor; // the colour of a call whose bell has none
};
