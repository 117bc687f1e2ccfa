/*
 * Runs the launcher's main window against a profiles database, with its dialogs and message boxes
 * driven by a script, and checks what the user sees, what the database holds and what the started
 * program receives. A test queues its dialog steps and answers on a ModalScript before calling
 * start(), because the login runs while the window is being built. Afterwards it reads the
 * window's fields, the startdesk globals and, through the fixture's own connection, the stored
 * rows. The Startdesk fixture provides one user with one usable domain; Renommage adds an
 * administrator and further domains for the rename dialog. The globals outlive a window, so they
 * are read after the start() they belong to.
 */
#include <gtest/gtest.h>

#include "platform/testing/Printers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QThread>

#include <latch>
#include <memory>
#include <thread>

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/forms/testing/Clipping.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/testing/Paths.h"
#include "rights/startdesk/Globale.h"
#include "rights/startdesk/Lancement.h"
#include "rights/startdesk/StartdeskWrites.h"
#include "rights/startdesk/TDm_Chargement.h"
#include "rights/startdesk/TFm_Module.h"
#include "rights/tests/ProfilesFixture.h"
#include "rights/toolbox/LaunchToken.h"
#include "rights/toolbox/PasswordHash.h"
#include "rights/toolbox/UBOTorvel.h"

namespace
{

using forms::ModalScript;
using rights_testing::ProfilesFixture;
using startdesk::TFm_Module;

// The same text answers a wrong password and an unknown login, so the box does not tell which of
// the two was at fault.
const QString kRefus = QStringLiteral("Impossible de se connecter à la base de données Profils.\r\n"
                                      "Utilisateur ou mot de passe incorrect.");

// Finds a child widget by type and object name. The check is an EXPECT because the ASSERT macros
// need a function returning void; callers use the result at once, so the name must exist in the
// dialog with that exact type.
template <typename T> T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// QPushButton::click() does nothing on a disabled button, so a step that clicks OK too early
// leaves the dialog open.
void click(QWidget& w, const char* name)
{
    child<QPushButton>(w, name)->click();
}

// Types a login and a password and clicks OK; a dialog still open after that (refused
// login) is cancelled.
ModalScript::DialogStep typeLogin(const QString& login, const QString& password)
{
    // Captured by value: the step runs later, when the dialog appears, and by then the caller's
    // temporary strings are gone.
    return [=](QDialog& d) {
        child<QLineEdit>(d, "edtLogin")->setText(login);
        child<QLineEdit>(d, "edtMotPasse")->setText(password);
        click(d, "btbOk");
        // An accepted login has already closed the dialog here. A refused one would otherwise stay
        // in its modal loop and start() would not return.
        if (d.isVisible())
            click(d, "btbAnnul");
    };
}

// Reads what the stand-in module received, waiting for it to start.
QStringList received(const QString& file)
{
    // The module is a separate process, so its file is polled every 20 ms for at most 20 s. If it
    // does not appear, the open below fails and the empty list makes the caller's comparison fail.
    QElapsedTimer timer;
    timer.start();
    while (!QFile::exists(file) && timer.elapsed() < 20000)
        QThread::msleep(20);
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Text ending in a line break splits into one empty item too many. For example
    // "p\nDUPONT\n*\n" gives p, DUPONT, * and an empty item; dropping the last and then the first
    // leaves DUPONT and *.
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    lines.removeLast(); // after the last line break
    return lines.mid(1);
}

// Starts from one user, DUPONT with the password Sec-1, attached to establishment A and holding
// there a profile that covers the installed domain GAL. A correct login therefore leads straight
// to a window with one icon. Establishment B exists but has no user and no installation until a
// test adds them.
class Startdesk : public ProfilesFixture
{
protected:
    void SetUp() override
    {
        // Comes first: it sets the hash cost used by hashPassword below and attaches the
        // connection that the inserts go through.
        ProfilesFixture::SetUp();
        programDir = dbs.folder() + QStringLiteral("/bin");
        QDir().mkpath(programDir);
        program = programDir + QStringLiteral("/startdesk");
        moduleOut = dbs.folder() + QStringLiteral("/module.txt");
        qputenv("TORVEL_FAKE_MODULE_OUT", moduleOut.toLocal8Bit());

        // GAL is already in the copied database, so its id is looked up and not inserted.
        gal = domaineId(QStringLiteral("GAL"));
        etabA = addEtab(QStringLiteral("0750001A"));
        etabB = addEtab(QStringLiteral("0750002B"));
        user = addUser(QStringLiteral("DUPONT"), QStringLiteral("JEAN"),
            rights::hashPassword(QStringLiteral("Sec-1")));
        attachUser(user, etabA);
        // An icon needs the full chain: the profile covers the domain, the user holds the profile
        // in the establishment, and the domain is installed there. The rows from here on build
        // that chain for GAL; later tests cut or extend one link at a time.
        profil = exec(
            QStringLiteral(
                "INSERT INTO PROFIL (NOM_PROFIL) VALUES ('GESTIONNAIRE') RETURNING PROFIL_ID"))
                     .toInt64();
        exec(QStringLiteral("INSERT INTO PROFIL_DOMAINE (PROFIL_ID, DOMAINE_ID) VALUES (:P, :D)"),
            { { "P", profil }, { "D", gal } });
        exec(QStringLiteral(
                 "INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) VALUES (:P, :U, :E)"),
            { { "P", profil }, { "U", user }, { "E", etabA } });
        addInstallation(etabA, gal, QStringLiteral("/srv/gal.fdb"),
            testing_paths::program(QStringLiteral(TORVEL_FAKE_MODULE)), QStringLiteral("V5.0"));
        // Installed, but no profile of DUPONT covers it: no icon.
        addInstallation(
            etabA, 1, path, QStringLiteral("/opt/torvel/rightsdesk"), QStringLiteral("V1.0"));
    }

