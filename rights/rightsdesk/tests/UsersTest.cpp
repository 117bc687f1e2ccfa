// Users and the profiles they hold per establishment: create, modify, merge and delete, on
// a real profiles database; the user dialog refusing what was typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <utility>

#include "platform/db/Save.h"
#include "rights/rightsdesk/ProfileWrites.h"
#include "rights/rightsdesk/TFm_MAJUtil.h"
#include "rights/rightsdesk/UserWrites.h"
#include "rights/rightsdesk/tests/RightsdeskFixture.h"

using namespace rightsdesk;

namespace
{

// Runs the save behind the user dialog without the dialog: questions are answered from a list, and
// the selection the save hands back is kept for the test to read.
class RightsdeskUsers : public rightsdesk_testing::RightsdeskFixture
{
protected:
    // The save of the dialog, answering the questions in turn; the questions asked. While
    // a question waits, `meanwhile` runs (another workstation's work).
    ResultatUtilisateur save(int user, const SaisieUtilisateur& input,
        std::vector<bool> answers = {}, QStringList* asked = nullptr,
        const std::function<void()>& meanwhile = {})
    {
        // Starts at -1 so that a save which sets no selection can be told from one that selects a
        // user.
        int selection = -1;
        const auto result = enregistreUtilisateur(
            dm, etabA, user, input,
            [&](const QString& text) {
                // A question never waits while a save holds its locks.
                EXPECT_EQ(db::Save::openOnThisThread(), 0) << text.toStdString();
                // The text is noted before anything else happens, so a question is in the list
                // even when it turns out to be unexpected.
                if (asked)
                    *asked << text;
                // Runs after the question is put and before its answer is returned, which is the
                // moment when another workstation can change what the question was based on.
                if (meanwhile)
                    meanwhile();
                // A question with no answer left fails the test and is answered no, so the save
                // gives up instead of writing on the strength of a question the test did not
                // foresee.
                if (answers.empty()) {
                    ADD_FAILURE() << "unexpected question: " << text.toStdString();
                    return false;
                }
                // Answers are used up from the front, one for each question; the vector is the
                // helper's own copy, so the caller's list is not touched.
                const bool a = answers.front();
                answers.erase(answers.begin());
                return a;
            },
            selection);
        lastSelection = selection;
        return result;
    }

    // Returns the stored form of the password, never the clear one, so tests compare it for
    // equality or pass it to passwordMatches.
    QString hashOf(int user)
    {
        return scalar(QStringLiteral("SELECT MOT_DE_PASSE FROM UTILISATEUR WHERE UTILISATEUR_ID "
                                     "= :U"),
            { { "U", user } })
            .toString();
    }

    // Selection left by the latest call of save, overwritten by the next one; read it before
    // saving again.
    int lastSelection = -1;
};

} // namespace

