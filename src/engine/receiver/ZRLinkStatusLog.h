#pragma once

#include <QObject>
#include <QString>

#include <functional>

class ZRReceiverLink;

// A station without windows has no status bar: each change of the link state (the watchdog sets
// it on every tick) is written once, by default as a line of the log "LOG".
class ZRLinkStatusLog : public QObject
{
    Q_OBJECT

public:
    using ZRWriter = std::function<void(const QString &aStatus)>;

    explicit ZRLinkStatusLog(ZRReceiverLink *aLink, ZRWriter aWriter = {});

private:
    void zrStatusChanged(const QString &aText);

    ZRWriter FWriter;
    QString FLastText;
};
