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

// Owns one interface of the client library and lets it go when it goes: ZRFbRef releases a
// reference-counted interface (attachment, transaction, statement, cursor, blob, metadata,
// events, service), ZRFbDisposable disposes a builder or status. A closing call that frees the
// interface itself on success (detach, commit, rollback, free, close, cancel) goes through
// zrClose, after which only a failed close leaves something to release.
template <typename TInterface, typename TPolicy> class ZRFbOwner
{
public:
    ZRFbOwner() = default;
    explicit ZRFbOwner(TInterface *aInterface)
        : FInterface(aInterface)
    {
    }
    ~ZRFbOwner() { reset(); }
    ZRFbOwner(ZRFbOwner &&aOther) noexcept
        : FInterface(aOther.take())
    {
    }
    ZRFbOwner &operator=(ZRFbOwner &&aOther) noexcept
    {
        if (this != &aOther)
            reset(aOther.take());
        return *this;
    }
    ZRFbOwner(const ZRFbOwner &) = delete;
    ZRFbOwner &operator=(const ZRFbOwner &) = delete;

    TInterface *get() const { return FInterface; }
    TInterface *operator->() const { return FInterface; }
    explicit operator bool() const { return FInterface != nullptr; }

    void reset(TInterface *aInterface = nullptr)
    {
        if (FInterface)
            TPolicy::zrFree(FInterface);
        FInterface = aInterface;
    }
    // Hands the interface over without letting it go.
    TInterface *take()
    {
        TInterface *vInterface = FInterface;
        FInterface = nullptr;
        return vInterface;
    }
    // aClose(interface) frees it on success; when it throws, the interface is still let go here.
    template <typename TClose> void zrClose(TClose &&aClose)
    {
        if (!FInterface)
            return;
        aClose(FInterface);
        FInterface = nullptr;
    }

private:
    TInterface *FInterface = nullptr;
};

struct ZRReleasePolicy
{
    template <typename T> static void zrFree(T *aInterface) { aInterface->release(); }
};
struct ZRDisposePolicy
{
    template <typename T> static void zrFree(T *aInterface) { aInterface->dispose(); }
};

template <typename TInterface> using ZRFbRef = ZRFbOwner<TInterface, ZRReleasePolicy>;
template <typename TInterface> using ZRFbDisposable = ZRFbOwner<TInterface, ZRDisposePolicy>;

} // namespace ZRFirebird
