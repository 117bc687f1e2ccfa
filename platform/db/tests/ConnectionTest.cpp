/*
 * Checks how failed and broken connections are classed by Error and which French reason each one
 * gives. Most tests provoke the failure on copies of a test database: attachFailure() prepares a
 * name, attaches to it and hands back the error for the test to inspect. One test cuts a
 * connection in the middle of a save, and the last builds errors directly from engine codes, with
 * no database at all.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <ibase.h>

#include <functional>

#include "platform/db/Environment.h"
#include "platform/db/Error.h"
#include "platform/db/Save.h"
#include "platform/db/tests/DbTestSupport.h"
#include "platform/system/Settings.h"

using namespace db;

namespace
{

// The tests compare these texts whole, so a change to the wording of a reason has to be made here
// as well.
const QString Missing = QStringLiteral("Le fichier de la base de données est introuvable.");
const QString NotADatabase = QStringLiteral("Le fichier n'est pas une base de données.");
const QString Refused = QStringLiteral("Accès refusé au fichier de la base de données.");
const QString Unreachable = QStringLiteral("Le serveur de bases de données est injoignable.");
const QString WrongPassword = QStringLiteral("Nom d'utilisateur ou mot de passe refusé.");
const QString Lost = QStringLiteral("La connexion au serveur de bases de données a été perdue.");
const QString ShutDown = QStringLiteral("La base de données est arrêtée : elle n'accepte aucune "
                                        "connexion tant qu'elle n'a pas été remise en service.");

// The error of an attach to the name that `prepare` gives.
Error attachFailure(const std::function<QString(testing_db::TestDatabases&)>& prepare,
    const Credentials& login = Credentials::suite())
{
    // Stays alive until the attach has been tried, since the prepared name belongs to it.
    testing_db::TestDatabases dbs;
    const QString name = prepare(dbs);
    Database d;
    try {
        d.attach(name, login);
    } catch (const Error& e) {
        EXPECT_FALSE(d.connected());
        return e;
    }
    // The fatal assertions of GoogleTest work only in functions that return void, so an attach
    // that unexpectedly succeeds is recorded as a failure and a blank error lets the caller carry
    // on.
    ADD_FAILURE() << "attached " << name.toStdString();
    return Error(0, 0, {});
}

TEST(ConnectionFailure, TheEnginesRefusalsAreClassedAndToldInFrench)
{
    struct Case {
        const char* what;
        std::function<QString(testing_db::TestDatabases&)> prepare;
        // Kept apart from the reason because the two are independent: the read-only file has a
        // reason to tell, yet does not count as a connection failure.
        bool connection;
        QString reason;
    };
    const Case cases[] = {
        { "missing file", [](auto& dbs) { return dbs.nameOf(QStringLiteral("absente.fdb")); }, true,
            Missing },
        { "not a database",
            [](auto& dbs) {
                QFile f(dbs.pathOf(QStringLiteral("texte.fdb")));
                EXPECT_TRUE(f.open(QIODevice::WriteOnly));
                // The file exists and can be opened, so the refusal has to come from its content
                // and not from its absence.
                f.write(QByteArray(16384, 'x'));
                return dbs.nameOf(QStringLiteral("texte.fdb"));
            },
            true, NotADatabase },
        { "read-only file",
            [](auto& dbs) {
                const QString name = dbs.copy(QStringLiteral("platform"), QStringLiteral("ro.fdb"));
                // Write permission is withdrawn only after the copy is made; the file stays
                // readable.
                QFile::setPermissions(dbs.pathOf(QStringLiteral("ro.fdb")),
                    QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
                return name;
            },
            false, Refused },
        { "no server listening",
            [](auto& dbs) {
                // The database is really there, so only the server part of the name can make the
                // attach fail: it names port 1 of the local machine, where no server is expected.
                dbs.copy(QStringLiteral("platform"), QStringLiteral("b.fdb"));
                return QStringLiteral("127.0.0.1/1:") + dbs.pathOf(QStringLiteral("b.fdb"));
            },
            true, Unreachable },
    };
    for (const Case& c : cases) {
        // The checks below don't stop the loop, so the trace tells which case failed.
        SCOPED_TRACE(c.what);
        const Error e = attachFailure(c.prepare);
        EXPECT_EQ(e.isConnection(), c.connection) << e.text().toStdString();
        EXPECT_EQ(e.connectionReason(), c.reason) << e.text().toStdString();
    }
}

TEST(ConnectionFailure, ADatabaseShutDownByTheServersToolIsToldApartFromALostConnection)
{
    const Error e = attachFailure([](testing_db::TestDatabases& dbs) {
        const QString name = dbs.copy(QStringLiteral("platform"));
        // Comes before the environment is copied, so that whatever it sets in this process also
        // reaches gfix.
        prepareEnvironment();
        QProcess gfix;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Firebird's tools read the login from these two variables, which keeps the password off
        // the command line.
        env.insert(QStringLiteral("ISC_USER"), Credentials::suite().user);
        env.insert(QStringLiteral("ISC_PASSWORD"), Credentials::suite().password);
        gfix.setProcessEnvironment(env);
        // A full shutdown refuses every new attachment, and a force delay of 0 disconnects those
        // present without waiting.
        gfix.start(QDir(sys::Settings::value(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/"
                                                            "Firebird"),
                            QStringLiteral("BinPath"))
                            .toString())
                       .filePath(QStringLiteral("gfix")),
            { QStringLiteral("-shut"), QStringLiteral("full"), QStringLiteral("-force"),
                QStringLiteral("0"), name });
        // Waits without a time limit: the attach must not be tried before the shutdown is
        // complete, or it could succeed.
        EXPECT_TRUE(gfix.waitForFinished(-1));
        EXPECT_EQ(gfix.exitCode(), 0) << gfix.readAll().toStdString();
        return name;
    });
    EXPECT_TRUE(e.isShutDown()) << e.text().toStdString();
    EXPECT_FALSE(e.isConnectionLost());
    EXPECT_EQ(e.connectionReason(), ShutDown);
}

TEST(ConnectionFailure, AWrongPasswordIsToldAsSuch)
{
    if (!testing_db::TestDatabases::serverMode())
        GTEST_SKIP() << "the embedded engine checks no password";
    Credentials wrong = Credentials::suite();
    wrong.password += QStringLiteral("x");
    const Error e
        = attachFailure([](auto& dbs) { return dbs.copy(QStringLiteral("platform")); }, wrong);
    EXPECT_TRUE(e.isConnection());
    EXPECT_EQ(e.connectionReason(), WrongPassword);
}

TEST(ConnectionFailure, AConnectionShutDownWhileSavingIsALostConnection)
{
    testing_db::TestDatabases dbs;
    auto victim = attached(dbs.copy(QStringLiteral("platform")), QStringLiteral("Victim"));
    Save save(*victim);
    // The cut comes once the save is open, so the failure strikes work under way and not the
    // attach.
    testing_db::ConnectionCutter(victim->name()).cut();
    try {
        // Either the insert or the commit may be the first to notice the loss; both stand in the
        // try block, and the test accepts the error from one or the other.
        insertArticle(save.transaction(), QStringLiteral("Perdu"));
        save.commit();
        FAIL() << "the save went through a shut-down connection";
    } catch (const Error& e) {
        EXPECT_TRUE(e.isConnection()) << e.text().toStdString();
        EXPECT_TRUE(e.isConnectionLost()) << e.text().toStdString();
        EXPECT_EQ(e.connectionReason(), Lost);
    }
}

TEST(ConnectionFailure, TheCodesOfALostConnectionAreConnectionFailures)
{
    // As a server stopped in the middle of a save reports them.
    const std::vector<long> lost[] = {
        { isc_network_error, isc_net_read_err },
        { isc_network_error, isc_net_write_err },
        { isc_lost_db_connection },
        { isc_conn_lost },
        { isc_att_shutdown },
    };
    for (const auto& codes : lost) {
        // The SQL code is -902 for each of these and for the shutdown below as well, so it can't
        // tell a lost connection from a stopped database; the engine codes must.
        const Error e(codes, -902, QStringLiteral("Error reading data from the connection."));
        EXPECT_TRUE(e.isConnection()) << codes.back();
        EXPECT_TRUE(e.isConnectionLost()) << codes.back();
        EXPECT_EQ(e.connectionReason(), Lost) << codes.back();
    }
    // A database shut down is no lost connection: it says so.
    const Error down({ isc_shutdown }, -902, QStringLiteral("database /d/gal.fdb shutdown"));
    EXPECT_TRUE(down.isConnection());
    EXPECT_TRUE(down.isShutDown());
    EXPECT_FALSE(down.isConnectionLost());
    EXPECT_EQ(down.connectionReason(), ShutDown);
    // An ordinary refusal of data is the counterexample: it is no connection failure and its
    // reason stays empty.
    const Error unique({ isc_unique_key_violation }, -803, QStringLiteral("violation"));
    EXPECT_FALSE(unique.isConnection());
    EXPECT_TRUE(unique.connectionReason().isEmpty());
    // The data layer's own NotConnected code doesn't count as a connection failure, despite its
    // name.
    EXPECT_FALSE(Error(Error::NotConnected, 0, QStringLiteral("x")).isConnection());
}

} // namespace
