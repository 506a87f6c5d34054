#include "engine/receiver/ZRLinkStatusLog.h"

#include "common/ZRTextLog.h"
#include "engine/receiver/ZRReceiverLink.h"

#include <utility>

ZRLinkStatusLog::ZRLinkStatusLog(ZRReceiverLink *aLink, ZRWriter aWriter)
    : QObject(aLink)
    , FWriter(std::move(aWriter))
{
    connect(aLink, &ZRReceiverLink::zrStatusChanged, this, &ZRLinkStatusLog::zrStatusChanged);
}

void ZRLinkStatusLog::zrStatusChanged(const QString &aText)
{
    if (aText == FLastText)
        return;
    FLastText = aText;
    if (FWriter)
        FWriter(aText);
    else
        AppendTextLog(QStringLiteral("LOG"), QStringLiteral("ReceiverStatus: ") + aText);
}
