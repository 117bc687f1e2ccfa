#include "platform/system/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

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

} // namespace

// The first run's side: accepts the later starts and reads their request.
class SingleInstance::Listener
{
public:
    explicit Listener(SingleInstance& owner)
        : owner_(owner)
    {
        server_.setSocketOptions(QLocalServer::UserAccessOption);
        QObject::connect(&server_, &QLocalServer::newConnection, [this] { accept(); });
    }

    bool listen(const QString& name) { return server_.listen(name); }

private:
    void accept()
    {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(
                socket, &QLocalSocket::readyRead, socket, [this, socket] { read(socket); });
            read(socket);
        }
    }

    void read(QLocalSocket* socket)
    {
        if (!socket->canReadLine())
            return;
        const QByteArray request = socket->readLine();
        if (request == kActivate && owner_.handler_)
            owner_.handler_();
    }

    SingleInstance& owner_;
    QLocalServer server_;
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
    // Held from the look-up to the listening; released when this function returns. A lock
    // left by a run that died is taken over by QLockFile (its process is gone).
    const QString lockName = name_ + QStringLiteral(".lock");
    QLockFile lock(
        QDir::isAbsolutePath(lockName) ? lockName : QDir(QDir::tempPath()).filePath(lockName));
    lock.tryLock(kWaitMs);

    QLocalSocket other;
    other.connectToServer(name_);
    if (other.waitForConnected(kWaitMs)) {
        other.write(kActivate);
        other.waitForBytesWritten(kWaitMs);
        other.disconnectFromServer();
        if (other.state() != QLocalSocket::UnconnectedState)
            other.waitForDisconnected(kWaitMs);
        return false;
    }
    // Nobody answers: whatever socket is left under that name belongs to a run that ended
    // without removing it.
    QLocalServer::removeServer(name_);
    listener_ = std::make_unique<Listener>(*this);
    listener_->listen(name_);
    return true;
}

} // namespace sys
