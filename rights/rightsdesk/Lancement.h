#pragma once
// The start of rightsdesk: the launch line's check (the identity it names, then the
// administrator), the single-instance rule.
#include <QStringList>

class QWidget;

namespace rightsdesk
{

class TDm_Main;

inline const QString kErreurNombreParametres
    = QStringLiteral("Erreur lors du lancement du module de gestion des profils :\r\n"
                     "   nombre de paramètres de lancement erroné");
inline const QString kErreurParametres
    = QStringLiteral("Erreur lors du lancement du module Gestion des Profils\r\n"
                     "   paramètres de lancement erronés");
inline const QString kAccesInterdit
    = QStringLiteral("L'accès au module de gestion des profils vous est interdit.\r\n"
                     "L'application va se terminer.");
inline const QString kReferenceProfilsIncorrecte
    = QStringLiteral("L'installation de l'application est incomplète.\r\n"
                     "La référence de la base PROFILS est incorrecte.\r\n"
                     "Veuillez contactez votre B.O.M.U.");

// LitCheminBaseProfils: the profiles database's path from the settings into gCheminProfils;
// false after kReferenceProfilsIncorrecte when there is none.
bool LitCheminBaseProfils();

// The launch line's check (rights::checkLaunchLine with the messages above), the profiles
// database connected on `dm` for it, then ControleAdministrateur: only the login TORVEL
// may go on (kAccesInterdit). On success fills gLogin, gEtabId, gCodeDomaine, gUAJ,
// gUtilisateurId and returns true; `dm` stays connected for the start-up.
bool VerifieParametresLancement(const QStringList& arguments, TDm_Main& dm);

// gTitreApplication + " " + login + " " + establishment id + " " + domain: when a run of
// that title exists it comes to the front and false is returned.
bool ActiveInstancePrecedente();
// The window that a later start brings to the front.
void setFenetreInstance(QWidget* window);
// Stops answering later starts (end of the run; tests).
void finInstance();

} // namespace rightsdesk
