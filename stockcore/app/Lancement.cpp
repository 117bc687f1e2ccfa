/*
 * Turns the launch arguments into the program's globals, then makes this run the one that answers
 * later starts of the same title. The check has to come first, because the title that identifies
 * the instance is built from the globals it fills. The instance and the window to bring forward
 * sit in two function-local statics, which finInstance empties.
 */
#include "stockcore/app/Lancement.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "platform/db/Database.h"
#include "platform/system/SingleInstance.h"
#include "rights/toolbox/LaunchLine.h"
#include "stockcore/base/EndOfRun.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmProfils.h"

namespace stock
{
namespace
{

std::unique_ptr<sys::SingleInstance>& instance()
{
    static std::unique_ptr<sys::SingleInstance> current;
    return current;
}

// A QPointer goes null when its widget is destroyed, so the activation handler's null test also
// covers a main window that is already gone.
QPointer<QWidget>& fenetreInstance()
{
    static QPointer<QWidget> window;
    return window;
}

} // namespace

bool VerifieParametresLancement(const QStringList& arguments, std::unique_ptr<TdmProfils>* profils)
{
    std::unique_ptr<TdmProfils> module;
    // The module is owned outside the lambda, so the database pointer handed to the check stays
    // valid after the lambda returns.
    const auto ligne = rights::checkLaunchLine(
        arguments, { kErreurNombreParametres, kErreurParametres }, [&module]() -> db::Database* {
            try {
                module = std::make_unique<TdmProfils>();
                return &module->PROFILSDatabase;
            } catch (const EndOfRun&) {
                return nullptr; // the profiles module said why
            }
        });
    if (!ligne)
        return false;
    globale::gLogin = ligne->login;
    globale::gEtabId = ligne->etabId;
    globale::gCodeDomaine = ligne->codeDomaine;
    globale::gUAJ = ligne->uaj;
    globale::gUtilisateurId = ligne->utilisateurId;
    // Without a receiver the module is destroyed on return.
    if (profils)
        *profils = std::move(module);
    return true;
}

bool ActiveInstancePrecedente()
{
    using namespace globale;
    // The title grows in place, "TORVEL" becoming "TORVEL GAL JDUPONT 10", so a second call would
    // append the values again.
    gTitreApplication = gTitreApplication + QLatin1Char(' ') + gCodeDomaine + QLatin1Char(' ')
        + gLogin + QLatin1Char(' ') + QString::number(gEtabId);
    auto single = std::make_unique<sys::SingleInstance>(gTitreApplication);
    if (!single->start())
        return false;
    single->setActivationHandler([] {
        // The main window once shown, then the modal dialog in front of it (the welcome
        // dialog before the main window exists, or a feature's dialog).
        QWidget* main = fenetreInstance();
        if (main && main->isVisible())
            activeFenetre(main);
        if (QWidget* modal = QApplication::activeModalWidget())
            activeFenetre(modal);
        else if (!main || !main->isVisible()) {
            if (QWidget* window = QApplication::activeWindow())
                activeFenetre(window);
        }
    });
    instance() = std::move(single);
    return true;
}

void setFenetreInstance(QWidget* window)
{
    fenetreInstance() = window;
}

void activeFenetre(QWidget* window)
{
    // Only the minimized bit is cleared, so a maximized window comes back maximized.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

void finInstance()
{
    instance().reset();
    fenetreInstance() = nullptr;
}

} // namespace stock
