#include <gtest/gtest.h>

#include "platform/testing/Printers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include "platform/forms/testing/ModalScript.h"
#include "platform/testing/Paths.h"
#include "rights/demo/DemoUser.h"
#include "rights/maintenance/TfmRightsinit.h"
#include "rights/startdesk/TFm_Module.h"
#include "rights/tests/ProfilesFixture.h"
#include "rights/toolbox/PasswordHash.h"

namespace
{

using forms::ModalScript;

class DemoInstallation : public rights_testing::ProfilesFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first: the registration below opens the profiles database at
        // `path`.
        ProfilesFixture::SetUp();
        // No answer is queued, since a registration that succeeds shows no message.
        ModalScript script;
        // The stock program is registered as /ancien/stock, a path no test starts, so that the
        // first test can see installDemoUser put another program in its place.
        rights::TfmRightsinit init({ QStringLiteral("0999999Z"), QStringLiteral("GAL"),
            QStringLiteral("/ancien/stock"), dbs.pathOf(QStringLiteral("gal_demo.fdb")),
            QStringLiteral("aide.html"), QStringLiteral("V5.0"), QStringLiteral("rightsdesk"), path,
            QStringLiteral("aide_pro.html"), QStringLiteral("V1.0") });
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a half
        // registered establishment.
        ASSERT_TRUE(init.succeeded());
    }
    // Six queries that give one row each when the demo user is complete, so the position in the
    // list tells which query a row came from. A link written twice would lengthen the list and a
    // missing one would shorten it, because the joins are inner joins; the two counts give a row
    // even at zero.
    QStringList rowsOfDemo()
    {
        return rows(QStringLiteral(
                   "SELECT U.NOM, U.PRENOM, U.LOGIN, PA.BARRE_OUTILS, PA.BARRE_ETAT, PA.MOSAIQUE "
                   "FROM UTILISATEUR U JOIN PARAM_AFFICH PA ON PA.UTILISATEUR_ID = "
                   "U.UTILISATEUR_ID "
                   "WHERE U.LOGIN = 'DEMO'"))
            + rows(QStringLiteral(
                "SELECT E.UAJ FROM UTI_ETAB UE JOIN ETAB E ON E.ETAB_ID = UE.ETAB_ID "
                "JOIN UTILISATEUR U ON U.UTILISATEUR_ID = UE.UTILISATEUR_ID WHERE U.LOGIN = "
                "'DEMO'"))
            + rows(QStringLiteral("SELECT P.NOM_PROFIL, D.COD_DOMAINE FROM PROFIL_DOMAINE PD "
                                  "JOIN PROFIL P ON P.PROFIL_ID = PD.PROFIL_ID JOIN DOMAINE D ON "
                                  "D.DOMAINE_ID = PD.DOMAINE_ID "
                                  "WHERE P.NOM_PROFIL = 'DEMONSTRATION'"))
            + rows(QStringLiteral("SELECT P.NOM_PROFIL, E.UAJ FROM PROFIL_UTI PU JOIN PROFIL P ON "
                                  "P.PROFIL_ID = PU.PROFIL_ID "
                                  "JOIN ETAB E ON E.ETAB_ID = PU.ETAB_ID JOIN UTILISATEUR U "
                                  "ON U.UTILISATEUR_ID = PU.UTILISATEUR_ID WHERE U.LOGIN = 'DEMO'"))
            + rows(QStringLiteral(
                "SELECT COUNT(*) FROM DETAIL_PROFIL DP JOIN PROFIL P ON P.PROFIL_ID = DP.PROFIL_ID "
                "WHERE P.NOM_PROFIL = 'DEMONSTRATION'"))
            + rows(QStringLiteral(
                "SELECT COUNT(*) FROM MENU M JOIN DOMAINE D ON D.DOMAINE_ID = M.DOMAINE_ID "
                "WHERE D.COD_DOMAINE = 'GAL'"));
    }

    // Logs in at the launcher, which must show one icon captioned `icon`, and starts its
    // module (the fake one): the lines the module wrote (its argument count, then its
    // arguments), none when the launch failed.
    QStringList loginAndLaunch(const QString& login, const QString& password, const QString& icon)
    {
        // The path lies in the test's own folder, and its existence is what later tells that the
        // module ran.
        const QString out = dbs.folder() + QStringLiteral("/module.txt");
        // The module inherits the environment of this process, so the variable has to be set
        // before the launch.
        qputenv("TORVEL_FAKE_MODULE_OUT", out.toLocal8Bit());
        ModalScript script;
        // The login dialog opens inside the constructor of TFm_Module, which returns only once it
        // is closed; the handler must therefore be registered before the window is built.
        script.dialog(QStringLiteral("Fm_Connexion"), [&](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("edtLogin"))->setText(login);
            d.findChild<QLineEdit*>(QStringLiteral("edtMotPasse"))->setText(password);
            d.findChild<QPushButton*>(QStringLiteral("btbOk"))->click();
        });
        startdesk::TFm_Module w(dbs.folder() + QStringLiteral("/bin/startdesk"));
        // Without exactly one icon, index 0 below would be missing or ambiguous. The empty list
        // then stops the caller at its size check.
        if (!w.started() || w.gNbIcones != 1) {
            ADD_FAILURE() << "the launcher did not show one icon";
            return {};
        }
        EXPECT_EQ(w.gIcones[0].Libelle->text(), icon);
        w.LanceModule(0);
        QElapsedTimer timer;
        timer.start();
        // The module is a separate process, so its file is polled every 20 ms for 20 s at most. If
        // nothing was started the loop runs out and the open below fails.
        while (!QFile::exists(out) && timer.elapsed() < 20000)
            QThread::msleep(20);
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    }
};

