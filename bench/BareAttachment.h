#pragma once
// An attachment through Firebird's own interfaces, with the suite's login and UTF8 texts: the
// side of a pair that the benchmarks measure the data layer and the engine against.
#include <QString>

#include <firebird/Interface.h>

#include "platform/db/Database.h"
#include "platform/db/Environment.h"

namespace bench
{

class BareAttachment
{
public:
    explicit BareAttachment(const QString& name)
    {
        db::prepareEnvironment();
        using namespace Firebird;
        IMaster* master = fb_get_master_interface();
        ThrowStatusWrapper st(master->getStatus());
        dpb_ = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        const db::Credentials login = db::Credentials::suite();
        dpb_->insertString(&st, isc_dpb_user_name, login.user.toUtf8().constData());
        dpb_->insertString(&st, isc_dpb_password, login.password.toUtf8().constData());
        dpb_->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        att_ = master->getDispatcher()->attachDatabase(
            &st, name.toUtf8().constData(), dpb_->getBufferLength(&st), dpb_->getBuffer(&st));
    }
    ~BareAttachment()
    {
        Firebird::ThrowStatusWrapper st(Firebird::fb_get_master_interface()->getStatus());
        att_->detach(&st);
        dpb_->dispose();
    }
    BareAttachment(const BareAttachment&) = delete;
    BareAttachment& operator=(const BareAttachment&) = delete;

    Firebird::IAttachment* get() const { return att_; }

private:
    Firebird::IXpbBuilder* dpb_ = nullptr;
    Firebird::IAttachment* att_ = nullptr;
};

} // namespace bench
