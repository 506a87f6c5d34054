#pragma once

#include <QDateTime>
#include <QString>

// The balloon of the main window for call events (routine_ShowCallNotification). The desktop
// fills it with its tray balloon, shown only while the stack view is minimised; without windows
// every call event becomes a console line and a line of the log "LOG".
class ZRCallNotification
{
public:
    virtual ~ZRCallNotification() = default;
    virtual void routine_ShowCallNotification(const QString &aTitle, const QString &aText, const QDateTime &aTime) = 0;
};

// Without windows: "yy-mm-dd hh:mm:ss <title> <text>" on standard output and in "LOG".
class ZRConsoleCallNotification : public ZRCallNotification
{
public:
    void routine_ShowCallNotification(const QString &aTitle, const QString &aText, const QDateTime &aTime) override;
};