    // The parameter :N fills both NOM and LOGIN, so the login equals the name. The stored value
    // goes in unchanged: the caller passes it already hashed.
    qint64 addUser(const QString& nom, const QString& prenom, const QString& stored)
    {
        return exec(QStringLiteral("INSERT INTO UTILISATEUR (NOM, PRENOM, LOGIN, MOT_DE_PASSE) "
                                   "VALUES (:N, :P, :N, :M) RETURNING UTILISATEUR_ID"),
            { { "N", nom }, { "P", prenom }, { "M", stored } })
            .toInt64();
    }
    // Links the user to the establishment only. The profile held there is a separate row in
    // PROFIL_UTI.
    void attachUser(qint64 u, qint64 e)
    {
        exec(QStringLiteral("INSERT INTO UTI_ETAB (ETAB_ID, UTILISATEUR_ID) VALUES (:E, :U)"),
            { { "E", e }, { "U", u } });
    }
    // Read over the fixture's own connection, not the launcher's, so it shows only what has been
    // committed.
    QString stored(qint64 u)
    {
        return scalar(
            QStringLiteral("SELECT MOT_DE_PASSE FROM UTILISATEUR WHERE UTILISATEUR_ID = :U"),
            { { "U", u } })
            .toString();
    }
    // Building the window runs the whole start, login dialog included, so the script must be
    // filled before this call. A start that fails still returns a window, whose started() is then
    // false.
    std::unique_ptr<TFm_Module> start() { return std::make_unique<TFm_Module>(program); }
    QStringList captions(const TFm_Module& w)
    {
        QStringList c;
        for (const auto& i : w.gIcones)
            c << i.Libelle->text();
        return c;
    }

    // No file is created at program; the path tells the launcher which folder it runs from, and
    // that folder is where it looks for milkswitch.
    QString programDir, program, moduleOut;
    qint64 gal = 0, etabA = 0, etabB = 0, user = 0, profil = 0;
};

TEST_F(Startdesk, LoginComparesTheTrimmedPasswordWithoutRegardToCase)
{
    struct Case {
        const char* login;
        const char* password;
        bool accepted;
    };
    // " sec-1 " is accepted because trimming and ignoring case make it equal to Sec-1. DURAND does
    // not exist, and even a password of blanks, empty once trimmed, gets the ordinary refusal.
    const Case cases[] = {
        { "DUPONT", "Sec-1", true },
        { "dupont", "SEC-1", true },
        { "DUPONT", " sec-1 ", true },
        { "DUPONT", "Sec-2", false },
        { "DURAND", "Sec-1", false },
        { "DURAND", "   ", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.login) + " / " + c.password);
        // A new script for each case, so boxes() and texts() hold only what this login showed.
        ModalScript script;
        script.dialog(QStringLiteral("Fm_Connexion"),
            typeLogin(QString::fromUtf8(c.login), QString::fromUtf8(c.password)));
        // The refusal box opens inside start(), so its answer is queued beforehand. An accepted
        // login shows no box and gets none.
        if (!c.accepted)
            script.answer(QMessageBox::Ok);
        auto w = start();
        EXPECT_EQ(w->started(), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(script.boxes().empty());
            EXPECT_EQ(startdesk::gUtilisateurId, user);
            // The global holds the stored form of the password, not the text that was typed.
            EXPECT_EQ(startdesk::gMotPasseCode, stored(user));
            EXPECT_EQ(
                w->windowTitle(), QStringLiteral("Gestion des Stocks - Etablissement : 0750001A"));
            forms::expectNothingClipped(w.get());
        } else {
            EXPECT_EQ(script.texts(), QStringList { kRefus });
        }
    }
}

// The row is inserted directly because addUser would make the login equal to the name. The dialog
// turns the typed lmartin into capitals, yet the lower-case row is found, so the search ignores
// case. gLogin then takes the spelling of the row and not that of the dialog.
TEST_F(Startdesk, ALoginStoredInLowerCaseIsFoundAndNamesTheUserAfterwards)
{
    // A row of an older administration, which kept logins as typed.
    const qint64 martin = exec(QStringLiteral("INSERT INTO UTILISATEUR (NOM, PRENOM, LOGIN, "
                                              "MOT_DE_PASSE) VALUES ('MARTIN', 'LUC', 'lmartin', "
                                              ":M) RETURNING UTILISATEUR_ID"),
        { { "M", rights::hashPassword(QStringLiteral("Mdp-3")) } })
                              .toInt64();
    attachUser(martin, etabA);
    exec(QStringLiteral(
             "INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) VALUES (:P, :U, :E)"),
        { { "P", profil }, { "U", martin }, { "E", etabA } });
    ModalScript script;
    script.dialog(QStringLiteral("Fm_Connexion"),
        typeLogin(QStringLiteral("lmartin"), QStringLiteral("mdp-3")));
    auto w = start();
    ASSERT_TRUE(w->started());
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_EQ(startdesk::gUtilisateurId, martin);
    EXPECT_EQ(startdesk::gLogin, QStringLiteral("lmartin"));
    EXPECT_EQ(w->gIdsDomaines, QList<int> { int(gal) });
}

TEST_F(Startdesk, TheLoginDialogEnablesItsButtonsFromWhatIsTyped)
{
    ModalScript script;
    script.dialog(QStringLiteral("Fm_Connexion"), [](QDialog& d) {
        auto* login = child<QLineEdit>(d, "edtLogin");
        auto* password = child<QLineEdit>(d, "edtMotPasse");
        auto* ok = child<QPushButton>(d, "btbOk");
        auto* change = child<QPushButton>(d, "btbChangerMotPasse");
        // Nothing has been typed yet, so both buttons start disabled.
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_FALSE(change->isEnabled());
        password->setText(QStringLiteral("x")); // before the login: OK stays off
        login->setText(QStringLiteral("dupont"));
        EXPECT_EQ(login->text(), QStringLiteral("DUPONT"));
        EXPECT_TRUE(change->isEnabled());
        // Filling in the login enables the change button but not OK, although the password field
        // already holds x: OK follows an edit of the password made while a login is present.
        EXPECT_FALSE(ok->isEnabled());
        // A different text is needed here, since QLineEdit does not emit textChanged when it is
        // given the text it already has.
        password->setText(QStringLiteral("xy"));
        EXPECT_TRUE(ok->isEnabled());
        // Emptying the login also empties the password, which puts both buttons back in their
        // first state.
        login->clear();
        EXPECT_TRUE(password->text().isEmpty());
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_FALSE(change->isEnabled());
        // Eight is also the length of Nouv-2_x, which the password change test expects to find
        // whole in this field.
        EXPECT_EQ(password->maxLength(), 8);
        click(d, "btbAnnul");
    });
    auto w = start();
    EXPECT_FALSE(w->started());
}