TEST_F(RightsdeskUsers, ANewUserGetsAHashedPasswordDefaultOptionsAndThisEstablishment)
{
    forms::ModalScript script;
    // User -1 asks for a creation. The last member of the input, the row as the window read it, is
    // left at its default because a new user has no earlier state to compare with.
    ASSERT_EQ(save(-1,
                  { QStringLiteral("DUPONT"), QStringLiteral("JEANNE"), QStringLiteral("JDUPONT"),
                      QStringLiteral("MDP-1") }),
        ResultatUtilisateur::Enregistre);
    EXPECT_TRUE(script.boxes().empty());
    const int id = lastSelection;
    // User 1 is the administrator of the fixture, so a created user must have a higher id.
    ASSERT_GT(id, 1);
    const QString hash = hashOf(id);
    EXPECT_TRUE(rights::isPasswordHash(hash));
    // The password was given as "MDP-1" and is checked as "mdp-1": case does not count when a
    // password is compared.
    EXPECT_TRUE(rights::passwordMatches(hash, QStringLiteral("mdp-1")));
    // The three options are joined into one string: "OOV" is O for BARRE_OUTILS, O for BARRE_ETAT
    // and V for MOSAIQUE. A missing row would give an empty list and fail too.
    EXPECT_EQ(rows(QStringLiteral("SELECT BARRE_OUTILS || BARRE_ETAT || MOSAIQUE FROM "
                                  "PARAM_AFFICH WHERE UTILISATEUR_ID = :U"),
                  { { "U", id } }),
        QStringList { QStringLiteral("OOV") });
    EXPECT_EQ(rows(QStringLiteral("SELECT ETAB_ID FROM UTI_ETAB WHERE UTILISATEUR_ID = :U"),
                  { { "U", id } }),
        QStringList { QString::number(etabA) });

    // The users of the establishment: TORVEL never listed, the password a fixed mask.
    const auto list = chargeUtilisateurs(dm, etabA, TriUtilisateurs::Nom);
    ASSERT_TRUE(list);
    // The fixture links TORVEL to this establishment as well, so a size of 1 proves that the list
    // leaves him out.
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->at(0).login, QStringLiteral("JDUPONT"));
}

TEST_F(RightsdeskUsers, ANamesakeInThisEstablishmentIsRefusedWithItsMessage)
{
    addUser(
        QStringLiteral("DUPONT"), QStringLiteral("JEANNE"), QStringLiteral("JDUPONT"), { etabA });
    struct Case {
        const char* what;
        SaisieUtilisateur input;
        QString code;
    };
    // Each input clashes with the stored user in one way only. The login case has another name,
    // the name case another login, so each must get its own message. The different letter case in
    // "jdupont" and "Dupont" shows that the search ignores case.
    const Case cases[] = {
        { "the same login",
            { QStringLiteral("AUTRE"), QStringLiteral("NOM"), QStringLiteral("jdupont"),
                QStringLiteral("X") },
            QStringLiteral("PROI0005XXXX") },
        { "the same name and first name",
            { QStringLiteral("Dupont"), QStringLiteral("JEANNE"), QStringLiteral("AUTRE"),
                QStringLiteral("X") },
            QStringLiteral("PROI0006XXXX") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        // No answers are given to save, so a yes or no question here would fail the test: inside
        // one establishment a namesake is refused outright, without a choice.
        EXPECT_EQ(save(-1, c.input), ResultatUtilisateur::Refuse);
        EXPECT_EQ(script.texts(), QStringList { texte(c.code) });
        // TORVEL and the user added above: the refused one was not written.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UTILISATEUR")), 2);
    }
}

TEST_F(RightsdeskUsers, ANamesakeOfAnotherEstablishmentIsLinkedHereOnlyWhenTheAdministratorSaysYes)
{
    const int other = addUser(
        QStringLiteral("MARTIN"), QStringLiteral("PAUL"), QStringLiteral("PMARTIN"), { etabB });
    const QString hash = hashOf(other);
    // No comes first, because it must leave the database as it was; the yes that follows then
    // starts from the same state and must be asked the same question.
    for (const bool yes : { false, true }) {
        SCOPED_TRACE(yes);
        QStringList asked;
        // The login "PM2" and the password "AUTRE" are typed on purpose to differ from the
        // namesake's: after a yes they must be dropped, since the existing user is linked and not
        // changed.
        EXPECT_EQ(save(-1,
                      { QStringLiteral("MARTIN"), QStringLiteral("PAUL"), QStringLiteral("PM2"),
                          QStringLiteral("AUTRE") },
                      { yes }, &asked),
            yes ? ResultatUtilisateur::Enregistre : ResultatUtilisateur::Abandonne);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0],
            QStringLiteral("Un utilisateur de même nom et de même prénom existe déjà\r\n"
                           "dans un autre établissement :\r\n MARTIN PAUL - login : PMARTIN - "
                           "établissement : 0440002B\r\nSouhaitez vous l'enregistrer dans votre "
                           "établissement ?"));
        // The link to this establishment is the one thing the answer decides: 0 after the no, 1
        // after the yes.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UTI_ETAB WHERE UTILISATEUR_ID = :U "
                                       "AND ETAB_ID = :E"),
                      { { "U", other }, { "E", etabA } }),
            yes ? 1 : 0);
    }
    // No new user, no display options: the namesake keeps its login and password.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UTILISATEUR")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PARAM_AFFICH")), 0);
    // An unchanged hash, salt included, shows that the password was not stored again, even with
    // the same value.
    EXPECT_EQ(hashOf(other), hash);
    // After the yes the selection is the namesake's id, so the caller's list can stand on the user
    // now linked here.
    EXPECT_EQ(lastSelection, other);
}

