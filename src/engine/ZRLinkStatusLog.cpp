#include "engine/ZRLinkStatusLog.h"

#include "common/ZRTextLog.h"
#include "engine/ZRReceiverLink.h"

ZRLinkStatusLog::ZRLinkStatusLog(ZRReceiverLink *aLink)
    : QObject(aLink)
{
    connect(aLink, &ZRReceiverLink::zrStatusChanged, this, &ZRLinkStatusLog::zrStatusChanged);
}

void ZRLinkStatusLog::zrStatusChanged(const QString &aText)
{
    if (aText == FLastText)
        return;
    FLastText = aText;
    AppendTextLog(QStringLiteral("LOG"), QStringLiteral("ReceiverStatus: ") + aText);
}