TEST_F(Startdesk, AnOldScrambledPasswordIsReplacedByItsHashAtLogin)
{
    // Puts the user's row back into the scrambled form, so the login has to recognise it and then
    // replace it.
    exec(QStringLiteral("UPDATE UTILISATEUR SET MOT_DE_PASSE = :M WHERE UTILISATEUR_ID = :U"),
        { { "M", rights::CodeMotPasse(QStringLiteral("ABC-12")) }, { "U", user } });
    ModalScript script;
    script.dialog(QStringLiteral("Fm_Connexion"),
        typeLogin(QStringLiteral("DUPONT"), QStringLiteral("abc-12")));
    auto w = start();
    ASSERT_TRUE(w->started());
    const QString now = stored(user);
    // Two separate facts: the stored value has changed form, and it still stands for the same
    // password.
    EXPECT_TRUE(rights::isPasswordHash(now));
    EXPECT_TRUE(rights::passwordMatches(now, QStringLiteral("ABC-12")));
    // The establishments were found with the new stored value.
    EXPECT_EQ(startdesk::gMotPasseCode, now);
    EXPECT_EQ(startdesk::gEtabId, etabA);
}

// Sets two replacements of one scrambled value against each other. The second connection writes
// its hash and holds its save open while the login runs here; the login must still succeed without
// a box and must use the hash that was stored first.
TEST_F(Startdesk, TwoWorkstationsReplacingOneOldPasswordAtLoginBothLogIn)
{
    const QString old = rights::CodeMotPasse(QStringLiteral("ABC-12"));
    exec(QStringLiteral("UPDATE UTILISATEUR SET MOT_DE_PASSE = :M WHERE UTILISATEUR_ID = :U"),
        { { "M", old }, { "U", user } });
    // The other workstation replaces the value first and keeps its save open a moment.
    db::Database other { QStringLiteral("other") };
    // A connection of its own, since the other workstation's save has to stay open while the
    // launcher works on the same row. Only the thread uses it once it is attached.
    other.attach(path, db::Credentials::suite());
    // Kept so the end of the test can compare the stored value and the global with exactly this
    // text.
    const QString theirs = rights::hashPassword(QStringLiteral("ABC-12"));
    std::latch replaced(1);
    // The thread works on locals by reference, so it has to be joined before they go out of scope.
    std::thread poste2([&] {
        db::Save save(other);
        // Given the old value as well as the new one; true means that this save made the
        // replacement.
        EXPECT_TRUE(startdesk::remplaceMotPasseStocke(save, int(user), old, theirs));
        replaced.count_down();
        // The row is changed but not yet committed during this pause, so that the login in the
        // main thread meets it in that state.
        QThread::msleep(1500);
        save.commit();
    });
    // Without this wait the login could replace the password first, and the thread's own
    // replacement would find another value than old.
    replaced.wait();
    ModalScript script;
    script.dialog(QStringLiteral("Fm_Connexion"),
        typeLogin(QStringLiteral("DUPONT"), QStringLiteral("abc-12")));
    auto w = start();
    // Joined before the checks: the commit is then done, so stored(user) sees it, and a
    // std::thread destroyed while still joinable would end the process.
    poste2.join();
    EXPECT_TRUE(w->started());
    EXPECT_TRUE(script.boxes().empty()) << script.texts().join(QLatin1Char('|')).toStdString();
    // The value the other workstation stored is kept, and this one logged in with it.
    EXPECT_EQ(stored(user), theirs);
    EXPECT_EQ(startdesk::gMotPasseCode, theirs);
}

// The change dialog opens on top of the login dialog, and both steps are queued before start().
// The old password and the confirmation are typed in another case than their counterparts, and
// both are accepted. The login then goes through with the new password that the change put into
// the field.
TEST_F(Startdesk, APasswordChangeStoresTheNewHashAndFillsTheLoginDialog)
{
    ModalScript script;
    script.dialog(QStringLiteral("Fm_Connexion"), [](QDialog& d) {
        child<QLineEdit>(d, "edtLogin")->setText(QStringLiteral("DUPONT"));
        // The step for Fm_ChangePasse runs inside this click, so the next line already sees the
        // password field filled.
        click(d, "btbChangerMotPasse");
        EXPECT_EQ(child<QLineEdit>(d, "edtMotPasse")->text(), QStringLiteral("Nouv-2_x"));
        click(d, "btbOk");
    });
    script.dialog(QStringLiteral("Fm_ChangePasse"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Mot de Passe utilisateur : DUPONT"));
        child<QLineEdit>(d, "edtAncienPasse")->setText(QStringLiteral("sec-1"));
        child<QLineEdit>(d, "edtNouveauPasse")->setText(QStringLiteral("Nouv-2_x"));
        child<QLineEdit>(d, "edtConfirmation")->setText(QStringLiteral("NOUV-2_X"));
        click(d, "btbOK");
    });
    script.answer(QMessageBox::Ok);
    auto w = start();
    ASSERT_TRUE(w->started());
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Information);
    EXPECT_EQ(script.boxes()[0].text, QStringLiteral("Votre mot de passe a été modifié."));
    // Checked in yet another case, because a match ignores case for the new password too; the old
    // one must no longer match.
    EXPECT_TRUE(rights::passwordMatches(stored(user), QStringLiteral("nouv-2_x")));
    EXPECT_FALSE(rights::passwordMatches(stored(user), QStringLiteral("Sec-1")));
    // The global must hold the new hash, not the one that was stored when the login dialog opened.
    EXPECT_EQ(startdesk::gMotPasseCode, stored(user));
}

