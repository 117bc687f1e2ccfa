#pragma once
// The state of a rightsdesk run.
#include <QString>

namespace rightsdesk
{

inline const QString kVersion = QStringLiteral("V1.0");
// The profile that rightsdesk never changes.
inline const QString kProfilAdministrateur = QStringLiteral("ADMINISTRATEUR");
// The only login that may run rightsdesk.
inline const QString kLoginAdministrateur = QStringLiteral("TORVEL");

namespace globale
{
extern QString gTitreApplication;
extern QString gLogin;
extern int gEtabId;
extern QString gCodeDomaine;
extern QString gUAJ;
extern int gDomaineId;
extern int gUtilisateurId;
extern QString gCheminProfils;
extern QString gBarreOutils; // "O" or "N"
extern QString gBarreEtat; // "O" or "N"
extern QString gMosaique; // "H" or "V"

// Back to the values of a new run (tests).
void reset();
} // namespace globale

} // namespace rightsdesk
