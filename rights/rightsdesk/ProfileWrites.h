#pragma once
// The reads and saves of the profiles window and the profile dialog: profiles, the domains
// each covers, and its menu rights (DETAIL_PROFIL) in each domain.
#include <QString>

#include <optional>
#include <set>
#include <vector>

#include "rights/rightsdesk/MenuTree.h"
#include "rights/rightsdesk/UserWrites.h"

namespace rightsdesk
{

class TDm_Main;

struct DomaineLigne {
    QString code;
    QString nom;
    int id = 0;
};

// The profiles of the establishment, ADMINISTRATEUR included (empty "PROI0003XXXX",
// failure "PROE0021XXXX").
std::optional<std::vector<ProfilLigne>> chargeProfils(TDm_Main& dm, int etabId);

// The domains of a profile installed in the establishment, by code (empty "PROI0002XXXX"
// unless `silencieux`, failure "PROE0014XXXX").
std::optional<std::vector<DomaineLigne>> domainesProfil(
    TDm_Main& dm, int etabId, int profilId, bool silencieux = false);

// The domains installed in the establishment, PRO left out, by code or name (empty
// "PROI0002XXXX", failure "PROE0014XXXX").
enum class TriDomaines { Code, Nom };
std::optional<std::vector<DomaineLigne>> domainesEtab(TDm_Main& dm, int etabId, TriDomaines tri);

// Whether the profile has a menu right in the domain ("PROE0020XXXX"; nothing on failure).
std::optional<bool> droitsDefinis(TDm_Main& dm, int domaineId, int profilId);

// The rights tree of a domain with the profile's ticks ("PROE0015XXXX", "PROE0016XXXX").
std::optional<std::vector<MenuTreeRow>> arbreDroits(TDm_Main& dm, int domaineId, int profilId);

// The refusal of a save of rights in a domain that another workstation has taken off the
// profile meanwhile: nothing is written.
inline const QString kDomaineRetire
    = QStringLiteral("Le domaine a été retiré du profil sur un autre poste.");

// Saves the ticks of a tree of the domain `domaineId`: a DETAIL_PROFIL row inserted for each
// ticked row without one, deleted for each unticked row with one; grey rows change nothing.
bool enregistreDroits(
    TDm_Main& dm, int profilId, int domaineId, const std::vector<MenuTreeRow>& rows);
// Its writes, in a save: the profile locked first; a profile gone refuses the save
// (forms::SaveRefused, kProfilSupprime), and so does a profile that no longer covers the
// domain (kDomaineRetire).
void ecritDroits(Ecriture& e, int profilId, int domaineId, const std::vector<MenuTreeRow>& rows);

// The question of a profile's deletion, listing the users who hold it ("PROE0013XXXX").
std::optional<QString> utilisateursDuProfil(TDm_Main& dm, int profilId, const QString& nom);

// Deletes a profile: its domains, rights, holders (every establishment) and itself.
bool supprimeProfil(TDm_Main& dm, int profilId);
// Its writes, in a save: the profile locked first; a profile already gone refuses the save
// (kProfilSupprime).
void ecritSuppressionProfil(Ecriture& e, int profilId);

// Profile names are stored in upper case, however they were typed: two profiles never
// differ only by case.

// The number of other profiles of that name; -1 on failure ("PROE0025XXXX").
int compteProfilsNom(TDm_Main& dm, const QString& nom, int profilId);

// Creates a profile covering the domains given; its id, or -1.
int creeProfil(TDm_Main& dm, const QString& nom, const std::vector<int>& domaines);

// Renames a profile read as `nomLu` and changes its domains (ticked or not, per domain of
// the dialog); unlinking a domain deletes the profile's rights in it. True when saved.
bool modifieProfil(TDm_Main& dm, int profilId, const QString& nomLu, const QString& nom,
    const std::vector<std::pair<int, bool>>& domaines);
// Its writes, in a save (`nom` upper case): the profile locked first; a profile gone
// refuses the save (kProfilSupprime), one renamed since it was read is a conflict.
void ecritProfil(Ecriture& e, int profilId, const QString& nomLu, const QString& nom,
    const std::vector<std::pair<int, bool>>& domaines);

} // namespace rightsdesk
