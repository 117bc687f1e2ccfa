/*
 * Checks the launch line, publishes the identity it yields in the globale variables and keeps a
 * single run per title. VerifieParametresLancement must succeed before ActiveInstancePrecedente,
 * whose title is made from those variables. The window functions pass on to the rights toolbox,
 * which holds the instance.
 */
#include "stock/Lancement.h"

#include <QApplication>
#include <QWidget>

#include <memory>

#include "platform/db/Database.h"
#include "rights/toolbox/LaunchLine.h"
#include "rights/toolbox/ModuleInstance.h"
#include "stockcore/base/EndOfRun.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmProfils.h"

namespace stock
{
bool VerifieParametresLancement(const QStringList& arguments, std::unique_ptr<TdmProfils>* profils,
    const std::function<void()>& pendant)
{
    // Owned here so that the database pointer given out by the lambda stays valid during the
    // check. On failure the module goes with this function and the globals keep their values.
    std::unique_ptr<TdmProfils> module;
    const auto ligne = rights::checkLaunchLineWhile(
        arguments, { kErreurNombreParametres, kErreurParametres },
        [&module]() -> db::Database* {
            try {
                module = std::make_unique<TdmProfils>();
                return &module->PROFILSDatabase;
            } catch (const EndOfRun&) {
                return nullptr; // the profiles module said why
            }
        },
        pendant);
    if (!ligne)
        return false;
    globale::gLogin = ligne->login;
    globale::gEtabId = ligne->etabId;
    globale::gCodeDomaine = ligne->codeDomaine;
    globale::gUAJ = ligne->uaj;
    globale::gUtilisateurId = ligne->utilisateurId;
    if (profils)
        *profils = std::move(module);
    return true;
}

bool ActiveInstancePrecedente()
{
    using namespace globale;
    // With domain GAL, login ADMIN and establishment 12, "X" becomes "X GAL ADMIN 12". A second
    // call would add the suffix again.
    gTitreApplication = gTitreApplication + QLatin1Char(' ') + gCodeDomaine + QLatin1Char(' ')
        + gLogin + QLatin1Char(' ') + QString::number(gEtabId);
    return rights::startModuleInstance(gTitreApplication, [] {
        // The main window once shown, then the modal dialog in front of it (the welcome
        // dialog before the main window exists, or a feature's dialog).
        QWidget* main = rights::moduleWindow();
        // The order matters: the modal dialog is raised last and so ends in front.
        if (main && main->isVisible())
            activeFenetre(main);
        if (QWidget* modal = QApplication::activeModalWidget())
            activeFenetre(modal);
        else if (!main || !main->isVisible()) {
            if (QWidget* window = QApplication::activeWindow())
                activeFenetre(window);
        }
    });
}

void setFenetreInstance(QWidget* window)
{
    rights::setModuleWindow(window);
}

void activeFenetre(QWidget* window)
{
    rights::bringToFront(window);
}

void finInstance()
{
    rights::endModuleInstance();
}

} // namespace stock
