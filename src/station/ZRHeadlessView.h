#pragma once

#include "engine/calls/ZRCallScreen.h"
#include "engine/calls/ZRCallSettings.h"
#include "engine/sound/ZRSoundPlayThread.h"

#include <QObject>
#include <QString>

#include <functional>

class QTimer;
class ZRCallProgress;
class ZRConnection;

// The view in use of a station without windows: the calls of the configured view as its
// statement reads them, read again on every call event, each one advanced once a second, and
// the sound loop of a monitoring view.
class ZRHeadlessView : public QObject, public ZRCallView
{
    Q_OBJECT

public:
    static constexpr int zrTickMSecs = 1000;

    ZRHeadlessView(ZRConnection &aConnection, ZRCallSettingsSource aSettings, ZRCallProgress &aProgress,
                   QObject *aParent = nullptr);
    ~ZRHeadlessView() override;

    bool zrIsShown() const override { return FCalls.zrIsShown(); }
    ZRCallList zrCallsOnScreen() const override { return FCalls.zrCallsOnScreen(); }

    // Reads the calls, starts the one-second timer and the sound loop.
    void zrShow();
    // The refresh of a call event (inside the data module's transaction).
    void zrRefresh();
    // Another station's change: only the calls it changed.
    void zrRefreshForeign();
    // After this station's own commit: only the calls it changed.
    void zrRefreshCalls(const QList<qint64> &aCAL_ZRIDs);
    // One second of every call on screen.
    void zrTick();
    // A station that only shows another station's calls says on its console what it shows.
    void zrSetReportCalls(bool aReport) { FReportCalls = aReport; }

    // "Calls on screen: " and each call's display text with its status, or "none".
    static QString zrCallsText(const ZRCallList &aCalls);

private:
    void zrRead(const std::function<void()> &aRead);
    // Each failure once, until the view works again: a broken statement must not flood the log.
    void zrReport(const QString &aName, const QString &aMessage);

    ZRQueryCallView FCalls;
    ZRCallProgress &FProgress;
    ZRSoundPlayThread FSoundLoop;
    QTimer *FTimer = nullptr;
    QString FLastError;
    bool FReportCalls = false;
    QString FLastCalls;
};
