#pragma once
// The global state of one run of the stock program: the launch values, the
// installation row, the establishment's identity, the display options, the rights kept
// for the budget menus and the bookmarks that dialogs hand back to their openers.
// Variables only; written once at start-up unless the comment names another writer.
#include <QIcon>
#include <QString>

#include "platform/db/DataSet.h"
#include "platform/report/Printer.h"

namespace globale
{

// Launch line.
inline QString gLogin;
inline int gEtabId = 0;
inline QString gCodeDomaine;
inline QString gUAJ;
inline int gUtilisateurId = 0;

// Installation row of the profiles database.
inline int gDomaineId = 0;
inline QString gNomDomaine;
inline QString gImageDomaine;
inline QIcon gIconeDomaine;
inline QString gTitreApplication;
inline QString gCheminProfils;
inline QString gVersion;
inline QString gCheminBase;
inline QString gFicAide; // help file of the installation

// Display options (the options dialog rewrites them).
inline QString gBarreOutils = QStringLiteral("O");
inline QString gBarreEtat = QStringLiteral("O");
inline QString gMosaique = QStringLiteral("H");

// Identity of the establishment (the establishment dialog rewrites it).
inline int gAcaCode = 0;
inline QString gLibelleAcademie;
inline QString gSigCode;
inline QString gLibelleEtab;
inline QString gAdresse;
inline QString gAdresse2;
inline int gCodePostal = 0;
inline QString gVille;
inline QString gTelephone;
inline QString gFax;
inline QString gMail;
inline QString gComptable;
inline QString gGestionnaire;
inline QString gOrdonnateur;
inline QString gTitreComptable;
inline QString gTitreGestionnaire;
inline QString gTitreOrdonnateur;

// The printer chosen for the first report of a printed series, carried to the following
// reports of the series (written by the report that opens the series).
inline report::PrinterSetup gParamImpression;

// What the rights pass allowed of the budget menus.
inline bool gGererDotations = false;
inline bool gVoirDotations = false;

// Rows handed back by dialogs: set by a completed OK, empty otherwise.
inline db::Bookmark gSignet;
inline db::Bookmark gSignetPaa;
inline db::Bookmark gSignetArticle;
inline db::Bookmark gSignetFournisseur;

// The food stock's domain code.
inline const QString CodeDomaineAlimentaire = QStringLiteral("GAL");
inline bool domaineAlimentaire()
{
    return gCodeDomaine == CodeDomaineAlimentaire;
}

} // namespace globale
