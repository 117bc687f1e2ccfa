#include "platform/db/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <mutex>
#include <set>

#include "platform/db/Fb.h"
#include "platform/db/Limbo.h"
#include "platform/db/Query.h"
#include "platform/db/ShortRead.h"
#include "platform/db/Transaction.h"
#include "platform/system/Settings.h"

namespace db
{
namespace
{

std::vector<unsigned char> dpb(const Credentials& login, const CreateOptions* create)
{
    fb::Status st;
    fb::Ref<Firebird::IXpbBuilder> b(
        fb::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0));
    st.check();
    b->insertString(&st, isc_dpb_user_name, login.user.toUtf8().constData());
    b->insertString(&st, isc_dpb_password, login.password.toUtf8().constData());
    if (!login.role.isEmpty())
        b->insertString(&st, isc_dpb_sql_role_name, login.role.toUtf8().constData());
    b->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    b->insertInt(&st, isc_dpb_sql_dialect, 1);
    if (create) {
        b->insertInt(&st, isc_dpb_page_size, create->pageSize);
        b->insertString(&st, isc_dpb_set_db_charset, "WIN1252");
        b->insertInt(&st, isc_dpb_force_write, create->forcedWrites ? 1 : 0);
    }
    st.check();
    const unsigned char* p = b->getBuffer(&st);
    const unsigned n = b->getBufferLength(&st);
    st.check();
    return std::vector<unsigned char>(p, p + n);
}

// The database files whose limbo this run has already looked at.
std::mutex limboCheckedMutex;
std::set<QString>& limboChecked()
{
    static std::set<QString> files;
    return files;
}

// True the first time in the run that `name` asks; it then counts as checked.
bool firstLimboCheck(const QString& name)
{
    std::lock_guard lock(limboCheckedMutex);
    return limboChecked().insert(name).second;
}

} // namespace

Credentials Credentials::suite()
{
    return { sys::Settings::value(sys::keys::Database, sys::keys::DatabaseUser).toString(),
        sys::Settings::value(sys::keys::Database, sys::keys::DatabasePassword).toString() };
}

QString checkedIdentifier(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,30}$"));
    if (!plain.match(name).hasMatch())
        fail(Error::BadValue, QStringLiteral("Nom invalide : %1").arg(name));
    return name.toUpper();
}

Database::Database(const QString& componentName)
    : componentName_(componentName)
{
}

Database::~Database()
{
    try {
        detach();
    } catch (...) {
        // Detaching a broken connection: the engine drops it anyway.
    }
    default_.reset();
}

void Database::attach()
{
    attach(name_, Credentials::suite());
}

void Database::attach(const Credentials& login)
{
    attach(name_, login);
}

void Database::attach(const QString& name, const Credentials& login)
{
    if (attachment_)
        detach();
    name_ = name;
    const std::vector<unsigned char> params = dpb(login, nullptr);
    const QByteArray file = name.toUtf8();
    attachment_ = fb::call([&](auto* s) {
        return fb::master()->getDispatcher()->attachDatabase(
            s, file.constData(), unsigned(params.size()), params.data());
    });
    login_ = login;
    // Resolving limbo attaches the other participants: they are not resolved again. A file
    // is looked at on its first attach of the run only; a limbo met later is recovered by
    // the save that meets it (recoverLimbo).
    static thread_local bool resolving = false;
    if (resolving || !firstLimboCheck(name))
        return;
    try {
        if (limboCheckHook())
            limboCheckHook()(name);
        if (!limboTransactions().empty()) {
            resolving = true;
            resolveLimbo(*this);
            resolving = false;
        }
    } catch (...) {
        resolving = false;
        checkLimboAgain(name);
        throw;
    }
}

void checkLimboAgain(const QString& name)
{
    std::lock_guard lock(limboCheckedMutex);
    limboChecked().erase(name);
}

void checkLimboAgainEverywhere()
{
    std::lock_guard lock(limboCheckedMutex);
    limboChecked().clear();
}