TEST_F(RightsdeskUsers, AModificationKeepsTheStoredPasswordWhenItsBoxesStayEmpty)
{
    const int user = addUser(
        QStringLiteral("DUPONT"), QStringLiteral("JEANNE"), QStringLiteral("JDUPONT"), { etabA });
    const QString before = hashOf(user);
    forms::ModalScript script;
    // The empty password means "leave it alone" for an existing user. The first name changes at
    // the same time, which proves that the save did write the row and did not simply skip it.
    ASSERT_EQ(save(user,
                  { QStringLiteral("DUPONT"), QStringLiteral("JEANNE-MARIE"),
                      QStringLiteral("JDUPONT"), QString() }),
        ResultatUtilisateur::Enregistre);
    EXPECT_EQ(hashOf(user), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PRENOM FROM UTILISATEUR WHERE UTILISATEUR_ID = :U"),
                  { { "U", user } })
                  .toString(),
        QStringLiteral("JEANNE-MARIE"));

    ASSERT_EQ(save(user,
                  { QStringLiteral("DUPONT"), QStringLiteral("JEANNE"), QStringLiteral("JDUPONT"),
                      QStringLiteral("NOUVEAU") }),
        ResultatUtilisateur::Enregistre);
    EXPECT_TRUE(rights::passwordMatches(hashOf(user), QStringLiteral("NOUVEAU")));
    // "SECRET" is the default password of addUser, so this checks that the earlier one stopped
    // working and not just that the new one works.
    EXPECT_FALSE(rights::passwordMatches(hashOf(user), QStringLiteral("SECRET")));
}

TEST_F(RightsdeskUsers, AUserOfSeveralEstablishmentsIsModifiedOnlyAfterTheListIsConfirmed)
{
    // The order of the three establishments is the order in which the question must list them.
    const int user = addUser(QStringLiteral("DUPONT"), QStringLiteral("JEANNE"),
        QStringLiteral("JDUPONT"), { etabA, etabB, etabC });
    // After a no the name must still be DUPONT, which is also what the second question has to
    // show. Running yes first would change the user and the text expected.
    for (const bool yes : { false, true }) {
        QStringList asked;
        EXPECT_EQ(save(user,
                      { QStringLiteral("DURAND"), QStringLiteral("JEANNE"),
                          QStringLiteral("JDUPONT"), QString() },
                      { yes }, &asked),
            yes ? ResultatUtilisateur::Enregistre : ResultatUtilisateur::Abandonne);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0],
            QStringLiteral("L'utilisateur DUPONT JEANNE a accès aux établissements suivants : "
                           "\r\n   - 0440001A\r\n   - 0440002B\r\n   - 0440003C\r\nLa mise à "
                           "jour sera effectuée pour tous ces établissements.\r\nConfirmez vous "
                           "la modification de cet utilisateur ?"));
        // The new name is stored once, in the user's own row shared by the three establishments,
        // which is why a change made from one of them needs the confirmation.
        EXPECT_EQ(scalar(QStringLiteral("SELECT NOM FROM UTILISATEUR WHERE UTILISATEUR_ID = :U"),
                      { { "U", user } })
                      .toString(),
            yes ? QStringLiteral("DURAND") : QStringLiteral("DUPONT"));
    }
}