TEST_F(DemoInstallation, GivesTheDemoUserTheRowsOfRightsdeskOnceAndANewPasswordEachTime)
{
    // The login is given in lower case here and in upper case in the second call; both must reach
    // the same user, stored as DEMO.
    rights::demo::installDemoUser(check, QStringLiteral("0999999Z"), QStringLiteral("demo"),
        QStringLiteral("AAAA2222"), testing_paths::program(QStringLiteral(TORVEL_FAKE_MODULE)));
    const QStringList first = rowsOfDemo();
    // Fatal, because the at() calls below need the six entries.
    ASSERT_EQ(first.size(), 6);
    EXPECT_EQ(first.at(0), QStringLiteral("DEMONSTRATION|UTILISATEUR|DEMO|O|O|V"));
    EXPECT_EQ(first.at(1), QStringLiteral("0999999Z"));
    EXPECT_EQ(first.at(2), QStringLiteral("DEMONSTRATION|GAL"));
    EXPECT_EQ(first.at(3), QStringLiteral("DEMONSTRATION|0999999Z"));
    EXPECT_EQ(first.at(4), first.at(5)); // one right per menu item of GAL
    // Two counts of zero would also be equal, so the menu must be shown not to be empty.
    EXPECT_GT(first.at(4).toInt(), 0);
    // Domain 2 is the GAL installation, whose program was /ancien/stock after SetUp.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT FIC_EXE FROM INSTALLATION WHERE DOMAINE_ID = 2")).toString(),
        testing_paths::program(QStringLiteral(TORVEL_FAKE_MODULE)));

    rights::demo::installDemoUser(check, QStringLiteral("0999999Z"), QStringLiteral("DEMO"),
        QStringLiteral("BBBB3333"), testing_paths::program(QStringLiteral(TORVEL_FAKE_MODULE)));
    // The second call changes no row and adds none; only the password differs, as the next checks
    // show.
    EXPECT_EQ(rowsOfDemo(), first);
    const QString stored
        = scalar(QStringLiteral("SELECT MOT_DE_PASSE FROM UTILISATEUR WHERE LOGIN = 'DEMO'"))
              .toString();
    // The stored value is a hash, so it can't be compared as text. BBBB3333 was set and bbbb3333
    // matches, since case does not count.
    EXPECT_TRUE(rights::passwordMatches(stored, QStringLiteral("bbbb3333")));
    EXPECT_FALSE(rights::passwordMatches(stored, QStringLiteral("AAAA2222")));

    const QString password = rights::demo::newDemoPassword();
    EXPECT_EQ(password.size(), 8);
    EXPECT_EQ(password, password.toUpper());
}

