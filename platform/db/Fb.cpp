#include "platform/db/Fb.h"

#include <ibase.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/db/Environment.h"

namespace db::fb
{

Firebird::IMaster* master()
{
    static Firebird::IMaster* m = [] {
        prepareEnvironment();
        return Firebird::fb_get_master_interface();
    }();
    return m;
}

Firebird::IUtil* util()
{
    return master()->getUtilInterface();
}

namespace
{

// Each call to the engine takes a status, which the master makes on the heap: a thread keeps
// the ones its calls ended with for its next calls. Plain thread-local data, readable until
// the thread ends (a status ended after the thread's cleanup, by a static object, is freed).
constexpr int SpareCount = 8;
thread_local Firebird::IStatus* spare[SpareCount];
thread_local int spareHeld = 0;
thread_local bool spareClosed = false;

struct SpareCleanup {
    bool armed = false;
    ~SpareCleanup()
    {
        while (spareHeld > 0)
            spare[--spareHeld]->dispose();
        spareClosed = true;
    }
};
thread_local SpareCleanup spareCleanup;

Firebird::IStatus* takeStatus()
{
    if (spareHeld == 0)
        return master()->getStatus();
    Firebird::IStatus* s = spare[--spareHeld];
    s->init();
    return s;
}

void giveStatus(Firebird::IStatus* s)
{
    if (spareClosed || spareHeld == SpareCount) {
        s->dispose();
        return;
    }
    spareCleanup.armed = true; // made with the thread's first spare, so that it frees them
    spare[spareHeld++] = s;
}

} // namespace

Status::Status()
    : status_(takeStatus())
    , wrapper_(status_)
{
}

Status::~Status()
{
    giveStatus(status_);
}

bool Status::failed() const
{
    return (wrapper_.getState() & Firebird::IStatus::STATE_ERRORS) != 0;
}

namespace
{

// A server sends the operating system's error as its text: the number back from the text
// (the server's C-locale text, or this machine's own).
int systemErrorNamed(const char* text)
{
    static const std::pair<int, const char*> known[]
        = { { ENOENT, "No such file or directory" }, { EACCES, "Permission denied" },
              { EPERM, "Operation not permitted" }, { EROFS, "Read-only file system" } };
    for (const auto& [code, english] : known)
        if (std::strcmp(text, english) == 0 || std::strcmp(text, std::strerror(code)) == 0)
            return code;
    return 0;
}

} // namespace

Error Status::error() const
{
    auto* self = const_cast<Status*>(this);
    const intptr_t* vector = self->wrapper_.getErrors();
    std::vector<long> codes;
    int osError = 0;
    for (const intptr_t* p = vector; *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        if (kind == isc_arg_gds)
            codes.push_back(static_cast<long>(*p));
        if (kind == isc_arg_unix && osError == 0)
            osError = static_cast<int>(*p);
        if (kind == isc_arg_interpreted && osError == 0)
            osError = systemErrorNamed(reinterpret_cast<const char*>(*p));
        if (kind == isc_arg_cstring)
            p += 2;
        else
            ++p;
    }
    char text[2048];
    util()->formatStatus(text, sizeof text, &self->wrapper_);
    const int sqlcode = static_cast<int>(isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(vector)));
    return Error(std::move(codes), sqlcode, QString::fromUtf8(text).trimmed(), osError);
}

void Status::check()
{
    if (failed()) {
        Error e = error();
        wrapper_.init();
        throw e;
    }
}

} // namespace db::fb
