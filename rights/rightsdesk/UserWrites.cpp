/*
 * Reads and writes the users of an establishment, their profile links and their display options.
 * Reads go through TDm_Main::lit and give nullopt on failure, which callers must tell apart from
 * an empty list. Writes run as a function inside Ecriture::run, where an exception abandons the
 * whole save. The writes on users and their links lock the establishment first, then users, then
 * profiles, by increasing key within a kind, so that concurrent saves do not block each other.
 * enregistreUtilisateur repeats its save until no unanswered question is left.
 */
#include "rights/rightsdesk/UserWrites.h"

#include <QStringList>

#include <algorithm>

#include "platform/db/Error.h"
#include "platform/forms/Saves.h"
#include "rights/rightsdesk/Globale.h"
#include "rights/rightsdesk/TDm_Main.h"
#include "rights/toolbox/PasswordHash.h"

namespace rightsdesk
{
namespace
{

// SupprimeUtilisateur: the user and its display options.
void supprimeUtilisateur(Ecriture& e, int utilisateurId)
{
    // Links in UTI_ETAB and PROFIL_UTI are not touched here: callers delete them or move them to
    // another user first, and call this once the user has no establishment left.
    const Params p { { QStringLiteral("U"), utilisateurId } };
    e.exec(QStringLiteral("PROE0005XXXX"),
        QStringLiteral("DELETE FROM UTILISATEUR WHERE UTILISATEUR_ID = :U"), p);
    e.exec(QStringLiteral("PROE0006XXXX"),
        QStringLiteral("DELETE FROM PARAM_AFFICH WHERE UTILISATEUR_ID = :U"), p);
}

// COUNT(*) gives one row even when nothing matches, so the two at(0) hold and a user without links
// yields 0.
int compteEtabsUtilisateur(Ecriture& e, int utilisateurId, QChar kind)
{
    return entierDe(e.select(QStringLiteral("PROE0004XXXX"),
                         QStringLiteral("SELECT COUNT(*) FROM UTI_ETAB WHERE UTILISATEUR_ID = :U"),
                         { { QStringLiteral("U"), utilisateurId } }, kind)
                        .at(0)
                        .at(0));
}

int compteLiens(Ecriture& e, int etabId, int utilisateurId)
{
    return entierDe(
        e.select(QStringLiteral("PROE0004XXXX"),
             QStringLiteral("SELECT COUNT(*) FROM UTI_ETAB WHERE UTILISATEUR_ID = :U "
                            "AND ETAB_ID = :E"),
             { { QStringLiteral("U"), utilisateurId }, { QStringLiteral("E"), etabId } })
            .at(0)
            .at(0));
}

// Looks for another user with the same name and first name, or with the same login, ignoring case.
// The result is 1 for a match in this establishment, 2 for a match found only elsewhere; without a
// match the default Homonyme is returned. The inner joins give one row per user and establishment,
// so a user linked to no establishment is not found. exclu keeps a modified user from matching
// itself.
Homonyme chercheHomonyme(Ecriture& e, int etabId, int exclu, const SaisieUtilisateur& saisie)
{
    const auto rows = e.select(QStringLiteral("PROE0013XXXX"),
        QStringLiteral("SELECT U.NOM, U.PRENOM, U.LOGIN, U.UTILISATEUR_ID, E.ETAB_ID, E.UAJ "
                       "FROM UTILISATEUR U "
                       "JOIN UTI_ETAB UE ON UE.UTILISATEUR_ID = U.UTILISATEUR_ID "
                       "JOIN ETAB E ON E.ETAB_ID = UE.ETAB_ID "
                       "WHERE U.UTILISATEUR_ID <> :P_UTI_ID AND ((UPPER(U.NOM) = UPPER(:P_NOM) "
                       "AND UPPER(U.PRENOM) = UPPER(:P_PRENOM)) OR UPPER(U.LOGIN) = "
                       "UPPER(:P_LOGIN)) ORDER BY U.UTILISATEUR_ID, E.ETAB_ID"),
        { { QStringLiteral("P_UTI_ID"), exclu }, { QStringLiteral("P_NOM"), saisie.nom },
            { QStringLiteral("P_PRENOM"), saisie.prenom },
            { QStringLiteral("P_LOGIN"), saisie.login } },
        kMiseAJour);
    Homonyme h;
    if (rows.empty())
        return h;
    auto memeNom = [&](const std::vector<db::Value>& r) {
        return texteDe(r[0]).toUpper() == saisie.nom.toUpper()
            && texteDe(r[1]).toUpper() == saisie.prenom.toUpper();
    };
    // A match in this establishment wins wherever it stands in the rows. For establishment 3, rows
    // (user 7, establishment 1) and (user 9, establishment 3) give user 9 and result 1, because
    // this case refuses the save while the other merely asks.
    for (const auto& r : rows) {
        if (entierDe(r[4]) == etabId) {
            h.resultat = 1;
            h.id = entierDe(r[3]);
            h.memeNom = memeNom(r);
            h.message = e.dm().texte(
                h.memeNom ? QStringLiteral("PROI0006XXXX") : QStringLiteral("PROI0005XXXX"));
            return h;
        }
    }
    // Elsewhere, the same name counts for more than the same login: if user 4 shares the login and
    // user 8 the name, user 8 is chosen. With logins alone, the first row stands, which is the
    // lowest user key.
    const std::vector<db::Value>* choisi = &rows.front();
    for (const auto& r : rows) {
        if (memeNom(r)) {
            choisi = &r;
            break;
        }
    }
    const auto& r = *choisi;
    h.resultat = 2;
    h.id = entierDe(r[3]);
    h.memeNom = memeNom(r);
    // This text is also what EcritureUtilisateur remembers as accepted. It carries the name, login
    // and establishment found, so a namesake with other details gives another text and is asked
    // about anew.
    h.message = (h.memeNom ? QStringLiteral("Un utilisateur de même nom et de même prénom existe "
                                            "déjà\r\n")
                           : QStringLiteral("Un utilisateur de même login existe déjà\r\n"))
        + QStringLiteral("dans un autre établissement :") + QStringLiteral("\r\n")
        + QStringLiteral(" ") + texteDe(r[0]) + QStringLiteral(" ") + texteDe(r[1])
        + QStringLiteral(" - login : ") + texteDe(r[2]) + QStringLiteral(" - établissement : ")
        + texteDe(r[5]) + QStringLiteral("\r\n")
        + QStringLiteral("Souhaitez vous l'enregistrer dans votre établissement ?");
    return h;
}

// ListeEtabsUtilisateur: the question of a modification for a user of several
// establishments.
QString listeEtabsUtilisateur(
    Ecriture& e, int utilisateurId, const QString& nom, const QString& prenom)
{
    // The establishments are part of the question: if another workstation links the user to one
    // more before the save is run again, the text differs from the accepted one and the user is
    // asked again.
    const auto rows = e.select(QStringLiteral("PROE0007XXXX"),
        QStringLiteral("SELECT DISTINCT E.UAJ FROM UTI_ETAB UE JOIN ETAB E ON E.ETAB_ID = "
                       "UE.ETAB_ID WHERE UE.UTILISATEUR_ID = :U"),
        { { QStringLiteral("U"), utilisateurId } }, kMiseAJour);
    QString text = QStringLiteral("L'utilisateur ") + nom + QStringLiteral(" ") + prenom
        + QStringLiteral(" a accès aux établissements suivants : ") + QStringLiteral("\r\n");
    for (const auto& r : rows)
        text += QStringLiteral("   - ") + texteDe(r[0]) + QStringLiteral("\r\n");
    return text + QStringLiteral("La mise à jour sera effectuée pour tous ces établissements.")
        + QStringLiteral("\r\n")
        + QStringLiteral("Confirmez vous la modification de cet utilisateur ?");
}

const TableLien kUtiEtab { QStringLiteral("UTI_ETAB"), QStringLiteral("UTI_ETAB_ID"),
    QStringLiteral("PROE0004XXXX"), QStringLiteral("PROE0035XXXX"),
    QStringLiteral("PROE0004XXXX") };
// The codes agree with the direct statements on the same table: PROE0002XXXX is also used by
// profilsUtilisateur to read it, PROE0003XXXX by ecritSuppressionUtilisateur to delete from it.
const TableLien kProfilUti { QStringLiteral("PROFIL_UTI"), QStringLiteral("PROFIL_UTI_ID"),
    QStringLiteral("PROE0002XXXX"), QStringLiteral("PROE0008XXXX"),
    QStringLiteral("PROE0003XXXX") };

void lieUtilisateurEtab(Ecriture& e, int utilisateurId, int etabId)
{
    insereLien(e, kUtiEtab,
        { { QStringLiteral("ETAB_ID"), etabId },
            { QStringLiteral("UTILISATEUR_ID"), utilisateurId } });
}

// Locks the establishment and the user, who must still be linked to it (else refuses the
// save: another workstation deleted the user, or took it out of the establishment).
void verrouilleUtilisateurEtab(Ecriture& e, int etabId, int utilisateurId)
{
    // The establishment comes before the user, as in EcritureUtilisateur::ecrit, and the user is
    // not locked when the establishment is gone. The link is counted after both locks, so that a
    // save taking the same locks cannot remove it between the check and the writes that follow.
    // All three failures show the same message.
    rights::ProfilesLocks verrous = e.verrous();
    const bool etab = verrous.etablissement(etabId);
    if (!etab || !verrous.utilisateur(utilisateurId))
        throw forms::SaveRefused(kUtilisateurSupprime);
    if (compteLiens(e, etabId, utilisateurId) == 0)
        throw forms::SaveRefused(kUtilisateurSupprime);
}

} // namespace

// The list is taken by value because it is reordered. Sorting gives all callers one order of
// locking: {5, 2} and {2, 5} both lock 2, then 5, so neither save can hold what the other waits
// for. Duplicates are locked once, an empty list locks nothing, and a single missing profile
// refuses the whole save.
void verrouilleProfils(Ecriture& e, std::vector<int> profils)
{
    std::sort(profils.begin(), profils.end());
    profils.erase(std::unique(profils.begin(), profils.end()), profils.end());
    rights::ProfilesLocks verrous = e.verrous();
    for (int profil : profils)
        if (!verrous.profil(profil))
            throw forms::SaveRefused(kProfilSupprime);
}

// colonnes holds the linked columns without the table's own key, which is drawn here; it needs at
// least one entry for the statement to be valid. No check is made for an existing link, which is
// up to the caller.
void insereLien(Ecriture& e, const TableLien& lien, const Params& colonnes)
{
    // The table and column names are fixed in the code (the link tables of this file and of
    // ProfileWrites); the values go in as parameters.
    QStringList noms;
    for (const auto& [nom, valeur] : colonnes)
        noms << nom;
    Params insert = colonnes;
    insert.emplace_back(lien.cle, e.ident(lien.cle));
    // For kUtiEtab with ETAB_ID and UTILISATEUR_ID this gives INSERT INTO UTI_ETAB (UTI_ETAB_ID,
    // ETAB_ID, UTILISATEUR_ID) VALUES (:UTI_ETAB_ID, :ETAB_ID, :UTILISATEUR_ID). The parameters
    // are bound by name, so the key may come last in the list.
    e.exec(lien.codeInsertion,
        QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (:%2, :%4)")
            .arg(lien.table, lien.cle, noms.join(QStringLiteral(", ")),
                noms.join(QStringLiteral(", :"))),
        insert, kInsertion);
}

// Brings the link to the state of the tick. The row is looked up first, so a tick already stored
// is not inserted twice and an absent link is not deleted: saving an unchanged list writes
// nothing. colonnes must identify the link completely, since a deletion removes every row that
// matches it.
void cocheLien(Ecriture& e, const TableLien& lien, const Params& colonnes, bool coche)
{
    QStringList conditions;
    for (const auto& [nom, valeur] : colonnes)
        conditions << nom + QStringLiteral(" = :") + nom;
    // Two columns A and B become "A = :A AND B = :B". The same condition serves the lookup and the
    // deletion, so both see the same rows.
    const QString ligne = conditions.join(QStringLiteral(" AND "));
    const bool existe
        = !e.select(lien.codeLecture,
                QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(lien.table, ligne), colonnes)
               .empty();
    if (coche && !existe)
        insereLien(e, lien, colonnes);
    else if (!coche && existe)
        e.exec(lien.codeSuppression,
            QStringLiteral("DELETE FROM %1 WHERE %2").arg(lien.table, ligne), colonnes,
            kSuppression);
}

// The administrator's account is left out by its login. An empty list means that the establishment
// has no other user; nullopt means that the read failed.
std::optional<std::vector<UtilisateurLigne>> chargeUtilisateurs(
    TDm_Main& dm, int etabId, TriUtilisateurs tri)
{
    // The order column is one of two fixed names.
    const QString ordre
        = tri == TriUtilisateurs::Nom ? QStringLiteral("U.NOM") : QStringLiteral("U.LOGIN");
    // A parameter can carry a value but not a column name, so the order column is joined into the
    // text. The user key at the end settles ties, which keeps users of equal name in the same
    // order from one load to the next.
    const auto rows = dm.lit(
        QStringLiteral("SELECT U.NOM, U.PRENOM, U.LOGIN, U.UTILISATEUR_ID FROM UTI_ETAB UE "
                       "JOIN UTILISATEUR U ON U.UTILISATEUR_ID = UE.UTILISATEUR_ID "
                       "WHERE UE.ETAB_ID = :P_ETAB_ID AND U.LOGIN <> :ADMIN ORDER BY ")
            + ordre + QStringLiteral(" COLLATE PXW_INTL, U.UTILISATEUR_ID"),
        { { QStringLiteral("P_ETAB_ID"), etabId },
            { QStringLiteral("ADMIN"), kLoginAdministrateur } },
        {}, QStringLiteral("PROE0013XXXX"));
    if (!rows)
        return std::nullopt;
    std::vector<UtilisateurLigne> result;
    for (const auto& r : *rows)
        result.push_back({ texteDe(r[0]), texteDe(r[1]), texteDe(r[2]), entierDe(r[3]) });
    return result;
}

// Lists the profiles having at least one domain installed in the establishment; a profile without
// any domain is therefore absent. EXISTS is used rather than a join so that a profile with three
// installed domains appears once, not three times. When :AVEC is 1 the test on the administrator
// profile's name no longer excludes anything.
std::optional<std::vector<ProfilLigne>> profilsEtab(
    TDm_Main& dm, int etabId, bool avecAdministrateur, const QString& vide, const QString& echec)
{
    const auto rows = dm.lit(
        QStringLiteral("SELECT P.NOM_PROFIL, P.PROFIL_ID FROM PROFIL P WHERE EXISTS (SELECT 1 "
                       "FROM INSTALLATION I JOIN PROFIL_DOMAINE PD ON PD.DOMAINE_ID = "
                       "I.DOMAINE_ID WHERE I.ETAB_ID = :P_ETAB_ID AND PD.PROFIL_ID = "
                       "P.PROFIL_ID) AND (:AVEC = 1 OR P.NOM_PROFIL <> :ADMIN) "
                       "ORDER BY P.NOM_PROFIL COLLATE PXW_INTL"),
        { { QStringLiteral("P_ETAB_ID"), etabId },
            { QStringLiteral("AVEC"), avecAdministrateur ? 1 : 0 },
            { QStringLiteral("ADMIN"), kProfilAdministrateur } },
        vide, echec);
    if (!rows)
        return std::nullopt;
    std::vector<ProfilLigne> result;
    for (const auto& r : *rows)
        result.push_back({ texteDe(r[0]), entierDe(r[1]) });
    return result;
}

std::optional<std::vector<ProfilLigne>> chargeProfilsEtab(TDm_Main& dm, int etabId)
{
    return profilsEtab(
        dm, etabId, false, QStringLiteral("PROI0001XXXX"), QStringLiteral("PROE0001XXXX"));
}

// DISTINCT gives a profile once even if several link rows carry it. An empty list is a user
// without profiles in this establishment, whereas nullopt is a failed read that must not be shown
// as "no profile".
std::optional<std::vector<int>> profilsUtilisateur(TDm_Main& dm, int etabId, int utilisateurId)
{
    const auto rows
        = dm.lit(QStringLiteral("SELECT DISTINCT PROFIL_ID FROM PROFIL_UTI WHERE ETAB_ID = "
                                ":P_ETAB_ID AND UTILISATEUR_ID = :P_UTILISATEUR_ID"),
            { { QStringLiteral("P_ETAB_ID"), etabId },
                { QStringLiteral("P_UTILISATEUR_ID"), utilisateurId } },
            {}, QStringLiteral("PROE0002XXXX"));
    if (!rows)
        return std::nullopt;
    std::vector<int> result;
    for (const auto& r : *rows)
        result.push_back(entierDe(r[0]));
    return result;
}

bool enregistreProfilsUtilisateur(
    TDm_Main& dm, int etabId, int utilisateurId, const std::vector<std::pair<int, bool>>& coches)
{
    // The save as a whole is of kind kAutre because it may both insert and delete links; the
    // statements below it pass their own kind.
    Ecriture ecriture(dm, kAutre);
    return ecriture.run(
        [&](Ecriture& e) { ecritProfilsUtilisateur(e, etabId, utilisateurId, coches); });
}

void ecritProfilsUtilisateur(
    Ecriture& e, int etabId, int utilisateurId, const std::vector<std::pair<int, bool>>& coches)
{
    verrouilleUtilisateurEtab(e, etabId, utilisateurId);
    // Only ticked profiles are locked and required to exist. For (4, ticked), (6, unticked), (2,
    // ticked), profiles 2 and 4 are locked; profile 6 having been deleted elsewhere does not stop
    // the save, since its link is merely to be removed.
    std::vector<int> profilsCoches;
    for (const auto& [profil, coche] : coches)
        if (coche)
            profilsCoches.push_back(profil);
    verrouilleProfils(e, profilsCoches);
    // Profiles absent from coches keep their links: unticking must be passed explicitly as false.
    for (const auto& [profil, coche] : coches)
        cocheLien(e, kProfilUti,
            { { QStringLiteral("UTILISATEUR_ID"), utilisateurId },
                { QStringLiteral("ETAB_ID"), etabId }, { QStringLiteral("PROFIL_ID"), profil } },
            coche);
}

bool supprimeUtilisateurEtab(TDm_Main& dm, int etabId, int utilisateurId)
{
    Ecriture ecriture(dm, kSuppression);
    return ecriture.run(
        [&](Ecriture& e) { ecritSuppressionUtilisateur(e, etabId, utilisateurId); });
}

void ecritSuppressionUtilisateur(Ecriture& e, int etabId, int utilisateurId)
{
    // Checks first that the link still exists, so a second removal from another workstation is
    // refused instead of passing silently.
    verrouilleUtilisateurEtab(e, etabId, utilisateurId);
    const Params p { { QStringLiteral("U"), utilisateurId }, { QStringLiteral("E"), etabId } };
    e.exec(QStringLiteral("PROE0003XXXX"),
        QStringLiteral("DELETE FROM PROFIL_UTI WHERE UTILISATEUR_ID = :U AND ETAB_ID = :E"), p);
    e.exec(QStringLiteral("PROE0004XXXX"),
        QStringLiteral("DELETE FROM UTI_ETAB WHERE UTILISATEUR_ID = :U AND ETAB_ID = :E"), p);
    // Counted after the deletion, so 0 means that this was the last establishment. A user of
    // establishments 3 and 5 removed from 3 leaves a count of 1 and stays; removed from 5 as well,
    // it disappears with its display options.
    if (compteEtabsUtilisateur(e, utilisateurId, kSuppression) == 0)
        supprimeUtilisateur(e, utilisateurId);
}

// A negative utilisateurId creates a user. Refuse is a save that failed, with the dialog still of
// use; Abandonne is a question answered No or a modified user that no longer exists.
// utilisateurSel changes only on success, while homonyme, when given, receives the outcome of the
// latest attempt even if nothing was saved.
ResultatUtilisateur enregistreUtilisateur(TDm_Main& dm, int etabId, int utilisateurId,
    const SaisieUtilisateur& entree, const Question& question, int& utilisateurSel,
    Homonyme* homonyme)
{
    EcritureUtilisateur ecriture { etabId, utilisateurId, entree };
    // Names and logins are kept in upper case, as the launcher reads them, however they
    // were entered.
    for (QString* texte : { &ecriture.saisie.nom, &ecriture.saisie.prenom, &ecriture.saisie.login })
        *texte = texte->toUpper();
    // A question is asked between saves, never while one is open: the save that meets one
    // rolls back, the question is asked, and a Yes runs the save again, which asks only what
    // it was not answered yet (another workstation may have changed what it asks meanwhile).
    for (;;) {
        // These are reset for each attempt: a question left over from the previous one would be
        // taken as still pending if this attempt failed for another reason.
        ecriture.enAttente.clear();
        ecriture.abandon = ResultatUtilisateur::Refuse;
        ecriture.selection = utilisateurSel;
        const bool saved = Ecriture(dm, kMiseAJour).run([&](Ecriture& e) { ecriture.ecrit(e); });
        if (homonyme)
            *homonyme = ecriture.homonyme;
        if (saved) {
            utilisateurSel = ecriture.selection;
            return ResultatUtilisateur::Enregistre;
        }
        // No question pending means that the save failed by itself, so asking and running again
        // would not help.
        if (ecriture.enAttente.isEmpty())
            return ecriture.abandon;
        if (!question(ecriture.enAttente))
            return ResultatUtilisateur::Abandonne;
        // Answers accumulate over the attempts. After a Yes about a namesake, the next attempt
        // finds the same text accepted and goes on; should it meet a different question, the loop
        // asks that one too and keeps the first answer.
        ecriture.acceptees << ecriture.enAttente;
    }
}

// Takes one of three paths: create a user or link an accepted namesake, modify the user in place,
// or merge it into the namesake. Questions and checks come before the first write on each path,
// and selection is set to the user to show afterwards.
void EcritureUtilisateur::ecrit(Ecriture& e)
{
    // Leaves the save by exception when the text has not been accepted yet, without a message
    // since the caller will show the question itself. Code after a call to demande therefore runs
    // only with a Yes.
    const auto demande = [&](const QString& texte) {
        if (!acceptees.contains(texte)) {
            enAttente = texte;
            throw Ecriture::Echec(kSansMessage);
        }
    };
    rights::ProfilesLocks verrous = e.verrous();
    const Homonyme h = chercheHomonyme(e, etabId, utilisateurId, saisie);
    homonyme = h;
    int garde = -1; // the namesake kept
    // A match in this establishment cannot be accepted. enAttente stays empty, so
    // enregistreUtilisateur returns Refuse instead of asking.
    if (h.resultat == 1)
        throw Ecriture::Echec(kSansMessage, h.message);
    if (h.resultat == 2) {
        demande(h.message);
        garde = h.id;
    }
    // A user created is linked to the establishment; in a merge, links in it move to the
    // namesake. A plain modification leaves the links alone.
    if ((utilisateurId < 0 || garde > 0) && !verrous.etablissement(etabId))
        throw db::Error(db::Error::ModifiedElsewhere, 0,
            QStringLiteral("ETAB : l'établissement a été supprimé par un autre poste"));
    // The users written, by increasing key: the namesake kept, the user modified.
    std::vector<int> ecrits;
    if (garde > 0)
        ecrits.push_back(garde);
    if (utilisateurId > 0)
        ecrits.push_back(utilisateurId);
    // Two merges in opposite directions, 12 into 7 and 7 into 12, thus both lock 7 first and one
    // simply waits. A creation without namesake has nothing to lock here.
    std::sort(ecrits.begin(), ecrits.end());
    for (int id : ecrits) {
        const std::optional<rights::LockedUser> u = verrous.utilisateur(id);
        if (!u) {
            // The user modified gone, the dialog has nothing left to save.
            if (id == utilisateurId)
                abandon = ResultatUtilisateur::Abandonne;
            throw forms::SaveRefused(kUtilisateurSupprime);
        }
        // Compares the locked row with what the dialog had read, so that changes saved elsewhere
        // since then are not overwritten. Without lu the comparison is skipped, and the namesake
        // is not compared.
        if (id == utilisateurId && saisie.lu
            && (u->nom != saisie.lu->nom || u->prenom != saisie.lu->prenom
                || u->login != saisie.lu->login))
            throw db::Error(db::Error::ModifiedElsewhere, 0,
                QStringLiteral("UTILISATEUR : l'utilisateur a été modifié par un autre poste"));
    }
    if (utilisateurId < 0) {
        // With a namesake kept, no user is inserted: it keeps its own name, login and password,
        // and what was typed in the dialog is not written.
        int cree = garde;
        if (garde < 0) {
            // The key is drawn before the inserts because the user, its display options and its
            // link all carry it.
            cree = int(e.ident(QStringLiteral("UTILISATEUR_ID")));
            e.exec(QStringLiteral("PROE0031XXXX"),
                QStringLiteral("INSERT INTO UTILISATEUR (UTILISATEUR_ID, NOM, PRENOM, LOGIN, "
                               "MOT_DE_PASSE) VALUES (:ID, :NOM, :PRENOM, :LOGIN, :MDP)"),
                { { QStringLiteral("ID"), cree }, { QStringLiteral("NOM"), saisie.nom },
                    { QStringLiteral("PRENOM"), saisie.prenom },
                    { QStringLiteral("LOGIN"), saisie.login },
                    { QStringLiteral("MDP"), rights::hashPassword(saisie.motDePasse) } },
                kInsertion);
            // The display options row is created along with the user, and supprimeUtilisateur
            // removes it with the user.
            e.exec(QStringLiteral("PROE0032XXXX"),
                QStringLiteral("INSERT INTO PARAM_AFFICH (UTILISATEUR_ID, BARRE_OUTILS, "
                               "BARRE_ETAT, MOSAIQUE) VALUES (:ID, 'O', 'O', 'V')"),
                { { QStringLiteral("ID"), cree } }, kInsertion);
        }
        // An accepted namesake was not linked to this establishment when chercheHomonyme looked,
        // else the result would have been 1, so this does not double a link.
        lieUtilisateurEtab(e, cree, etabId);
        selection = cree;
        return;
    }
    // Counted before a merge moves any link; the test against 1 at the end relies on it.
    const int etabs = compteEtabsUtilisateur(e, utilisateurId, kMiseAJour);
    if (garde < 0) {
        if (etabs > 1) {
            // The question names the user as stored, since the dialog may be changing that very
            // name.
            const auto avant = e.select(QStringLiteral("PROE0007XXXX"),
                QStringLiteral("SELECT NOM, PRENOM FROM UTILISATEUR WHERE UTILISATEUR_ID = :U"),
                { { QStringLiteral("U"), utilisateurId } });
            const QString texte = listeEtabsUtilisateur(e, utilisateurId,
                avant.empty() ? QString() : texteDe(avant[0][0]),
                avant.empty() ? QString() : texteDe(avant[0][1]));
            demande(texte);
        }
        Params p { { QStringLiteral("ID"), utilisateurId }, { QStringLiteral("NOM"), saisie.nom },
            { QStringLiteral("PRENOM"), saisie.prenom },
            { QStringLiteral("LOGIN"), saisie.login } };
        QString sql
            = QStringLiteral("UPDATE UTILISATEUR SET NOM = :NOM, PRENOM = :PRENOM, LOGIN = :LOGIN");
        // An empty password leaves the column out of the statement, so the stored hash stays. The
        // placeholder and its parameter are added together, as each needs the other.
        if (!saisie.motDePasse.isEmpty()) {
            sql += QStringLiteral(", MOT_DE_PASSE = :MDP");
            p.emplace_back(QStringLiteral("MDP"), rights::hashPassword(saisie.motDePasse));
        }
        e.exec(
            QStringLiteral("PROE0033XXXX"), sql + QStringLiteral(" WHERE UTILISATEUR_ID = :ID"), p);
        selection = utilisateurId;
        return;
    }
    // The two users are merged in this establishment: the namesake takes the profiles and
    // the link of the user modified, which disappears when it had no other.
    const Params p { { QStringLiteral("NOUVEAU"), garde },
        { QStringLiteral("ANCIEN"), utilisateurId }, { QStringLiteral("E"), etabId } };
    // Both updates are limited to this establishment. With user 7 in establishments 3 and 5 merged
    // into 12 from 3, the rows of 3 pass to 12, and 7 keeps its own in 5.
    e.exec(QStringLiteral("PROE0034XXXX"),
        QStringLiteral("UPDATE PROFIL_UTI SET UTILISATEUR_ID = :NOUVEAU WHERE UTILISATEUR_ID "
                       "= :ANCIEN AND ETAB_ID = :E"),
        p);
    e.exec(QStringLiteral("PROE0034XXXX"),
        QStringLiteral("UPDATE UTI_ETAB SET UTILISATEUR_ID = :NOUVEAU WHERE UTILISATEUR_ID = "
                       ":ANCIEN AND ETAB_ID = :E"),
        p);
    // The count dates from before the move: 1 means that the link just moved was the last, so the
    // old user goes. With 2 it remains for the other establishment.
    if (etabs == 1)
        supprimeUtilisateur(e, utilisateurId);
    selection = garde;
}

// champs must hold five texts in the order of lignes. The result pairs the message with the index
// of the field to return to, and a default result means that the entry is accepted. The checks
// stop at the first kind of error, so missing fields are reported before wrong characters.
ControleSaisie controleSaisie(TDm_Main& dm, const QStringList& champs, bool modification)
{
    static const QString lignes[] = { QStringLiteral("   - Nom"), QStringLiteral("   - Prénom"),
        QStringLiteral("   - Login"), QStringLiteral("   - Mot de passe"),
        QStringLiteral("   - Confirmation du mot de passe") };
    // In a modification, two empty password boxes keep the stored password.
    const bool garderMotPasse = modification && champs[3].isEmpty() && champs[4].isEmpty();
    QString manque;
    int premier = -1;
    // Lists all missing fields but remembers the first alone: with Prénom and the confirmation
    // empty in a creation, the message has two lines and the index is 1.
    for (int i = 0; i < 5; ++i) {
        if (i >= 3 && garderMotPasse)
            continue;
        if (champs[i].isEmpty()) {
            manque += lignes[i] + QStringLiteral("\r\n");
            if (premier < 0)
                premier = i;
        }
    }
    if (premier >= 0)
        return { QStringLiteral("La saisie des données de l'utilisateur est incomplète.\r\n"
                                "Renseignez le(s) champ(s) suivant(s):\r\n")
                + manque,
            premier };
    auto permis = [](QChar c, bool tirets) {
        const ushort u = c.unicode();
        return (u >= 'A' && u <= 'z') || (u >= '0' && u <= '9')
            || (tirets && (u == '-' || u == '_'));
    };
    for (QChar c : champs[2]) {
        if (!permis(c, false))
            return { dm.texte(QStringLiteral("PROI0012XXXX")), 2 };
    }
    // With the stored password kept there is nothing typed to check, so the entry is accepted
    // here.
    if (garderMotPasse)
        return {};
    for (QChar c : champs[3]) {
        if (!permis(c, true))
            return { dm.texte(QStringLiteral("PROI0013XXXX")), 3 };
    }
    if (champs[3].toUpper() != champs[4].toUpper())
        return { dm.texte(QStringLiteral("PROI0014XXXX")), 4 };
    return {};
}

bool enregistreOptions(TDm_Main& dm, int utilisateurId, const QString& barreOutils,
    const QString& barreEtat, const QString& mosaique)
{
    Ecriture ecriture(dm, kMiseAJour);
    return ecriture.run([&](Ecriture& e) {
        // MATCHING on the user makes this an update when the user already has a row and an insert
        // when it has none, so no prior read is needed.
        e.exec(QStringLiteral("GENE0002XXXX"),
            QStringLiteral("UPDATE OR INSERT INTO PARAM_AFFICH (UTILISATEUR_ID, BARRE_OUTILS, "
                           "BARRE_ETAT, MOSAIQUE) VALUES (:PUTILISATEUR_ID, :PBARRE_OUTILS, "
                           ":PBARRE_ETAT, :PMOSAIQUE) MATCHING (UTILISATEUR_ID)"),
            { { QStringLiteral("PUTILISATEUR_ID"), utilisateurId },
                { QStringLiteral("PBARRE_OUTILS"), barreOutils },
                { QStringLiteral("PBARRE_ETAT"), barreEtat },
                { QStringLiteral("PMOSAIQUE"), mosaique } },
            kSansMessage);
    });
}

} // namespace rightsdesk
