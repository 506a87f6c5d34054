#include "paging/ZRPagingLadder.h"

#include <algorithm>

ZRPagingLadder::ZRPagingLadder(ZRPagingSettings aSettings)
    : FSettings(std::move(aSettings))
{
}

void ZRPagingLadder::zrOpen(qint64 aCallId, const QDateTime &aOpened, const QString &aSection, const QString &aText,
                            const QDateTime &aFoundAt, int aNextStep)
{
    auto vFound = FCalls.find(aCallId);
    if (vFound != FCalls.end()) {
        vFound->FText = aText;
        return;
    }
    int vFirst = 0;
    if (aFoundAt.isValid()) {
        const QList<ZRPagingStep> &vSteps = FSettings.zrLadderFor(aSection);
        const qint64 vWaiting = aOpened.secsTo(aFoundAt);
        while (vFirst + 1 < vSteps.size() && vSteps.at(vFirst + 1).FSeconds <= vWaiting)
            ++vFirst;
    }
    FCalls.insert(aCallId, {aOpened, aSection, aText, qMax(vFirst, aNextStep)});
}

void ZRPagingLadder::zrEnd(qint64 aCallId)
{
    FCalls.remove(aCallId);
}

QString ZRPagingLadder::zrPageText(const QString &aText, qint64 aWaitingSeconds)
{
    const qint64 vSeconds = qMax<qint64>(0, aWaitingSeconds);
    return QStringLiteral("%1 %2:%3")
        .arg(aText.simplified())
        .arg(vSeconds / 60)
        .arg(vSeconds % 60, 2, 10, QLatin1Char('0'));
}

QList<ZRPage> ZRPagingLadder::zrDue(const QDateTime &aNow)
{
    QList<std::pair<QDateTime, ZRPage>> vDue;
    for (auto vCall = FCalls.begin(); vCall != FCalls.end(); ++vCall) {
        const QList<ZRPagingStep> &vSteps = FSettings.zrLadderFor(vCall->FSection);
        const qint64 vWaiting = vCall->FOpened.secsTo(aNow);
        while (vCall->FNextStep < vSteps.size() && vSteps.at(vCall->FNextStep).FSeconds <= vWaiting) {
            const int vStep = vCall->FNextStep++;
            const QDateTime vReached = vCall->FOpened.addSecs(vSteps.at(vStep).FSeconds);
            vDue.append({vReached,
                         {vCall.key(), vStep, vSteps.at(vStep).FAddress, zrPageText(vCall->FText, vWaiting),
                          qMin(vStep + 1, 9), vReached}});
        }
    }
    std::stable_sort(vDue.begin(), vDue.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : a.second.FCallId < b.second.FCallId;
    });
    QList<ZRPage> vPages;
    for (const auto &vItem : vDue)
        vPages.append(vItem.second);
    return vPages;
}
