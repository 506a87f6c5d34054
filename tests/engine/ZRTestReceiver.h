#pragma once

#include "ZRSimThread.h"
#include "tst_engine_calls_fixture.h"

#include "engine/receiver/ZRReceiverLink.h"

// A simulated receiver on a pseudo-terminal and the receiver link on its line, handing the
// presses to the fixture's engine. The test opens the port once it has set up the rest.
struct ZRTestReceiver
{
    explicit ZRTestReceiver(ZRCallFixture &aFixture)
    {
        Link.zrSetAnswerWaitMSecs(2000);
        Link.zrSetBellSink(&aFixture.FEngine->zrLifeCycle());
    }

    ZRSimThread Sim;
    const QString Path = Sim.zrPath();
    ZRReceiverLink Link{{[] { return QStringLiteral("1"); }, [] { return 0; }, [this] { return Path; }}};
};
