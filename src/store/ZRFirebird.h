#pragma once

#include "store/ZRDatabaseError.h"

#include <firebird/Interface.h>

#include <QString>

#include <utility>

// The client library's entry points and how its status vectors become the station's errors.
namespace ZRFirebird {

Firebird::IMaster *zrMaster();
Firebird::IUtil *zrUtil();
Firebird::IProvider *zrProvider();

// The server's own text of a failed call.
QString zrStatusText(const Firebird::IStatus *aStatus);

// Runs aCall with a throwing status; a failure leaves as ZRDatabaseError with the server's text.
template <typename TCall> auto zrCall(TCall &&aCall)
{
    Firebird::ThrowStatusWrapper vStatus(zrMaster()->getStatus());
    struct Dispose
    {
        Firebird::ThrowStatusWrapper &Status;
        ~Dispose() { Status.dispose(); }
    } vDispose{vStatus};
    try {
        return aCall(&vStatus);
    } catch (const Firebird::FbException &vError) {
        throw ZRDatabaseError(zrStatusText(vError.getStatus()), vError.getStatus()->getErrors()[1]);
    }
}

// Releases an interface that holds a reference; the handle-closing call (detach, commit, free)
// is the owner's job before release.
template <typename TInterface> void zrRelease(TInterface *&aInterface)
{
    if (aInterface) {
        aInterface->release();
        aInterface = nullptr;
    }
}

} // namespace ZRFirebird
