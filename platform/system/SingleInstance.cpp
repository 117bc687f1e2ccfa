#include "platform/system/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace sys
{
namespace
{

const QByteArray kActivate = QByteArrayLiteral("activer\n");
constexpr int kWaitMs = 2000;

QString systemUser()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERDOMAIN") + QLatin1Char('\\')
        + qEnvironmentVariable("USERNAME");
#endif
}

// The socket file of a name: the name itself when it is a path, else in the temporary
// folder.
QString socketPath(const QString& name)
{
    return QDir::isAbsolutePath(name) ? name : QDir(QDir::tempPath()).filePath(name);
}

// The address of a socket file; false when the path is too long for one.
bool address(const QString& path, sockaddr_un& out)
{
    const QByteArray native = QFile::encodeName(path);
    out = {};
    out.sun_family = AF_UNIX;
    if (size_t(native.size()) >= sizeof(out.sun_path))
        return false;
    std::memcpy(out.sun_path, native.constData(), size_t(native.size()));
    return true;
}

int streamSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

// Writes the whole request; false when the other side went away.
bool writeAll(int fd, const QByteArray& data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n
            = ::send(fd, data.constData() + done, size_t(data.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// An exclusive advisory lock on a file, waited for at most kWaitMs, released on destruction
// (or by the system when the process ends). Without it (a lock file that cannot be opened,
// or a wait that runs out) the start goes on unguarded, as it would on a system without
// locks.
class LockGuard
{
public:
    explicit LockGuard(const QString& path)
        : fd_(::open(
            QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR))
    {
        if (fd_ < 0)
            return;
        for (int waited = 0; ::flock(fd_, LOCK_EX | LOCK_NB) != 0; waited += kPollMs) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= kWaitMs)
                return;
            ::usleep(kPollMs * 1000);
        }
    }
    ~LockGuard()
    {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    static constexpr int kPollMs = 10;
    int fd_;
};

} // namespace

// The first run's side: a Unix-domain socket that only its user can reach, watched from the
// event loop; each later start that connects sends one request line.
class SingleInstance::Listener
{
public:
    explicit Listener(SingleInstance& owner)
        : owner_(owner)
    {
    }

    ~Listener()
    {
        for (QSocketNotifier* client : clients_)
            finish(client);
        notifier_.reset();
        if (fd_ >= 0) {
            ::close(fd_);
            ::unlink(QFile::encodeName(path_).constData());
        }
    }

    bool listen(const QString& path)
    {
        sockaddr_un a;
        if (!address(path, a))
            return false;
        const int fd = streamSocket();
        if (fd < 0)
            return false;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0
            || ::chmod(a.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 8) != 0) {
            ::close(fd);
            return false;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        fd_ = fd;
        path_ = path;
        notifier_ = std::make_unique<QSocketNotifier>(qintptr(fd_), QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { accept(); });
        return true;
    }

private:
    void accept()
    {
        for (;;) {
            const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (client < 0) {
                if (errno == EINTR)
                    continue;
                return; // nobody more waiting
            }
#ifdef SO_PEERCRED
            ucred peer {};
            socklen_t size = sizeof(peer);
            if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0
                || peer.uid != ::getuid()) {
                ::close(client);
                continue;
            }
#endif
            auto* notifier = new QSocketNotifier(qintptr(client), QSocketNotifier::Read);
            clients_.push_back(notifier);
            QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                [this, notifier] { read(notifier); });
        }
    }

    void read(QSocketNotifier* client)
    {
        const int fd = int(client->socket());
        QByteArray& buffer = buffers_[fd];
        char chunk[256];
        for (;;) {
            const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n > 0) {
                buffer.append(chunk, n);
                if (buffer.size() <= kActivate.size() && !buffer.contains('\n'))
                    continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                return; // the rest of the line comes later
            }
            break;
        }
        // A whole line, the end of the connection or more than a request: this client is done.
        const QByteArray request = buffer.left(buffer.indexOf('\n') + 1);
        clients_.removeOne(client);
        finish(client);
        if (request == kActivate && owner_.handler_)
            owner_.handler_();
    }

    void finish(QSocketNotifier* client)
    {
        const int fd = int(client->socket());
        buffers_.remove(fd);
        client->setEnabled(false);
        client->deleteLater();
        ::close(fd);
    }

    SingleInstance& owner_;
    int fd_ = -1;
    QString path_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QList<QSocketNotifier*> clients_;
    QHash<int, QByteArray> buffers_;
};

SingleInstance::SingleInstance(const QString& key)
    : name_(serverName(key))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName(const QString& key)
{
    const QByteArray hash = QCryptographicHash::hash(
        (systemUser() + QLatin1Char('\n') + key).toUtf8(), QCryptographicHash::Sha256);
    const QString name = QStringLiteral("torvel-") + QString::fromLatin1(hash.toHex().left(32));
#ifdef Q_OS_UNIX
    // In the user's own runtime folder (not the shared temporary folder), where no other
    // user can put a socket of that name first.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(name);
#endif
    return name;
}

void SingleInstance::setActivationHandler(std::function<void()> handler)
{
    handler_ = std::move(handler);
}

bool SingleInstance::start()
{
    if (listener_)
        return true;
    const QString path = socketPath(name_);
    // Held from the look-up to the listening; released when this function returns. The
    // system drops the lock of a run that dies, so none is ever left behind.
    const LockGuard lock(path + QStringLiteral(".lock"));

    sockaddr_un a;
    if (address(path, a)) {
        const int other = streamSocket();
        if (other >= 0) {
            int connected;
            do
                connected = ::connect(other, reinterpret_cast<sockaddr*>(&a), sizeof(a));
            while (connected != 0 && errno == EINTR);
            if (connected == 0) {
                writeAll(other, kActivate);
                ::close(other);
                return false;
            }
            ::close(other);
        }
    }
    // Nobody answers: whatever socket is left under that name belongs to a run that ended
    // without removing it.
    ::unlink(QFile::encodeName(path).constData());
    listener_ = std::make_unique<Listener>(*this);
    listener_->listen(path);
    return true;
}

} // namespace sys