TEST_F(RightsdeskUsers, TheListIsAskedAgainWhenAnotherWorkstationChangedItMeanwhile)
{
    const int user = addUser(QStringLiteral("DUPONT"), QStringLiteral("JEANNE"),
        QStringLiteral("JDUPONT"), { etabA, etabB });
    // Makes the callback add the link only once. std::exchange returns the old value, false at the
    // first question, and leaves true, so the second question finds nothing to insert; a second
    // insert would change the list again.
    bool linked = false;
    QStringList asked;
    EXPECT_EQ(save(user,
                  { QStringLiteral("DURAND"), QStringLiteral("JEANNE"), QStringLiteral("JDUPONT"),
                      QString() },
                  { true, true }, &asked,
                  [&] {
                      // While the first list is read, the user is given a third establishment.
                      if (!std::exchange(linked, true))
                          exec(QStringLiteral("INSERT INTO UTI_ETAB (ETAB_ID, UTILISATEUR_ID) "
                                              "VALUES (:E, :U)"),
                              { { "E", etabC }, { "U", user } });
                  }),
        ResultatUtilisateur::Enregistre);
    // The first yes was given to a list of two establishments. By the time the save could use it
    // there were three, so that answer no longer counts and the question is put again. With a
    // single question the third establishment would be changed without anybody having agreed to
    // it.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_FALSE(asked[0].contains(QStringLiteral("0440003C")));
    // Looks for the whole line, dash and line end included, so the code has to stand in the list
    // in its proper form.
    EXPECT_TRUE(asked[1].contains(QStringLiteral("   - 0440003C\r\n")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOM FROM UTILISATEUR WHERE UTILISATEUR_ID = :U"),
                  { { "U", user } })
                  .toString(),
        QStringLiteral("DURAND"));
}

TEST_F(RightsdeskUsers, ModifyingAUserIntoANamesakeOfAnotherEstablishmentMergesThemHere)
{
    // This user exists in etabB only; the one to be modified exists in etabA only and differs by
    // one letter, PAULO against PAUL. The modification below removes that letter and makes them
    // namesakes.
    const int kept = addUser(
        QStringLiteral("MARTIN"), QStringLiteral("PAUL"), QStringLiteral("PMARTIN"), { etabB });
    const int merged = addUser(
        QStringLiteral("MARTIN"), QStringLiteral("PAULO"), QStringLiteral("PM"), { etabA });
    const int profil = addProfil(QStringLiteral("CUISINE"), { 2 });
    // The profile is given to the user who will disappear, so that the test can see it move to the
    // other one.
    hold(merged, profil, etabA);
    // One question is expected, and the yes agrees to the merge.
    ASSERT_EQ(
        save(merged,
            { QStringLiteral("MARTIN"), QStringLiteral("PAUL"), QStringLiteral("PM"), QString() },
            { true }),
        ResultatUtilisateur::Enregistre);
    // The id that was passed in no longer exists after the merge, so a caller must go on with the
    // selection and not with the id it started from.
    EXPECT_EQ(lastSelection, kept);
    // The namesake now holds the profile and the link here; the merged user is gone.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PROFIL_UTI WHERE UTILISATEUR_ID = :U "
                                   "AND ETAB_ID = :E AND PROFIL_ID = :P"),
                  { { "U", kept }, { "E", etabA }, { "P", profil } }),
        1);
    // Two links: the one to etabB that the user already had, and the one to etabA taken over from
    // the merged user.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UTI_ETAB WHERE UTILISATEUR_ID = :U"),
                  { { "U", kept } }),
        2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UTILISATEUR WHERE UTILISATEUR_ID = :U"),
                  { { "U", merged } }),
        0);
}

