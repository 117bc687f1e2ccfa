#pragma once
// The start of the stock program: the check of its launch line and the single-instance
// rule. The launcher starts it with six arguments: login, a placeholder that is no secret,
// establishment id, domain code, establishment code UAJ, user id; and a one-time token in
// its environment (rights/toolbox/LaunchToken.h), which alone vouches for the user.
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QWidget;

namespace db
{
class Database;
}

namespace stock
{

class TdmProfils;

// The launch line's values as the program keeps them.
struct LigneLancement {
    QString login;
    QString jeton; // the launch token taken out of the environment
    int etabId = 0;
    QString codeDomaine;
    QString uaj;
    int utilisateurId = 0;
};

inline const QString kErreurNombreParametres
    = QStringLiteral("Erreur lors du lancement du module de gestion des stocks :\r\n"
                     "   nombre de paramètres de lancement erroné");
inline const QString kErreurParametres
    = QStringLiteral("Erreur lors du lancement du module de gestion des stocks\r\n"
                     "   paramètres de lancement erronés");

// Reads the six arguments (without the program's name). Shows the reason in an error box
// and gives nothing when: the count is not six (kErreurNombreParametres); the third or
// sixth argument is not a whole number (the conversion error); the establishment id is 0,
// or the domain code is empty or not one to three letters or digits (kErreurParametres; a
// domain code names a picture file).
std::optional<LigneLancement> lisLigneLancement(const QStringList& arguments);

// True when the launch line names a real user: its token is live and was given to that
// user in that establishment (it is consumed here, whatever the answer: a token serves
// once), login and id are one UTILISATEUR row, the user holds in the establishment a
// profile that covers the domain of the line, and the UAJ is that establishment's. A query that
// fails counts as false.
bool utilisateurReconnu(db::Database& profils, const LigneLancement& ligne);

// The launch line's check: the token taken out of the environment (rights::takeLaunchToken,
// first of all, so that no later child inherits it), lisLigneLancement, then
// utilisateurReconnu on the profiles
// database that the settings name (kErreurParametres when the user is not recognised; the
// profiles module shows its own message when the database cannot be reached). On success
// fills globale::gLogin, gEtabId, gCodeDomaine, gUAJ, gUtilisateurId and returns true;
// with `profils`, also hands on the profiles module it connected, for the start-up to read
// through (TfmMain::adopteProfils) without connecting again.
bool VerifieParametresLancement(
    const QStringList& arguments, std::unique_ptr<TdmProfils>* profils = nullptr);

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
