#pragma once
#include <QString>

// The state that the whole launcher shares, emptied when its window is created.
namespace startdesk
{

extern QString gCheminProfils; // path of the profiles database (settings); empty = not found
extern QString gLogin; // the login typed, then the stored LOGIN at each launch
extern QString gMotPasse; // the password typed (trimmed), or the new one after a change
extern QString gMotPasseCode; // the stored MOT_DE_PASSE of the user (a hash)
extern QString gAncienMotPasse; // the old password typed in the password dialog
extern int gUtilisateurId;
extern int gEtabId; // 0 = none chosen
extern QString gUAJ;
extern int gDomaineId; // the icon last selected and its renaming
extern QString gNomDomaine;
extern QString gNouveauNomDomaine;
extern QString gVersion;

void videGlobales();

} // namespace startdesk
