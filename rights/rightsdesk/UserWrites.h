#pragma once
// The reads and saves of the users window and the user dialog. Users are shared by every
// establishment: a user created who exists elsewhere is linked to this establishment, a
// user deleted here loses only this establishment (and disappears with the last one).
#include <QString>

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "rights/rightsdesk/TDm_Main.h"

namespace rightsdesk
{

// The refusal of a save that meets a user deleted meanwhile (or taken out of the
// establishment) by another workstation: nothing is written.
inline const QString kUtilisateurSupprime
    = QStringLiteral("L'utilisateur a été supprimé sur un autre poste.");
// The same for a profile deleted meanwhile.
inline const QString kProfilSupprime
    = QStringLiteral("Le profil a été supprimé sur un autre poste.");

// Locks the profiles in a save, by increasing key, before rows are attached to them; one
// gone refuses the save (forms::SaveRefused, kProfilSupprime).
void verrouilleProfils(Ecriture& e, std::vector<int> profils);

// A link table of the profiles database: each row ties the keys of other tables together
// under a key of its own (`cle`, drawn from the generator "GEN_" + `cle`). The codes name
// the texts of a failed read, insert and delete of its rows.
struct TableLien {
    QString table;
    QString cle;
    QString codeLecture;
    QString codeInsertion;
    QString codeSuppression;
};

// Inserts a row of `lien` tying the keys `colonnes` (column names, which are also the
// parameters' names, and values).
void insereLien(Ecriture& e, const TableLien& lien, const Params& colonnes);

// A tick of a link: the row tying `colonnes` is inserted when ticked and missing, deleted
// when unticked and present; otherwise nothing is written.
void cocheLien(Ecriture& e, const TableLien& lien, const Params& colonnes, bool coche);

struct UtilisateurLigne {
    QString nom;
    QString prenom;
    QString login;
    int id = 0;
};

// What a hashed password shows in the users grid: it has no length to show.
inline const QString kMasqueMotPasse = QStringLiteral("********");

enum class TriUtilisateurs { Nom, Login };

// The users of the establishment, TORVEL left out, by name or login (-1 failure: nothing).
std::optional<std::vector<UtilisateurLigne>> chargeUtilisateurs(
    TDm_Main& dm, int etabId, TriUtilisateurs tri);

struct ProfilLigne {
    QString nom;
    int id = 0;
};

// The profiles of the establishment (those covering one of its installed domains), by
// name, ADMINISTRATEUR left out. Empty: "PROI0001XXXX"; failure: "PROE0001XXXX".
std::optional<std::vector<ProfilLigne>> chargeProfilsEtab(TDm_Main& dm, int etabId);

// The profiles covering one of the establishment's installed domains, by name, with or
// without ADMINISTRATEUR; the texts of `vide` (no profile) and `echec` (failure).
std::optional<std::vector<ProfilLigne>> profilsEtab(
    TDm_Main& dm, int etabId, bool avecAdministrateur, const QString& vide, const QString& echec);

// The profiles the user holds in the establishment ("PROE0002XXXX").
std::optional<std::vector<int>> profilsUtilisateur(TDm_Main& dm, int etabId, int utilisateurId);

// Saves the ticks of the profiles grid for a user: inserts the missing PROFIL_UTI rows of
// the ticked profiles, deletes those of the unticked ones. True when saved.
bool enregistreProfilsUtilisateur(
    TDm_Main& dm, int etabId, int utilisateurId, const std::vector<std::pair<int, bool>>& coches);
// Its writes, in a save: the establishment, the user and the ticked profiles locked first;
// a user gone from the establishment, or a ticked profile gone, refuses the save
// (forms::SaveRefused: kUtilisateurSupprime, kProfilSupprime).
void ecritProfilsUtilisateur(
    Ecriture& e, int etabId, int utilisateurId, const std::vector<std::pair<int, bool>>& coches);

// Deletes the user's profiles and link in the establishment, and the user with its display
// options when no establishment is left. True when saved.
bool supprimeUtilisateurEtab(TDm_Main& dm, int etabId, int utilisateurId);
// Its writes, in a save: the establishment and the user locked first; a user already gone
// from the establishment refuses the save (kUtilisateurSupprime).
void ecritSuppressionUtilisateur(Ecriture& e, int etabId, int utilisateurId);

// What the user dialog hands to its save.
struct SaisieUtilisateur {
    QString nom;
    QString prenom;
    QString login;
    QString motDePasse; // empty in a modification: the stored password stays
    // In a modification, the user as the dialog read it: a user changed since by another
    // workstation is not overwritten (a conflict, forms::kSaveConflictText).
    std::optional<UtilisateurLigne> lu = {};
};

// The questions the save may ask (the namesake of another establishment, the list of the
// establishments of the user); the answer Yes is true.
using Question = std::function<bool(const QString& text)>;

enum class ResultatUtilisateur {
    Enregistre, // saved
    Refuse, // not saved: the dialog stays open (a namesake here, a failure)
    Abandonne, // not saved: the dialog closes (No to a question, the namesake unreadable)
};

struct Homonyme {
    int resultat = 0; // 0 none, 1 in this establishment, 2 elsewhere only, -1 failure
    int id = 0;
    bool memeNom = false;
    QString message;
};

// The save of the user dialog. `utilisateurId` is -1 for a new user, else the user
// modified. The name, first name and login are stored in upper case. Sets `utilisateurSel`
// to the user saved (the new one, or the namesake kept).
ResultatUtilisateur enregistreUtilisateur(TDm_Main& dm, int etabId, int utilisateurId,
    const SaisieUtilisateur& saisie, const Question& question, int& utilisateurSel,
    Homonyme* homonyme = nullptr);

// One run of that save's writes, which enregistreUtilisateur runs again once a question is
// answered Yes: the namesake looked for, the establishment locked when a link to it is
// written, then the users written locked (a user gone refuses the save: kUtilisateurSupprime; the
// user modified changed since `saisie.lu` was read is a conflict).
struct EcritureUtilisateur {
    int etabId = 0;
    int utilisateurId = -1;
    SaisieUtilisateur saisie; // upper-cased by enregistreUtilisateur
    QStringList acceptees = {}; // the questions answered Yes
    // What the run found: a question to ask before running again (the run stopped with
    // Ecriture::Echec "B"), what the dialog does when the save fails, the user saved.
    QString enAttente = {};
    ResultatUtilisateur abandon = ResultatUtilisateur::Refuse;
    int selection = -1;
    Homonyme homonyme = {};

    void ecrit(Ecriture& e);
};

// The checks of the user dialog's input, in its order; the first failure's text (empty
// when the input is right) and the index of the box to focus (0 name to 4 confirmation).
struct ControleSaisie {
    QString texte;
    int champ = -1;
};
ControleSaisie controleSaisie(TDm_Main& dm, const QStringList& champs, bool modification);

// Saves the display options of a user (the row made when the user has none). True when
// saved.
bool enregistreOptions(TDm_Main& dm, int utilisateurId, const QString& barreOutils,
    const QString& barreEtat, const QString& mosaique);

} // namespace rightsdesk
