#pragma once

#include <QObject>
#include <QString>

class ZRReceiverLink;

// A station without windows has no status bar: each change of the link state becomes a line
// of the log "LOG".
class ZRLinkStatusLog : public QObject
{
    Q_OBJECT

public:
    explicit ZRLinkStatusLog(ZRReceiverLink *aLink);

private:
    void zrStatusChanged(const QString &aText);

    QString FLastText;
};
