/*
 * Holds the launcher's shared state as plain globals; videGlobales puts each of them back to its
 * initial value, empty text or 0, so a variable added here needs its reset there too.
 */
#include "rights/startdesk/Globale.h"

namespace startdesk
{

QString gCheminProfils;
QString gLogin;
QString gMotPasse;
QString gMotPasseCode;
QString gAncienMotPasse;
int gUtilisateurId = 0;
int gEtabId = 0;
QString gUAJ;
int gDomaineId = 0;
QString gNomDomaine;
QString gNouveauNomDomaine;
QString gVersion;

void videGlobales()
{
    gCheminProfils.clear();
    gLogin.clear();
    gMotPasse.clear();
    gMotPasseCode.clear();
    gAncienMotPasse.clear();
    gUtilisateurId = 0;
    gEtabId = 0;
    gUAJ.clear();
    gDomaineId = 0;
    gNomDomaine.clear();
    gNouveauNomDomaine.clear();
    gVersion.clear();
}

} // namespace startdesk