std::function<void(const QString&)>& limboCheckHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

void Database::create(const QString& name, const Credentials& login, const CreateOptions& options)
{
    const std::vector<unsigned char> params = dpb(login, &options);
    const QByteArray file = name.toUtf8();
    Firebird::IAttachment* att = fb::call([&](auto* s) {
        return fb::master()->getDispatcher()->createDatabase(
            s, file.constData(), unsigned(params.size()), params.data());
    });
    fb::call([&](auto* s) { att->detach(s); });
    // The embedded engine leaves the file it made open to the group: a database is its
    // owner's only (a server's files belong to the server's account).
    const QFileInfo local(name);
    if (local.isAbsolute() && local.exists())
        QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void Database::detach()
{
    if (attachment_)
        release(false);
}

void Database::drop()
{
    if (!attachment_)
        fail(Error::NotConnected, QStringLiteral("Base de données non connectée : %1").arg(name_));
    release(true);
}

void Database::release(bool dropIt)
{
    // Transactions roll back and statements go before the attachment does.
    for (Transaction* t : std::vector<Transaction*>(transactions_))
        t->databaseClosing();
    // A user may free others while it closes (a dataset frees its statement): each is
    // checked before it is told.
    for (AttachmentUser* u : std::vector<AttachmentUser*>(users_))
        if (std::find(users_.begin(), users_.end(), u) != users_.end())
            u->attachmentClosing();
    Firebird::IAttachment* att = attachment_;
    attachment_ = nullptr;
    fb::Status st;
    if (dropIt)
        att->dropDatabase(&st);
    else
        att->detach(&st);
    if (st.failed()) {
        att->release();
        throw st.error();
    }
}

Transaction& Database::defaultTransaction()
{
    if (!default_)
        default_ = std::make_unique<Transaction>(
            *this, TransactionOptions {}, componentName_ + QStringLiteral(".DefaultTransaction"));
    return *default_;
}

qint64 Database::generatorValue(const QString& generator)
{
    return firstValue(*this,
        QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(checkedIdentifier(generator)),
        {}, TransactionOptions::freshReadNoWait())
        .toInt64();
}

void Database::setGenerator(const QString& generator, qint64 value)
{
    // Generators live outside transactions: this takes effect at once and for good.
    Transaction t(*this);
    Query q(
        t, QStringLiteral("SET GENERATOR %1 TO %2").arg(checkedIdentifier(generator)).arg(value));
    q.execute();
    t.commit();
}

std::vector<qint64> Database::limboTransactions()
{
    if (!attachment_)
        fail(Error::NotConnected, QStringLiteral("Base de données non connectée : %1").arg(name_));
    std::vector<qint64> ids;
    unsigned char item = isc_info_limbo;
    std::vector<unsigned char> buffer(32768);
    fb::call([&](auto* s) {
        attachment_->getInfo(s, 1, &item, unsigned(buffer.size()), buffer.data());
    });
    for (size_t p = 0; p + 3 <= buffer.size() && buffer[p] == isc_info_limbo;) {
        const int len = buffer[p + 1] | (buffer[p + 2] << 8);
        qint64 id = 0;
        for (int i = 0; i < len; ++i)
            id |= qint64(buffer[p + 3 + i]) << (8 * i);
        ids.push_back(id);
        p += 3 + len;
    }
    return ids;
}

void Database::addUser(AttachmentUser* u)
{
    if (std::find(users_.begin(), users_.end(), u) == users_.end())
        users_.push_back(u);
}

void Database::removeUser(AttachmentUser* u)
{
    users_.erase(std::remove(users_.begin(), users_.end(), u), users_.end());
}

void Database::addTransaction(Transaction* t)
{
    transactions_.push_back(t);
}

void Database::removeTransaction(Transaction* t)
{
    transactions_.erase(
        std::remove(transactions_.begin(), transactions_.end(), t), transactions_.end());
}

} // namespace db
