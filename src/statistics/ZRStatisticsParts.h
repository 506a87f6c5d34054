#pragma once

#include "common/ZRException.h"
#include "statistics/ZRStatisticsSelection.h"
#include "store/ZRConnection.h"
#include "store/ZRConnectionParams.h"

#include <QFuture>
#include <QList>
#include <QtConcurrent>

#include <utility>

namespace ZRStatisticsParts {

// aRead over aSelection cut into aParts runs of days, each run on an attachment of its own at
// the same time: the server's pass over a long period is what opening it waits for. Answers the
// parts' results in the order of their days; the first failure is raised once every part ended.
template <typename TRead>
auto zrRead(const ZRConnectionParams &aParams, const ZRStatisticsSelection &aSelection, int aParts, TRead aRead)
{
    using TResult = decltype(aRead(std::declval<ZRConnection &>(), aSelection));
    QList<QFuture<std::pair<TResult, QString>>> vReads;
    for (const ZRStatisticsSelection &vPart : aSelection.zrParts(aParts)) {
        vReads << QtConcurrent::run([aParams, vPart, aRead] {
            std::pair<TResult, QString> vRead;
            try {
                ZRConnection vConnection;
                vConnection.zrAttach(aParams);
                vRead.first = aRead(vConnection, vPart);
            } catch (const ZRError &vError) {
                vRead.second = vError.message();
            }
            return vRead;
        });
    }
    QList<TResult> vResults;
    QString vError;
    for (QFuture<std::pair<TResult, QString>> &vRead : vReads) {
        std::pair<TResult, QString> vPart = vRead.result();
        if (vError.isEmpty())
            vError = vPart.second;
        vResults.append(std::move(vPart.first));
    }
    if (!vError.isEmpty())
        throw ZRError(vError);
    return vResults;
}

} // namespace ZRStatisticsParts