// Shows the order of the checks by the single message each case produces: the characters first,
// then the confirmation, then the old password. A refused change leaves its dialog open and the
// stored value as it was.
TEST_F(Startdesk, APasswordChangeIsRefusedAfterItsChecksInOrder)
{
    const QString caracteres
        = QStringLiteral("Caractère[s] invalide[s] dans votre mot de passe. Valeurs autorisées:\r\n"
                         "- les lettres de 'a' ('A') à 'z' ('Z')\r\n- les chiffres de '0' à '9' "
                         "\r\n- les tirets '-' ou '_' ");
    const QString confirmation = QStringLiteral(
        "La confirmation de votre mot de passe est erronée.\r\nRecommencez votre saisie.");
    const QString ancien
        = QStringLiteral("Utilisateur inconnu ou\r\nAncien mot de passe incorrect");
    struct Case {
        const char *old, *neu, *confirm;
        QString message;
    };
    // With a wrong old password, AB$ still gives the message about characters, and ABCD against
    // ABCE the one about the confirmation, so those checks run earlier. ABCD against abcd passes
    // the confirmation, as case does not count, and only then fails on the old password. The blank
    // in AB CD is refused even with the right old password.
    const Case cases[] = {
        { "wrong", "AB$", "AB$", caracteres }, // characters before the old password
        { "wrong", "ÉTÉ", "ÉTÉ", caracteres }, { "Sec-1", "AB CD", "AB CD", caracteres },
        { "wrong", "ABCD", "ABCE", confirmation }, // confirmation before the old password
        { "wrong", "ABCD", "abcd", ancien },
        { " Sec-1", "ABCD", "ABCD", ancien }, // the old password is compared as typed
    };
    const QString before = stored(user);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.neu);
        ModalScript script;
        script.dialog(QStringLiteral("Fm_Connexion"), [](QDialog& d) {
            child<QLineEdit>(d, "edtLogin")->setText(QStringLiteral("DUPONT"));
            click(d, "btbChangerMotPasse");
            click(d, "btbAnnul");
        });
        // Capturing c by reference is enough here, because the step runs inside start(), within
        // the same turn of the loop.
        script.dialog(QStringLiteral("Fm_ChangePasse"), [&](QDialog& d) {
            child<QLineEdit>(d, "edtAncienPasse")->setText(QString::fromUtf8(c.old));
            child<QLineEdit>(d, "edtNouveauPasse")->setText(QString::fromUtf8(c.neu));
            child<QLineEdit>(d, "edtConfirmation")->setText(QString::fromUtf8(c.confirm));
            click(d, "btbOK");
            // The dialog stays open after the message, so the step has to cancel it for the login
            // dialog to continue.
            EXPECT_TRUE(d.isVisible());
            click(d, "btbAnnul");
        });
        script.answer(QMessageBox::Ok);
        auto w = start();
        EXPECT_FALSE(w->started());
        EXPECT_EQ(script.texts(), QStringList { c.message });
        // Compared as stored text, so even a new hash of the same password would be noticed.
        EXPECT_EQ(stored(user), before);
    }
}

// The typed values pass the three checks, so the failure comes from the save itself. The user gets
// one critical box, the login dialog receives no password, and the stored value does not move.
TEST_F(Startdesk, APasswordChangeThatCannotBeSavedSaysSoAndKeepsTheStoredPassword)
{
    exec(QStringLiteral("CREATE EXCEPTION E_REFUS 'refus'"));
    // The trigger raises an exception before an UPDATE of UTILISATEUR takes effect, which makes
    // the save fail in the database while reads, and so the start, still work.
    exec(QStringLiteral("CREATE TRIGGER T_REFUS FOR UTILISATEUR BEFORE UPDATE AS "
                        "BEGIN EXCEPTION E_REFUS; END"));
    const QString before = stored(user);
    ModalScript script;
    script.dialog(QStringLiteral("Fm_Connexion"), [](QDialog& d) {
        child<QLineEdit>(d, "edtLogin")->setText(QStringLiteral("DUPONT"));
        click(d, "btbChangerMotPasse");
        // The login dialog keeps what it had.
        EXPECT_TRUE(child<QLineEdit>(d, "edtMotPasse")->text().isEmpty());
        click(d, "btbAnnul");
    });
    script.dialog(QStringLiteral("Fm_ChangePasse"), [](QDialog& d) {
        child<QLineEdit>(d, "edtAncienPasse")->setText(QStringLiteral("sec-1"));
        child<QLineEdit>(d, "edtNouveauPasse")->setText(QStringLiteral("Nouv-2"));
        child<QLineEdit>(d, "edtConfirmation")->setText(QStringLiteral("NOUV-2"));
        click(d, "btbOK");
        // A failed save closes this dialog, whereas a refused check leaves it open.
        EXPECT_FALSE(d.isVisible());
    });
    script.answer(QMessageBox::Ok);
    auto w = start();
    EXPECT_FALSE(w->started());
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(script.boxes()[0].text,
        QStringLiteral("Impossible de Mettre à jour le mot de passe dans la base de données.\r\n"
                       "Retentez votre demande."));
    EXPECT_EQ(stored(user), before);
}

TEST_F(Startdesk, TheDataModulesTransactionsOnlyReadSoEndingThemKeepsNothing)
{
    startdesk::TDm_Chargement dm(program);
    ASSERT_TRUE(dm.connected());
    // Ordered by the first column, so the lists read before and after can be compared as they are.
    const QString sigles = QStringLiteral("SELECT ETAB_ID, SIG_CODE FROM ETAB ORDER BY 1");
    const QStringList before = rows(sigles);
    // Goes through the module's transactions one after another, each begun, given a write that
    // must throw, and ended. The trace names the transaction, so a failure shows which one let the
    // write through.
    for (db::Transaction* t : { &dm.IBTrnTorvel, &dm.IBTrnChangePasse, &dm.IBTrnSourceDonn,
             &dm.IBTrnRechDomaine, &dm.IBTrnModifDomaine, &dm.IBTrnOnilait }) {
        SCOPED_TRACE(t->componentName().toStdString());
        // DebuteTransaction and ValideTransaction take no argument; they work on the transaction
        // gTransaction points to, so it is set first.
        dm.gTransaction = t;
        dm.DebuteTransaction();
        // Without a WHERE clause the update aims at each row of ETAB, so a write that got through
        // would show in the comparison below.
        db::Query write(*t, QStringLiteral("UPDATE ETAB SET SIG_CODE = 'XXX'"));
        EXPECT_THROW(write.execute(), db::Error);
        // Ending after the failed statement must still close the transaction, and must leave
        // nothing behind.
        dm.ValideTransaction();
        EXPECT_FALSE(t->active());
        EXPECT_EQ(rows(sigles), before);
    }
}

