#pragma once
// Internal to the data layer: the Firebird interfaces and the status handling.
#include <firebird/Interface.h>

#include "platform/db/Error.h"

namespace db::fb
{

Firebird::IMaster* master();
Firebird::IUtil* util();

// A status wrapper that turns every Firebird error into db::Error.
class Status
{
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &wrapper_; }
    // Throws db::Error when the last call failed.
    void check();
    bool failed() const;
    Error error() const;

private:
    Firebird::IStatus* status_;
    Firebird::CheckStatusWrapper wrapper_;
};

// Runs `call` with a fresh status and throws db::Error on failure.
template <typename F> auto call(F&& f)
{
    Status st;
    if constexpr (std::is_void_v<decltype(f(&st))>) {
        f(&st);
        st.check();
    } else {
        auto r = f(&st);
        st.check();
        return r;
    }
}

// Releases a reference-counted Firebird interface.
template <typename T> struct Releaser {
    void operator()(T* p) const
    {
        if (!p)
            return;
        if constexpr (requires { p->release(); })
            p->release();
        else
            p->dispose();
    }
};
template <typename T> using Ref = std::unique_ptr<T, Releaser<T>>;

} // namespace db::fb
