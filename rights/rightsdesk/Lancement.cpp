/*
 * Decides whether a run may go on: the launch line is checked against the profiles database, one
 * login is admitted, then a run already open under the same title takes precedence.
 * VerifieParametresLancement must come before ActiveInstancePrecedente, because the title is built
 * from the globals it fills. The window given to setFenetreInstance is the one raised for a later
 * start.
 */
#include "rights/rightsdesk/Lancement.h"

#include <QApplication>
#include <QWidget>

#include "platform/forms/Messages.h"
#include "platform/system/Settings.h"
#include "rights/rightsdesk/Globale.h"
#include "rights/rightsdesk/TDm_Main.h"
#include "rights/toolbox/LaunchLine.h"
#include "rights/toolbox/ModuleInstance.h"
#include "rights/toolbox/UBOTorvel.h"

namespace rightsdesk
{
bool LitCheminBaseProfils()
{
    globale::gCheminProfils
        = sys::Settings::value(sys::keys::Pelgar, sys::keys::ProfilesPath).toString().trimmed();
    if (globale::gCheminProfils.isEmpty()) {
        forms::error(kReferenceProfilsIncorrecte);
        return false;
    }
    return true;
}

bool VerifieParametresLancement(const QStringList& arguments, TDm_Main& dm)
{
    const auto ligne = rights::checkLaunchLine(
        arguments, { kErreurNombreParametres, kErreurParametres }, [&dm]() -> db::Database* {
            if (!LitCheminBaseProfils()
                || !rights::ConnecteBaseProfils(dm.IBDtbTorvel, globale::gCheminProfils))
                return nullptr;
            return &dm.IBDtbTorvel;
        });
    if (!ligne)
        return false;
    // ControleAdministrateur: rightsdesk knows no other administrator.
    if (ligne->login != kLoginAdministrateur) {
        forms::error(kAccesInterdit);
        return false;
    }
    // Reached only after both checks, so a refused launch leaves these five globals as they were;
    // gCheminProfils may already have been set by then.
    globale::gLogin = ligne->login;
    globale::gEtabId = ligne->etabId;
    globale::gCodeDomaine = ligne->codeDomaine;
    globale::gUAJ = ligne->uaj;
    globale::gUtilisateurId = ligne->utilisateurId;
    return true;
}

bool ActiveInstancePrecedente()
{
    using namespace globale;
    // The title is extended in place: a second call without reset() would append the three values
    // again and match no other run.
    gTitreApplication = gTitreApplication + QLatin1Char(' ') + gLogin + QLatin1Char(' ')
        + QString::number(gEtabId) + QLatin1Char(' ') + gCodeDomaine;
    return rights::startModuleInstance(gTitreApplication, [] {
        QWidget* window = rights::moduleWindow();
        if (QWidget* modal = QApplication::activeModalWidget())
            window = modal;
        if (window)
            rights::bringToFront(window);
    });
}

void setFenetreInstance(QWidget* window)
{
    rights::setModuleWindow(window);
}

void finInstance()
{
    rights::endModuleInstance();
}

} // namespace rightsdesk
