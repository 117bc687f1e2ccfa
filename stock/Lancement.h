#pragma once
// The start of the stock program: the check of its launch line and the single-instance
// rule. The launcher starts it with six arguments: login, a placeholder that is no secret,
// establishment id, domain code, establishment code UAJ, user id; and a one-time token in
// its environment (rights/toolbox/LaunchToken.h), which alone vouches for the user.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace db
{
class Database;
}

namespace stock
{

class TdmProfils;

inline const QString kErreurNombreParametres
    = QStringLiteral("Erreur lors du lancement du module de gestion des stocks :\r\n"
                     "   nombre de paramètres de lancement erroné");
inline const QString kErreurParametres
    = QStringLiteral("Erreur lors du lancement du module de gestion des stocks\r\n"
                     "   paramètres de lancement erronés");

// The launch line's check (rights::checkLaunchLineWhile with the messages above) on the
// profiles database that the settings name (the profiles module shows its own message when
// the database cannot be reached). Once connected, the identity is checked on a worker
// thread while `pendant` runs here (the start-up builds its main window). On success fills
// globale::gLogin, gEtabId, gCodeDomaine, gUAJ, gUtilisateurId and returns true; with `profils`,
// also hands on the profiles module it connected, for the start-up to read through
// (TfmMain::adopteProfils) without connecting again.
bool VerifieParametresLancement(const QStringList& arguments,
    std::unique_ptr<TdmProfils>* profils = nullptr, const std::function<void()>& pendant = {});

// The title of the run: globale::gTitreApplication + " " + domain + " " + login + " " +
// establishment id, written back into gTitreApplication. When a run of the same title and
// system user exists, it is asked to come to the front, restored, and false is returned
// (this run ends without a word). Otherwise this run now answers later starts and true is
// returned.
bool ActiveInstancePrecedente();

// The window that a later start brings to the front (the main window once it exists; until
// then the window in front of this run).
void setFenetreInstance(QWidget* window);
// Restores, raises and activates a window.
void activeFenetre(QWidget* window);
// Stops answering later starts (end of the run; tests).
void finInstance();

} // namespace stock
