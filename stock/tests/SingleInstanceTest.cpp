// One run per title: a later start with the same title brings the first run's window to
// the front and ends; another title runs side by side; a socket left by a crash is taken
// over.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QUuid>
#include <QWidget>

#include <cstring>
#include <functional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/system/SingleInstance.h"
#include "stock/Lancement.h"
#include "stockcore/base/Globale.h"

namespace
{

QString uniqueTitle(const QString& domain, const QString& login)
{
    // Test programs may run side by side: each test has titles of its own.
    return QStringLiteral("TORVEL %1 %2-%3 10")
        .arg(domain, login, QUuid::createUuid().toString(QUuid::Id128).left(8));
}

bool waitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(5000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return condition();
}

TEST(SingleInstance, ASecondStartForTheSameKeyAsksTheFirstToComeForwardAndEnds)
{
    const QString key = uniqueTitle(QStringLiteral("GAL"), QStringLiteral("DUPONT"));
    sys::SingleInstance first(key);
    int activations = 0;
    first.setActivationHandler([&] { ++activations; });
    ASSERT_TRUE(first.start());

    sys::SingleInstance second(key);
    EXPECT_FALSE(second.start());
    EXPECT_TRUE(waitFor([&] { return activations == 1; }));

    // Another domain, or another establishment, runs side by side.
    sys::SingleInstance otherDomain(uniqueTitle(QStringLiteral("GSA"), QStringLiteral("DUPONT")));
    EXPECT_TRUE(otherDomain.start());
    QCoreApplication::processEvents();
    EXPECT_EQ(activations, 1);
}

TEST(SingleInstance, TheNameDependsOnTheKeyAndNothingElse)
{
    const QString key = QStringLiteral("TORVEL GAL DUPONT 10");
    EXPECT_EQ(sys::SingleInstance::serverName(key), sys::SingleInstance::serverName(key));
    EXPECT_NE(sys::SingleInstance::serverName(key),
        sys::SingleInstance::serverName(QStringLiteral("TORVEL GAL DUPONT 11")));
    // The key never reaches the file system as it is.
    EXPECT_FALSE(
        sys::SingleInstance::serverName(QStringLiteral("../../x")).contains(QStringLiteral("..")));
}

TEST(SingleInstance, ASocketLeftByACrashedRunIsTakenOver)
{
    const QString key = uniqueTitle(QStringLiteral("GAL"), QStringLiteral("CRASH"));
    const QString name = sys::SingleInstance::serverName(key);
    const QString path = QDir::isAbsolutePath(name) ? name : QDir(QDir::tempPath()).filePath(name);
    // A socket file that nobody listens on any more, as a killed run leaves it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    ASSERT_LT(size_t(native.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));

    sys::SingleInstance run(key);
    int activations = 0;
    run.setActivationHandler([&] { ++activations; });
    EXPECT_TRUE(run.start());
    // It listens in the crashed run's place.
    sys::SingleInstance later(key);
    EXPECT_FALSE(later.start());
    EXPECT_TRUE(waitFor([&] { return activations == 1; }));
}

TEST(SingleInstance, TheTitleOfTheRunNamesDomainLoginAndEstablishment)
{
    using namespace globale;
    const QString login
        = QStringLiteral("JDUPONT-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    gTitreApplication = QStringLiteral("TORVEL");
    gCodeDomaine = QStringLiteral("GAL");
    gLogin = login;
    gEtabId = 10;
    QWidget window;
    window.setWindowState(Qt::WindowMinimized);
    window.show();
    stock::setFenetreInstance(&window);

    ASSERT_TRUE(stock::ActiveInstancePrecedente());
    EXPECT_EQ(gTitreApplication, QStringLiteral("TORVEL GAL ") + login + QStringLiteral(" 10"));

    // A second start of the same user, establishment and domain: the window comes back.
    sys::SingleInstance second(gTitreApplication);
    EXPECT_FALSE(second.start());
    EXPECT_TRUE(waitFor([&] { return !(window.windowState() & Qt::WindowMinimized); }));

    // The same user in another domain or another establishment runs side by side.
    sys::SingleInstance otherDomain(QStringLiteral("TORVEL GSA ") + login + QStringLiteral(" 10"));
    EXPECT_TRUE(otherDomain.start());
    sys::SingleInstance otherEstablishment(
        QStringLiteral("TORVEL GAL ") + login + QStringLiteral(" 11"));
    EXPECT_TRUE(otherEstablishment.start());
    stock::finInstance();
}

} // namespace