TEST_F(DemoInstallation, TheDemoLoginShowsTheStockIconWhichStartsTheProgramOfTheInstallation)
{
    rights::demo::installDemoUser(check, QStringLiteral("0999999Z"), QStringLiteral("DEMO"),
        QStringLiteral("CCCC4444"), testing_paths::program(QStringLiteral(TORVEL_FAKE_MODULE)));
    // Login and password are typed in lower case although both were given in upper case. The
    // caption is the domain's name broken in two lines, followed by the version registered in
    // SetUp.
    const QStringList lines = loginAndLaunch(QStringLiteral("demo"), QStringLiteral("cccc4444"),
        QStringLiteral("Gestion\nAlimentaire\nV5.0"));
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines.at(0), QStringLiteral("6"));
    EXPECT_EQ(lines.at(1), QStringLiteral("DEMO"));
    EXPECT_EQ(lines.at(4), QStringLiteral("GAL"));
    EXPECT_EQ(lines.at(5), QStringLiteral("0999999Z"));
}

TEST_F(DemoInstallation, TheAdministratorWithThePrintedPasswordStartsTheProfilesAdministration)
{
    rights::demo::setAdministratorPassword(check, QStringLiteral("DDDD5555"));
    EXPECT_TRUE(rights::passwordMatches(
        scalar(QStringLiteral("SELECT MOT_DE_PASSE FROM UTILISATEUR WHERE LOGIN = 'TORVEL'"))
            .toString(),
        QStringLiteral("DDDD5555")));
    exec(QStringLiteral("UPDATE INSTALLATION SET FIC_EXE = :X WHERE DOMAINE_ID = 1"),
        { { "X", testing_paths::program(QStringLiteral(TORVEL_FAKE_MODULE)) } });
    const QStringList lines = loginAndLaunch(QStringLiteral("torvel"), QStringLiteral("dddd5555"),
        QStringLiteral("Gestion des\nProfils\nV1.0"));
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines.at(1), QStringLiteral("TORVEL"));
    EXPECT_EQ(lines.at(4), QStringLiteral("PRO"));
    EXPECT_EQ(lines.at(5), QStringLiteral("0999999Z"));
    EXPECT_EQ(lines.at(6), QStringLiteral("1"));
    // A database without the login refuses to set its password.
    exec(QStringLiteral("UPDATE UTILISATEUR SET LOGIN = 'AUTRE' WHERE LOGIN = 'TORVEL'"));
    EXPECT_THROW(
        rights::demo::setAdministratorPassword(check, QStringLiteral("X")), std::runtime_error);
}

TEST_F(DemoInstallation, ADatabaseMadeOnThisWorkstationIsItsOwnersOnly)
{
    const QString file = dbs.pathOf(QStringLiteral("neuve.fdb"));
    db::Database::create(file, db::Credentials::suite());
    // On Unix, QFileInfo also reports the rights of the current user as separate flags. Masking
    // with the nine owner, group and other bits leaves a value that can be compared with owner
    // read and write alone.
    const QFileDevice::Permissions all = QFileDevice::ReadOwner | QFileDevice::WriteOwner
        | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    EXPECT_EQ(
        QFileInfo(file).permissions() & all, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Its owner still opens it.
    db::Database d { QStringLiteral("neuve") };
    d.attach(file, db::Credentials::suite());
    EXPECT_TRUE(d.connected());
}

} // namespace