// A second establishment makes the start ask which one to open. The test picks the second in the
// list, not the preselected one, so the globals and the launch parameters can only match if the
// choice was used.
TEST_F(Startdesk, SeveralEstablishmentsAreOfferedInCodeOrder)
{
    // A profile is held per establishment, so B needs the full set: the attachment, its own
    // PROFIL_UTI row and an installation.
    attachUser(user, etabB);
    exec(QStringLiteral(
             "INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) VALUES (:P, :U, :E)"),
        { { "P", profil }, { "U", user }, { "E", etabB } });
    addInstallation(etabB, gal, QStringLiteral("/srv/galb.fdb"),
        testing_paths::program(QStringLiteral(TORVEL_FAKE_MODULE)), QStringLiteral("V5.0"));
    ModalScript script;
    script.dialog(QStringLiteral("Fm_Connexion"),
        typeLogin(QStringLiteral("DUPONT"), QStringLiteral("Sec-1")));
    script.dialog(QStringLiteral("Fm_SourceDonn"), [](QDialog& d) {
        auto* list = child<QListWidget>(d, "lstEtab");
        // An ASSERT, because item(1) returns null when the list is shorter and the lines below use
        // it directly.
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("0750001A"));
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("0750002B"));
        // The first code is preselected, so OK without a choice would open 0750001A.
        EXPECT_EQ(list->currentRow(), 0);
        auto* group = list->parentWidget();
        ASSERT_TRUE(group->inherits("QGroupBox"));
        EXPECT_EQ(
            group->property("title").toString(), QStringLiteral(" Sélection de l'établissement "));
        list->setCurrentRow(1);
        click(d, "btbOK");
    });
    auto w = start();
    ASSERT_TRUE(w->started());
    EXPECT_EQ(startdesk::gUAJ, QStringLiteral("0750002B"));
    EXPECT_EQ(startdesk::gEtabId, etabB);
    // The first launch parameter is the id of the chosen establishment.
    EXPECT_EQ(w->gIcones.at(0).ParamsLancement.at(0), QString::number(etabB));
}

// Two ways for a correct login to lead nowhere, run on the same database. With no attachment there
// are two boxes, the reason and then the general message; with an establishment but no domain
// there is a single box naming the user and the establishment.
TEST_F(Startdesk, AUserWithoutEstablishmentOrWithoutDomainStops)
{
    const QString gene0004
        = QStringLiteral("Une erreur est survenue lors de l'accès à la base PROFILS.\r\n"
                         "L'opération en cours a été annulée.\r\n"
                         "Si l'erreur se reproduit, contactez votre B.O.M.U.");
    {
        exec(QStringLiteral("DELETE FROM UTI_ETAB"));
        ModalScript script;
        script.dialog(typeLogin(QStringLiteral("DUPONT"), QStringLiteral("Sec-1")));
        // One answer for each of the two boxes, in the order they appear.
        script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
        auto w = start();
        EXPECT_FALSE(w->started());
        EXPECT_EQ(script.texts(),
            (QStringList { QStringLiteral("Aucun établissement n'est accessible.\r\n"
                                          " Si l'erreur se reproduit, contactez votre B.O.M.U."),
                gene0004 }));
    }
    {
        // Attached and holding a profile, but no domain of that profile is installed.
        attachUser(user, etabA);
        // GAL stays installed in A, but with this table empty the profile covers no domain, so no
        // icon can be made.
        exec(QStringLiteral("DELETE FROM PROFIL_DOMAINE"));
        ModalScript script;
        script.dialog(typeLogin(QStringLiteral("DUPONT"), QStringLiteral("Sec-1")));
        script.answer(QMessageBox::Ok);
        auto w = start();
        EXPECT_FALSE(w->started());
        EXPECT_EQ(script.texts(),
            QStringList { QStringLiteral("Aucun domaine n'est accessible\r\npour l'utilisateur "
                                         "DUPONT\r\ndans l'établissement 0750001A") });
    }
}

// Three starts on one database, each adding a condition. A profile's domain gives an icon only
// where it is installed; the switch-over icon needs both the menu right and the milkswitch file,
// so the right alone still leaves one icon.
TEST_F(Startdesk, OneIconPerInstalledDomainOfAProfileThenTheSwitchOver)
{
    // A domain of the profile that is not installed here gives no icon either.
    const qint64 gs1 = addDomaine(QStringLiteral("GS1"), QStringLiteral("Gestion Internat"));
    exec(QStringLiteral("INSERT INTO PROFIL_DOMAINE (PROFIL_ID, DOMAINE_ID) VALUES (:P, :D)"),
        { { "P", profil }, { "D", gs1 } });
    // Installed in B only, while the user opens A; the profile covers GS1, so the missing icon
    // comes from the place of installation.
    addInstallation(
        etabB, gs1, QStringLiteral("/srv/gs1.fdb"), QStringLiteral("x"), QStringLiteral("V1.0"));
    {
        ModalScript script;
        script.dialog(typeLogin(QStringLiteral("DUPONT"), QStringLiteral("Sec-1")));
        auto w = start();
        ASSERT_TRUE(w->started());
        // The caption puts each word of the domain name on a line of its own and the version last.
        EXPECT_EQ(captions(*w), QStringList { QStringLiteral("Gestion\nAlimentaire\nV5.0") });
        EXPECT_TRUE(w->FDomaineGAL);
        EXPECT_TRUE(w->gIcones.at(0).Libelle->actions().isEmpty()); // no popup but for TORVEL
    }
    // The right on the milk-subsidy amounts item, and the program beside the launcher.
    exec(QStringLiteral("INSERT INTO DETAIL_PROFIL (PROFIL_ID, MENU_ID) "
                        "SELECT :P, MENU_ID FROM MENU WHERE NAME = 'mitPMontantsaideOnilait'"),
        { { "P", profil } });
    {
        ModalScript script;
        script.dialog(typeLogin(QStringLiteral("DUPONT"), QStringLiteral("Sec-1")));
        auto w = start();
        EXPECT_EQ(w->gNbIcones, 1); // no milkswitch file yet
    }
    QFile milkswitch(programDir + QStringLiteral("/milkswitch"));
    // Opening for writing creates the file; it stays empty, because its presence is enough for the
    // icon.
    ASSERT_TRUE(milkswitch.open(QIODevice::WriteOnly));
    milkswitch.close();
    ModalScript script;
    script.dialog(typeLogin(QStringLiteral("DUPONT"), QStringLiteral("Sec-1")));
    auto w = start();
    ASSERT_EQ(w->gNbIcones, 2);
    EXPECT_EQ(captions(*w).at(1), QStringLiteral("Bascule ONILAIT\nV1.00"));
    // The switch-over is not a row of DOMAINE, so -1 takes its place and the list of ids keeps the
    // same indexes as the icons.
    EXPECT_EQ(w->gIdsDomaines.at(1), -1);
    EXPECT_EQ(w->gIcones.at(1).FichierExe, programDir + QStringLiteral("/milkswitch"));
    // It gets the same parameters as the GAL module: establishment id, domain code, establishment
    // code and user id.
    EXPECT_EQ(w->gIcones.at(1).ParamsLancement,
        (QStringList { QString::number(etabA), "GAL", "0750001A", QString::number(user) }));
}

