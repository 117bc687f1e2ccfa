#pragma once
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace Firebird
{
class IAttachment;
}

namespace db
{

class Transaction;

// Something that holds engine resources of an attachment (a prepared statement) and
// must free them before the attachment goes.
class AttachmentUser
{
public:
    virtual void attachmentClosing() = 0;

protected:
    ~AttachmentUser() = default;
};

struct Credentials {
    QString user;
    QString password;
    // The SQL role taken at the attach ("RDB$ADMIN" to manage the server's users); none
    // when empty.
    QString role = {};
    // The login TORVEL and its password, from the settings.
    static Credentials suite();
};

struct CreateOptions {
    int pageSize = 8192;
    bool forcedWrites = true; // off only for test templates
};

// One connection to one database. A name without a host is opened by the embedded
// engine; "host:path" goes through a Firebird server. Always SQL dialect 1, connection
// character set UTF8 (the databases store WIN1252; the engine transliterates).
class Database
{
public:
    explicit Database(const QString& componentName = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString componentName() const { return componentName_; }
    void setName(const QString& name) { name_ = name; }
    QString name() const { return name_; }

    // Attaches with the suite's login, or the one given. The first attach of a file in the
    // run resolves transactions that a crash left in limbo (see Limbo.h) before returning;
    // later attaches of the same file do not ask again.
    void attach();
    void attach(const Credentials& login);
    void attach(const QString& name, const Credentials& login);
    // Rolls back the active transactions, frees the statements, then detaches.
    void detach();
    bool connected() const { return attachment_ != nullptr; }

    // Creates a dialect-1 WIN1252 database owned by the login and leaves it detached.
    static void create(
        const QString& name, const Credentials& login, const CreateOptions& options = {});
    // Drops the attached database.
    void drop();

    // The connection's default transaction (read committed, wait, lock timeout).
    Transaction& defaultTransaction();

    // Generators. The name must be a plain identifier.
    qint64 generatorValue(const QString& generator);
    void setGenerator(const QString& generator, qint64 value);

    // Ids of the transactions in limbo in this database.
    std::vector<qint64> limboTransactions();

    Firebird::IAttachment* handle() const { return attachment_; }
    Credentials login() const { return login_; }

    // Registration by the layer's own objects.
    void addUser(AttachmentUser* u);
    void removeUser(AttachmentUser* u);
    void addTransaction(Transaction* t);
    void removeTransaction(Transaction* t);

private:
    void release(bool drop);

    QString componentName_;
    QString name_;
    Credentials login_;
    Firebird::IAttachment* attachment_ = nullptr;
    std::unique_ptr<Transaction> default_;
    std::vector<AttachmentUser*> users_;
    std::vector<Transaction*> transactions_;
};

// Refuses anything but a plain SQL identifier (letters, digits, "_", "$").
QString checkedIdentifier(const QString& name);

// The next attach of the file `name` (as attached) resolves its limbo again: a save
// that left a part in limbo asks for it.
void checkLimboAgain(const QString& name);
// Every file's next attach resolves its limbo again, as in a new run: tests whose
// other process died between the two commits of a save use it.
void checkLimboAgainEverywhere();

// Runs when an attach asks the engine about limbo, with the file's name: tests count
// the questions through it. Empty (inert) otherwise.
std::function<void(const QString&)>& limboCheckHook();

} // namespace db
