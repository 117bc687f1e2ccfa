/*
 * Defines the global state of a run, which the launch code fills from the settings and the launch
 * line.
 */
#include "rights/rightsdesk/Globale.h"

namespace rightsdesk::globale
{

QString gTitreApplication;
QString gLogin;
int gEtabId = 0;
QString gCodeDomaine;
QString gUAJ;
int gDomaineId = 0;
int gUtilisateurId = 0;
QString gCheminProfils;
QString gBarreOutils = QStringLiteral("O");
QString gBarreEtat = QStringLiteral("O");
QString gMosaique = QStringLiteral("H");

void reset()
{
    // ActiveInstancePrecedente appends to this text, so a further run in the same process must
    // start from the bare title.
    gTitreApplication = QStringLiteral("Gestion des Profils - TORVEL");
    gLogin.clear();
    gEtabId = 0;
    gCodeDomaine.clear();
    gUAJ.clear();
    gDomaineId = 0;
    gUtilisateurId = 0;
    gCheminProfils.clear();
    gBarreOutils = QStringLiteral("O");
    gBarreEtat = QStringLiteral("O");
    gMosaique = QStringLiteral("H");
}

} // namespace rightsdesk::globale