TEST_F(Startdesk, TheLaunchLineHoldsNoSecretAndTheTokenGoesThroughTheEnvironment)
{
    ModalScript script;
    script.dialog(typeLogin(QStringLiteral("DUPONT"), QStringLiteral("Sec-1")));
    auto w = start();
    ASSERT_TRUE(w->started());
    // Renamed elsewhere in the meantime: the login of that moment is handed on.
    exec(QStringLiteral("UPDATE UTILISATEUR SET LOGIN = 'DUPONTJ' WHERE UTILISATEUR_ID = :U"),
        { { "U", user } });
    w->LanceModule(0);
    EXPECT_TRUE(script.boxes().empty());
    const QStringList line = received(moduleOut);
    // The window logged in as DUPONT but hands on DUPONTJ, so the login is read again at launch
    // and not taken from the start.
    EXPECT_EQ(line,
        (QStringList { QStringLiteral("DUPONTJ"), QStringLiteral("*"), QString::number(etabA),
            QStringLiteral("GAL"), QStringLiteral("0750001A"), QString::number(user) }));
    EXPECT_FALSE(line.contains(stored(user)));
    // The token is in a second file beside the module's output; it is opened once received() has
    // seen the first file.
    QFile f(moduleOut + QStringLiteral(".jeton"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString token = QString::fromLatin1(f.readAll());
    // The row below is expected as its columns joined by bars. The CASE turns the remaining time
    // into the word court when it lies between 60 and 120 seconds, so the test does not depend on
    // the exact moment of launch.
    EXPECT_EQ(token.size(), 64);
    // Only its hash is recorded, for that user in that establishment, a short while.
    EXPECT_EQ(rows(QStringLiteral("SELECT EMPREINTE, UTILISATEUR_ID, ETAB_ID, "
                                  "CASE WHEN DATEDIFF(SECOND FROM CURRENT_TIMESTAMP TO EXPIRATION) "
                                  "BETWEEN 60 AND 120 THEN 'court' END "
                                  "FROM JETON_LANCEMENT")),
        QStringList {
            rights::launchTokenHash(token) + QStringLiteral("|%1|%2|court").arg(user).arg(etabA) });
    // The launcher itself keeps no token in its environment.
    EXPECT_FALSE(qEnvironmentVariableIsSet(rights::kLaunchTokenVariable));

    // Each launch draws a token of its own.
    QFile::remove(moduleOut);
    // The first output was removed just before, so received() waits for this second module and
    // does not find the old file. Its result is not needed, only the wait.
    w->LanceModule(0);
    received(moduleOut);
    QFile again(moduleOut + QStringLiteral(".jeton"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_NE(QString::fromLatin1(again.readAll()), token);
    // The second launch adds a row and leaves the first one in place.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM JETON_LANCEMENT")).toInt(), 2);
}

TEST_F(Startdesk, AFailedLaunchSaysWhyAndTheNextPressIsIgnored)
{
    // Changed before start(), which is where the icons are filled.
    exec(QStringLiteral("UPDATE INSTALLATION SET FIC_EXE = :X WHERE DOMAINE_ID = :D"),
        { { "X", programDir + QStringLiteral("/absent") }, { "D", gal } });
    ModalScript script;
    script.dialog(typeLogin(QStringLiteral("DUPONT"), QStringLiteral("Sec-1")));
    auto w = start();
    ASSERT_TRUE(w->started());
    // Queued only now, since the box comes from LanceModule and not from the start.
    script.answer(QMessageBox::Ok);
    w->LanceModule(0);
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(script.boxes()[0].text,
        QStringLiteral("Problème au lancement du programme :\r\n   ") + programDir
            + QStringLiteral(
                "/absent\r\n   code erreur : 2 --> fichier non trouvé\r\n\r\n"
                "Nous vous conseillons de fermer cette session et de vous reconnecter.\r\n\r\n"
                "Si l'erreur se reproduit, demandez à votre administrateur \r\n"
                "de vérifier l'installation de TORVEL ainsi que votre poste de travail. "));
    // The failure makes the window ignore exactly one selection: after this call the domain name
    // is still empty, and the same call repeated sets it.
    w->SelectionneIcone(0);
    EXPECT_TRUE(startdesk::gNomDomaine.isEmpty());
    w->SelectionneIcone(0);
    EXPECT_EQ(startdesk::gNomDomaine, QStringLiteral("Gestion Alimentaire"));
}

TEST_F(Startdesk, IconsAreLaidOutByHundredPixelColumns)
{
    // SetUp already installed domain 1 in A, so covering it with the profile is enough for a
    // second icon.
    exec(QStringLiteral("INSERT INTO PROFIL_DOMAINE (PROFIL_ID, DOMAINE_ID) VALUES (:P, 1)"),
        { { "P", profil } });
    ModalScript script;
    script.dialog(typeLogin(QStringLiteral("DUPONT"), QStringLiteral("Sec-1")));
    auto w = start();
    ASSERT_EQ(w->gNbIcones, 2);
    // By domain code: GAL before PRO.
    EXPECT_EQ(w->gIdsDomaines, (QList<int> { int(gal), 1 }));
    // A width of 250 has room for two columns of 100. The second icon goes into column 1, so its
    // caption is at 100 + 10 = 110 and its image at 100 + 39 = 139, both in the first row.
    w->PositionneIcones(2, 250);
    EXPECT_EQ(w->gIcones[1].Image->pos(), QPoint(139, 10));
    EXPECT_EQ(w->gIcones[1].Libelle->pos(), QPoint(110, 40));
    // A width of 150 has room for one column only. The second icon returns to column 0, at 10 and
    // 39, and moves down by 90: the image from 10 to 100, the caption from 40 to 130.
    w->PositionneIcones(2, 150);
    EXPECT_EQ(w->gIcones[1].Image->pos(), QPoint(39, 100));
    EXPECT_EQ(w->gIcones[1].Libelle->pos(), QPoint(10, 130));
}

// No login step is queued, because the start must end before that dialog: once with no path in the
// settings, once with a path to a file that does not exist. Each case has its own message, and the
// second one names the file.
TEST_F(Startdesk, MissingSettingsOrDatabaseStopBeforeTheLogin)
{
    {
        sys::Settings::remove(sys::keys::Pelgar, sys::keys::ProfilesPath);
        ModalScript script;
        script.answer(QMessageBox::Ok);
        auto w = start();
        EXPECT_FALSE(w->started());
        EXPECT_EQ(script.texts(),
            QStringList { QStringLiteral("L'installation de l'application est incomplète.\r\n"
                                         "La base Profils est introuvable.\r\n"
                                         "Veuillez contacter votre B.O.M.U.") });
    }
    {
        // nameOf gives a path in the test's folder, but no database is copied there.
        const QString missing = dbs.nameOf(QStringLiteral("absente.fdb"));
        sys::Settings::setValue(sys::keys::Pelgar, sys::keys::ProfilesPath, missing);
        ModalScript script;
        script.answer(QMessageBox::Ok);
        auto w = start();
        EXPECT_FALSE(w->started());
        ASSERT_EQ(script.boxes().size(), 1u);
        EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Critical);
        EXPECT_EQ(script.boxes()[0].text,
            QStringLiteral("Installation de TORVEL incomplète.\r\n"
                           "Impossible de se connecter à la base de données:\r\n")
                + missing
                + QStringLiteral("\r\nLe fichier de la base de données est introuvable."));
    }
}

// ---------------------------------------------------------------- renaming a domain

class Renommage : public Startdesk
{
protected:
    // Adds the user TORVEL with three icons in establishment A. GAL comes through the profile of
    // the base fixture, GS1 through the same profile once linked to it, and PRO through profile 1.
    // GS1 is the one domain that the rename tests may change.
    void SetUp() override
    {
        Startdesk::SetUp();
        // TORVEL holds ADMINISTRATEUR (linked to PRO) and a profile of a domain of its own.
        torvel = scalar(
            QStringLiteral("SELECT UTILISATEUR_ID FROM UTILISATEUR WHERE LOGIN = 'TORVEL'"))
                     .toInt64();
        // TORVEL comes with the copied database, so its password is replaced by a known one.
        // Hashed as ADMIN and typed as admin, it matches because case is ignored.
        exec(QStringLiteral("UPDATE UTILISATEUR SET MOT_DE_PASSE = :M WHERE UTILISATEUR_ID = :U"),
            { { "M", rights::hashPassword(QStringLiteral("ADMIN")) }, { "U", torvel } });
        attachUser(torvel, etabA);
        // The name has a fixed head and a free tail: Internat, four blanks and the dash make 13
        // characters, xyz fills places 14 to 16, and the free part, Lycée Hugo, begins at 17.
        gs1 = addDomaine(QStringLiteral("GS1"), QStringLiteral("Internat    -xyzLycée Hugo"));
        // Neither covered by a profile nor installed, so it gives no icon. It only holds the name
        // that a rename of GS1 to Lycée Zola would produce.
        addDomaine(QStringLiteral("GS2"), QStringLiteral("Internat    -   Lycée Zola"));
        exec(QStringLiteral("INSERT INTO PROFIL_DOMAINE (PROFIL_ID, DOMAINE_ID) VALUES (:P, :D)"),
            { { "P", profil }, { "D", gs1 } });
        for (qint64 p : { qint64(1), profil })
            exec(QStringLiteral("INSERT INTO PROFIL_UTI (PROFIL_ID, UTILISATEUR_ID, ETAB_ID) "
                                "VALUES (:P, :U, :E)"),
                { { "P", p }, { "U", torvel }, { "E", etabA } });
        addInstallation(etabA, gs1, QStringLiteral("/srv/gs1.fdb"), QStringLiteral("x"),
            QStringLiteral("V1.2"));
    }
    // Logs in on the caller's script, so the test can go on queuing steps on it. The check of the
    // ids fixes the order the tests count on: index 1 is GS1.
    std::unique_ptr<TFm_Module> startTorvel(ModalScript& script)
    {
        script.dialog(typeLogin(QStringLiteral("TORVEL"), QStringLiteral("admin")));
        auto w = start();
        EXPECT_TRUE(w->started());
        // By code: GAL, GS1, PRO.
        EXPECT_EQ(w->gIdsDomaines, (QList<int> { int(gal), int(gs1), 1 }));
        return w;
    }
    // Read from the database over the fixture's connection, so it can be set against the name the
    // window keeps.
    QString nom(qint64 d)
    {
        return scalar(
            QStringLiteral("SELECT NOM_DOMAINE FROM DOMAINE WHERE DOMAINE_ID = :D"), { { "D", d } })
            .toString();
    }
    qint64 torvel = 0, gs1 = 0;
};

TEST_F(Renommage, OnlyTheAdministratorsCaptionsOfRenamableDomainsCarryThePopup)
{
    ModalScript script;
    auto w = startTorvel(script);
    // GAL (2) and PRO (1) come with the suite; GS1 may be renamed.
    for (std::size_t i = 0; i < w->gIcones.size(); ++i) {
        // gIdsDomaines and gIcones share their indexes, so an icon's domain is found by position.
        const bool renamable = w->gIdsDomaines.at(int(i)) == int(gs1);
        EXPECT_EQ(w->gIcones[i].Libelle->actions(),
            renamable ? QList<QAction*> { w->Modifierlenomdudomaine } : QList<QAction*> {})
            << i;
    }
    script.answer(QMessageBox::Ok);
    w->Modifierlenomdudomaine->trigger(); // the first icon (GAL, id 2) before any selection
    EXPECT_EQ(script.texts(), QStringList { QStringLiteral("Ce domaine n'est pas modifiable") });
    // The popup of a caption acts on its own domain.
    QLabel* libelle = w->gIcones.at(1).Libelle;
    // Stands in for a right click on the caption. The window has to select that icon before
    // opening the popup, otherwise the rename would act on the one selected earlier.
    Q_EMIT libelle->customContextMenuRequested(QPoint(2, 2));
    EXPECT_EQ(w->gIconeCourante, 1);
    EXPECT_TRUE(w->PpMnIcone->isVisible());
    // Closed again so that no open popup outlasts the test.
    w->PpMnIcone->hide();
}

TEST_F(Renommage, WhereNoDomainCanBeRenamedNoCaptionOffersIt)
{
    // Leaves TORVEL only profile 1, so GS1 no longer has an icon and no domain on show can be
    // renamed.
    exec(QStringLiteral("DELETE FROM PROFIL_UTI WHERE UTILISATEUR_ID = :U AND PROFIL_ID <> 1"),
        { { "U", torvel } });
    ModalScript script;
    script.dialog(typeLogin(QStringLiteral("TORVEL"), QStringLiteral("admin")));
    auto w = start();
    ASSERT_TRUE(w->started());
    // Guards the loop below, which would pass without checking anything if there were no icons.
    ASSERT_FALSE(w->gIcones.empty());
    for (const auto& i : w->gIcones)
        EXPECT_TRUE(i.Libelle->actions().isEmpty());
}

// Tries a taken name and then a free one in the same dialog. The accepted name must reach the
// database, the window's list, the global and the caption alike.
TEST_F(Renommage, ARenameKeepsTheHeadAndRefusesAnExistingName)
{
    ModalScript script;
    auto w = startTorvel(script);
    // The rename works on the current icon, so GS1 is selected first.
    w->SelectionneIcone(1);
    // A name another domain has: refused, the dialog stays; then a free name, confirmed.
    script.dialog(QStringLiteral("Fm_ModifDomaine"), [](QDialog& d) {
        // The head is shown as it will be saved: 13 characters kept, then three blanks where the
        // row still has xyz.
        EXPECT_EQ(child<QLineEdit>(d, "EdtNouveau1")->text(), QStringLiteral("Internat    -   "));
        auto* libre = child<QLineEdit>(d, "EdtNouveau2");
        EXPECT_EQ(libre->text(), QStringLiteral("Lycée Hugo"));
        // Joined to the head, this gives exactly the full name of GS2, so the comparison is made
        // on the whole name and not on the free part.
        libre->setText(QStringLiteral("Lycée Zola"));
        click(d, "btbValider");
        EXPECT_TRUE(d.isVisible());
        libre->setText(QStringLiteral("Lycée Camus"));
        click(d, "btbValider");
    });
    // In order of appearance: OK for the box about the existing name, then Yes to the
    // confirmation. The refused name is not put to confirmation.
    script.answer(QMessageBox::Ok).answer(QMessageBox::Yes);
    w->ModifierlenomdudomaineClick();
    // The 13 first characters stay; 14 to 16 become blanks.
    EXPECT_EQ(nom(gs1), QStringLiteral("Internat    -   Lycée Camus"));
    EXPECT_EQ(script.texts(),
        (QStringList { QStringLiteral("Un domaine portant ce nom existe déjà.\r\n"
                                      "Saisissez un autre nom de domaine.\r\n"),
            QStringLiteral("Confirmez-vous la modification du nom du domaine ?\r\n\r\n") }));
    // The window's copies are compared with the row just read, so none of them may still hold the
    // old name.
    EXPECT_EQ(w->gNomsDomaines.at(1), nom(gs1));
    EXPECT_EQ(startdesk::gNomDomaine, nom(gs1));
    EXPECT_EQ(
        w->gIcones[1].Libelle->text(), startdesk::LibelleIcone(nom(gs1), QStringLiteral("V1.2")));
}

TEST_F(Renommage, ARenameThatCannotBeSavedSaysSoAndTheDialogStaysForAnotherTry)
{
    exec(QStringLiteral("CREATE EXCEPTION E_REFUS 'refus'"));
    // Reads of DOMAINE still work, so the icons load as usual and only the save of the new name
    // fails.
    exec(QStringLiteral(
        "CREATE TRIGGER T_REFUS FOR DOMAINE BEFORE UPDATE AS BEGIN EXCEPTION E_REFUS; END"));
    ModalScript script;
    auto w = startTorvel(script);
    w->SelectionneIcone(1);
    const QString avant = nom(gs1);
    script.dialog(QStringLiteral("Fm_ModifDomaine"), [](QDialog& d) {
        child<QLineEdit>(d, "EdtNouveau2")->setText(QStringLiteral("Lycée Camus"));
        click(d, "btbValider");
        // The failed save leaves the dialog open with the text in it; the step then gives up
        // through the cancel button.
        EXPECT_TRUE(d.isVisible());
        click(d, "btbAnnuler");
    });
    script.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    w->ModifierlenomdudomaineClick();
    // The first box is the confirmation, answered Yes, and the second reports the failed save.
    ASSERT_EQ(script.boxes().size(), 2u);
    EXPECT_EQ(script.boxes()[1].icon, QMessageBox::Critical);
    // The expected text is fetched by its code through a second data module, not written out here.
    EXPECT_EQ(script.boxes()[1].text,
        startdesk::TDm_Chargement(program).Libelle(QStringLiteral("PROE0038XXXX")));
    EXPECT_EQ(nom(gs1), avant);
    EXPECT_EQ(w->gNomsDomaines.at(1), avant);
}

// Closing the window with an edited name asks first, and No returns to the dialog. The cancel
// button then closes it without a second question, which is why a single answer is queued and a
// single text expected.
TEST_F(Renommage, ClosingAnEditedRenameAsksAndNoKeepsTheNameUnchanged)
{
    ModalScript script;
    auto w = startTorvel(script);
    w->SelectionneIcone(1);
    const QString avant = nom(gs1);
    script.dialog(QStringLiteral("Fm_ModifDomaine"), [](QDialog& d) {
        child<QLineEdit>(d, "EdtNouveau2")->setText(QStringLiteral("Autre"));
        d.close(); // asks; No keeps it open
        EXPECT_TRUE(d.isVisible());
        click(d, "btbAnnuler");
    });
    script.answer(QMessageBox::No);
    w->ModifierlenomdudomaineClick();
    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral("Les modifications effectuées n'ont pas été enregistrées.\r\n"
                                     "Voulez-vous fermer sans enregistrer ?\r\n") });
    EXPECT_EQ(nom(gs1), avant);
    EXPECT_EQ(w->gNomsDomaines.at(1), avant);
}

} // namespace