TEST_F(RightsdeskUsers, DeletingAUserRemovesThisEstablishmentAndTheUserWithItsLast)
{
    const int profil = addProfil(QStringLiteral("CUISINE"), { 2 });
    const int twoEtabs = addUser(
        QStringLiteral("DUPONT"), QStringLiteral("JEANNE"), QStringLiteral("JD"), { etabA, etabB });
    const int oneEtab = addUser(
        QStringLiteral("MARTIN"), QStringLiteral("PAUL"), QStringLiteral("PM"), { etabA });
    // Both users get the profile in both establishments, even the one who is not linked to etabB.
    // The row in etabB lets the test see that a deletion touches the profiles of its own
    // establishment only.
    for (int u : { twoEtabs, oneEtab }) {
        hold(u, profil, etabA);
        hold(u, profil, etabB);
        exec(QStringLiteral("INSERT INTO PARAM_AFFICH VALUES (:U, 'O', 'O', 'H')"), { { "U", u } });
    }
    forms::ModalScript script;
    // Both deletions are made from etabA, with a different outcome: one user still has etabB
    // afterwards, the other has no establishment left.
    ASSERT_TRUE(supprimeUtilisateurEtab(dm, etabA, twoEtabs));
    ASSERT_TRUE(supprimeUtilisateurEtab(dm, etabA, oneEtab));
    struct Case {
        int user;
        int profils;
        int etabs;
        int users;
        int options;
    };
    // The numbers are the rows left in PROFIL_UTI, UTI_ETAB, UTILISATEUR and PARAM_AFFICH. The
    // first user loses one profile row and one link out of two and keeps the rest: 1, 1, 1, 1. The
    // second loses his last link, and with it his own row and his display options: 1, 0, 0, 0.
    for (const Case c : { Case { twoEtabs, 1, 1, 1, 1 }, Case { oneEtab, 1, 0, 0, 0 } }) {
        const rights_testing::Params p { { "U", c.user } };
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM PROFIL_UTI WHERE UTILISATEUR_ID = :U"), p),
            c.profils);
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM UTI_ETAB WHERE UTILISATEUR_ID = :U"), p),
            c.etabs);
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM UTILISATEUR WHERE UTILISATEUR_ID = :U"), p),
            c.users);
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM PARAM_AFFICH WHERE UTILISATEUR_ID = :U"), p),
            c.options);
    }
    // Neither call shows a box: a confirmation, where one is wanted, has to be asked before
    // supprimeUtilisateurEtab is called.
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(RightsdeskUsers, TheProfileTicksOfAUserAreSavedPerEstablishment)
{
    const int user = addUser(
        QStringLiteral("DUPONT"), QStringLiteral("JEANNE"), QStringLiteral("JD"), { etabA, etabB });
    const int cuisine = addProfil(QStringLiteral("CUISINE"), { 2 });
    const int magasin = addProfil(QStringLiteral("MAGASIN"), { 2 });
    // The user starts with MAGASIN in both establishments, so that removing it in one can be
    // checked against the other.
    hold(user, magasin, etabA);
    hold(user, magasin, etabB);
    const auto profils = chargeProfilsEtab(dm, etabA);
    ASSERT_TRUE(profils);
    QStringList names;
    for (const auto& p : *profils)
        names << p.nom;
    // The profiles come in order of name. Profile 1 also exists in the database and is not offered
    // in this list.
    EXPECT_EQ(names, (QStringList { QStringLiteral("CUISINE"), QStringLiteral("MAGASIN") }));

    // Each pair gives a profile and its tick. CUISINE was not held and is added, MAGASIN was held
    // and is removed, so one save covers both directions.
    ASSERT_TRUE(
        enregistreProfilsUtilisateur(dm, etabA, user, { { cuisine, true }, { magasin, false } }));
    EXPECT_EQ(*profilsUtilisateur(dm, etabA, user), std::vector<int> { cuisine });
    // etabB keeps MAGASIN: the same profile unticked in etabA is a separate row there.
    EXPECT_EQ(*profilsUtilisateur(dm, etabB, user), std::vector<int> { magasin });
    // Saved again unchanged: nothing written.
    const qint64 generator
        = scalar(QStringLiteral("SELECT GEN_ID(GEN_PROFIL_UTI_ID, 0) FROM RDB$DATABASE")).toInt64();
    // The ticks now match the rows, so no row should be inserted. The generator shows it, since
    // drawing an id moves it for good, whereas the rows alone would look the same after a delete
    // and a new insert.
    ASSERT_TRUE(
        enregistreProfilsUtilisateur(dm, etabA, user, { { cuisine, true }, { magasin, false } }));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT GEN_ID(GEN_PROFIL_UTI_ID, 0) FROM RDB$DATABASE")).toInt64(),
        generator);
}

