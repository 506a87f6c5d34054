#pragma once

#include "store/ZRDataModule.h"
#include "tst_engine_calls_fixture.h"
#include "views/Tf_BaseCall.h"

#include <memory>

// Opens a monitoring view of type T on the fixture's station as the engine's view in use, at
// 1600x900, and keeps it in aView.
template <class T> T &zrOpenTestView(std::unique_ptr<T> &aView, ZRCallFixture &aCalls, ZRSettings &aSettings)
{
    aView = std::make_unique<T>(ZRCallViewParts{aCalls.FConnection, aSettings, *aCalls.FEngine});
    aCalls.FEngine->zrSetView(aView.get());
    aView->resize(1600, 900);
    aView->show();
    return *aView;
}

// This station's own commits reach the view in aView as the data module hands them over: only
// the calls they changed.
template <class T> void zrFollowOwnCommits(std::unique_ptr<T> &aView, ZRCallFixture &aCalls)
{
    aCalls.FConnection.zrSetCommittedEvents([&aView](const QStringList &, const QJsonArray &aChanges) {
        const QList<qint64> vCalls = ZRDataModule::zrChangedCalls(aChanges);
        if (aView && !vCalls.isEmpty())
            aView->zrOnOwnCallsChanged(vCalls);
    });
}