TEST_F(RightsdeskUsers, TheDialogChecksWhatWasTypedAgainWhenOKIsClicked)
{
    struct Case {
        const char* what;
        QStringList typed; // name, first name, login, password, confirmation
        QString message;
        const char* focus;
    };
    // The cases follow the order of the checks. Missing values are named together in one message,
    // without the first name because that box holds "A", and the focus goes to the first empty
    // box. Then come the characters of the login and of the password, and last the confirmation:
    // "AB_1" has an accepted character and is refused only because "AB_2" differs.
    const Case cases[] = {
        { "empty boxes", { QString(), QStringLiteral("A"), QString(), QString(), QString() },
            QStringLiteral("La saisie des données de l'utilisateur est incomplète.\r\n"
                           "Renseignez le(s) champ(s) suivant(s):\r\n   - Nom\r\n   - Login\r\n"
                           "   - Mot de passe\r\n   - Confirmation du mot de passe\r\n"),
            "edtNom" },
        { "a blank in the login",
            { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("J D"), QStringLiteral("X"),
                QStringLiteral("X") },
            texte(QStringLiteral("PROI0012XXXX")), "edtLogin" },
        { "a hyphen in the login",
            { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("J-D"), QStringLiteral("X"),
                QStringLiteral("X") },
            texte(QStringLiteral("PROI0012XXXX")), "edtLogin" },
        { "a dot in the password",
            { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("JD"), QStringLiteral("X.Y"),
                QStringLiteral("X.Y") },
            texte(QStringLiteral("PROI0013XXXX")), "edtMotPasse" },
        { "a confirmation that differs",
            { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("JD"),
                QStringLiteral("AB_1"), QStringLiteral("AB_2") },
            texte(QStringLiteral("PROI0014XXXX")), "edtConfirmation" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFm_MAJUtil dialog(dm);
        // Same order as the texts in typed, so that the loop below can fill the boxes by index.
        QLineEdit* boxes[] = { dialog.edtNom, dialog.edtPrenom, dialog.edtLogin, dialog.edtMotPasse,
            dialog.edtConfirmation };
        forms::ModalScript script;
        script.dialog(QStringLiteral("Fm_MAJUtil"), [&](QDialog& d) {
            // setText puts the text in without key events, so whatever the boxes filter while
            // typing is bypassed and the check made by the OK button is tested on its own.
            for (int i = 0; i < 5; ++i)
                boxes[i]->setText(c.typed[i]);
            dialog.btnOK->click();
            EXPECT_TRUE(d.isVisible());
            // The focus is read by object name and after the message box has closed; with no
            // focused widget an empty name is compared, which fails the case without dereferencing
            // null.
            EXPECT_EQ(d.focusWidget() ? d.focusWidget()->objectName() : QString(),
                QString::fromLatin1(c.focus));
            // The dialog is still open after the refusal, and cancelling is what lets showIfReady
            // return.
            dialog.btnAnnuler->click();
        });
        script.answer(QMessageBox::Ok);
        forms::showIfReady(dialog);
        EXPECT_EQ(script.texts(), QStringList { c.message });
        EXPECT_EQ(dialog.utilisateurSel(), -1);
    }
    // The one user is TORVEL: none of the refused inputs reached the database.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UTILISATEUR")), 1);
}

TEST_F(RightsdeskUsers, TheDialogTurnsWhatIsTypedToUpperCaseAndHoldsEightPasswordCharacters)
{
    TFm_MAJUtil dialog(dm);
    // Both boxes need the same limit. If the confirmation took more characters than the password,
    // a long password typed twice would be cut in one box only and never match.
    EXPECT_EQ(dialog.edtMotPasse->maxLength(), 8);
    EXPECT_EQ(dialog.edtConfirmation->maxLength(), 8);
    EXPECT_EQ(dialog.edtMotPasse->echoMode(), QLineEdit::Password);
    forms::ModalScript script;
    script.dialog(QStringLiteral("Fm_MAJUtil"), [&](QDialog&) {
        // Real key presses are sent here, unlike setText in the other tests, because the upper
        // case and the length limit are to be seen while typing.
        dialog.edtNom->setFocus();
        QTest::keyClicks(dialog.edtNom, QStringLiteral("dupont"));
        QTest::keyClicks(dialog.edtPrenom, QStringLiteral("jeanne"));
        QTest::keyClicks(dialog.edtLogin, QStringLiteral("jd"));
        // Nine letters for a box of eight: the "i" is dropped and ABCDEFGH remains, which matches
        // the eight letters typed as confirmation.
        QTest::keyClicks(dialog.edtMotPasse, QStringLiteral("abcdefghi"));
        QTest::keyClicks(dialog.edtConfirmation, QStringLiteral("abcdefgh"));
        EXPECT_EQ(dialog.edtNom->text(), QStringLiteral("DUPONT"));
        EXPECT_EQ(dialog.edtMotPasse->text(), QStringLiteral("ABCDEFGH"));
        // The input is valid, so OK saves and closes the dialog by itself; no Annuler is needed to
        // end it.
        dialog.btnOK->click();
    });
    forms::showIfReady(dialog);
    EXPECT_TRUE(script.boxes().empty());
    ASSERT_GT(dialog.utilisateurSel(), 1);
    // The box held "ABCDEFGH" and the check uses small letters: the stored hash matches whatever
    // the case, and it covers the eight characters kept, not the nine typed.
    EXPECT_TRUE(rights::passwordMatches(
        scalar(QStringLiteral("SELECT MOT_DE_PASSE FROM UTILISATEUR WHERE LOGIN = 'JD'"))
            .toString(),
        QStringLiteral("abcdefgh")));
}

TEST_F(RightsdeskUsers, ALoginIsStoredInUpperCaseHoweverItWasEntered)
{
    // One script covers both halves of the test, so the check at the end also proves that the save
    // made without the dialog showed no box.
    forms::ModalScript script;
    // Pasted into the dialog: the key rule never saw it.
    {
        TFm_MAJUtil dialog(dm);
        script.dialog(QStringLiteral("Fm_MAJUtil"), [&](QDialog&) {
            dialog.edtNom->setText(QStringLiteral("MARTIN"));
            dialog.edtPrenom->setText(QStringLiteral("LUC"));
            // The only text in small letters here; the other boxes already hold capitals, so the
            // result depends on how the login is treated.
            dialog.edtLogin->setText(QStringLiteral("lmartin"));
            dialog.edtMotPasse->setText(QStringLiteral("MDP-2"));
            dialog.edtConfirmation->setText(QStringLiteral("MDP-2"));
            dialog.btnOK->click();
        });
        forms::showIfReady(dialog);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT LOGIN FROM UTILISATEUR WHERE NOM = 'MARTIN'")),
        QStringList { QStringLiteral("LMARTIN") });
    // Modified through the save itself.
    const int id = scalar(QStringLiteral("SELECT UTILISATEUR_ID FROM UTILISATEUR WHERE NOM = "
                                         "'MARTIN'"))
                       .toInt();
    // Goes past the dialog to show that the save does the conversion itself: "Luc.m" becomes
    // "LUC.M" whatever the caller passed.
    ASSERT_EQ(save(id,
                  { QStringLiteral("MARTIN"), QStringLiteral("LUC"), QStringLiteral("Luc.m"),
                      QString() }),
        ResultatUtilisateur::Enregistre);
    EXPECT_EQ(rows(QStringLiteral("SELECT LOGIN FROM UTILISATEUR WHERE UTILISATEUR_ID = :U"),
                  { { "U", id } }),
        QStringList { QStringLiteral("LUC.M") });
    EXPECT_TRUE(script.boxes().empty());
}

// Names, first names and profile names are kept in upper case however they were entered,
// so that two profiles never differ only by case.
TEST_F(RightsdeskUsers, NamesAndProfileNamesAreStoredInUpperCaseHoweverTheyWereEntered)
{
    forms::ModalScript script;
    // The accented letter is there to show that the conversion is not limited to A to Z: "élise"
    // has to be stored as "ÉLISE".
    ASSERT_EQ(save(-1,
                  { QStringLiteral("Dupont"), QStringLiteral("jeanne-élise"), QStringLiteral("jd"),
                      QStringLiteral("MDP-1") }),
        ResultatUtilisateur::Enregistre);
    const int id = lastSelection;
    const QString user
        = QStringLiteral("SELECT NOM || '|' || PRENOM FROM UTILISATEUR WHERE UTILISATEUR_ID = :U");
    EXPECT_EQ(rows(user, { { "U", id } }), QStringList { QStringLiteral("DUPONT|JEANNE-ÉLISE") });
    // The same rule is checked on a modification, which takes a different path from a creation.
    ASSERT_EQ(save(id,
                  { QStringLiteral("Durand"), QStringLiteral("Jeanne"), QStringLiteral("JD"),
                      QString() }),
        ResultatUtilisateur::Enregistre);
    EXPECT_EQ(rows(user, { { "U", id } }), QStringList { QStringLiteral("DURAND|JEANNE") });

    const int profil = creeProfil(dm, QStringLiteral("Cuisine"), { 2 });
    ASSERT_GT(profil, 0);
    const QString name = QStringLiteral("SELECT NOM_PROFIL FROM PROFIL WHERE PROFIL_ID = :P");
    EXPECT_EQ(rows(name, { { "P", profil } }), QStringList { QStringLiteral("CUISINE") });
    // The same name in other letters is the same profile's.
    EXPECT_EQ(compteProfilsNom(dm, QStringLiteral("cuisine"), -1), 1);
    // The old name is given in capitals, as stored, because a difference from the stored name
    // makes the save a conflict. The new one is given in mixed case and must come back in
    // capitals.
    ASSERT_TRUE(modifieProfil(
        dm, profil, QStringLiteral("CUISINE"), QStringLiteral("Cuisine centrale"), {}));
    EXPECT_EQ(rows(name, { { "P", profil } }), QStringList { QStringLiteral("CUISINE CENTRALE") });
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(RightsdeskUsers, TextPastedIntoTheDialogTurnsToUpperCase)
{
    TFm_MAJUtil dialog(dm);
    // The password boxes are left out: this concerns the three texts that are stored in readable
    // form.
    for (QLineEdit* edit : { dialog.edtNom, dialog.edtPrenom, dialog.edtLogin }) {
        // Set again for each box, so that each one starts from small letters whatever happened to
        // the clipboard before.
        QApplication::clipboard()->setText(QStringLiteral("dupont"));
        // A paste arrives as a whole text and not key by key, so a conversion tied to key presses
        // alone would miss it.
        edit->paste(); // the edit menu's "Coller"
        EXPECT_EQ(edit->text(), QStringLiteral("DUPONT")) << edit->objectName().toStdString();
    }
}
