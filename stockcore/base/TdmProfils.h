#pragma once
#include <QSet>
#include <QString>

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/WriteStatement.h"

namespace stock
{

// What the stock program reads of the shared profiles database: where it lies, the
// installation row of the establishment and domain, the rights of the user on a menu
// item, the establishment's identity with its academy and kind, and the user's display
// options. Short-lived: the main form's start-up creates, uses and frees it; the
// establishment dialog and the display-options dialog each hold their own while open.
//
// IBTrnProfils is for reading (a read-only snapshot that waits on locks); the writes of
// the dialogs (IBDSEtabProfils' edits, IBQryMajParam_Affich) run in their save over
// PROFILSDatabase.
class TdmProfils
{
public:
    // Creation: reads the path of the profiles database from the settings
    // (HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar, value "TORVEL") into globale::gCheminProfils and
    // connects PROFILSDatabase to it (ConnecteBaseProfils). When the path is missing or
    // empty, or the connection is refused, shows the message and throws EndOfRun.
    TdmProfils();
    ~TdmProfils();
    TdmProfils(const TdmProfils&) = delete;
    TdmProfils& operator=(const TdmProfils&) = delete;

    // Reads the installation row of (gCodeDomaine, gEtabId) into the globals: gVersion,
    // gCheminBase, gNomDomaine, gDomaineId, gIconeDomaine (also the application's icon),
    // gImageDomaine and the help file (gFicAide, sys::Help). No row: the values are empty.
    // A failure shows "Problème de lecture de la table INSTALLATION..." and throws EndOfRun.
    void LitInstallation();

    // True when at least one profile that the user (gUtilisateurId) holds in the
    // establishment (gEtabId) allows the menu item of the domain (gDomaineId) whose
    // component name is `name`. A failure shows "Problème de recherche des droits d'accés"
    // and throws EndOfRun.
    bool DroitAcces(const QString& name);

    // The component names of every menu item of the domain (gDomaineId) that at least one
    // profile the user (gUtilisateurId) holds in the establishment (gEtabId) allows, read
    // in one statement: the names for which DroitAcces answers true. A failure shows
    // "Problème de recherche des droits d'accés" and throws EndOfRun.
    QSet<QString> DroitsAcces();

    // Reads the establishment's identity (ETAB of gUAJ with its ACADEMIE) into the identity
    // globals and returns true. Without a row, or when the query fails, shows "problème
    // dans la table ETAB de la base PROFILS", leaves the globals as they were and returns
    // false (the caller goes on).
    bool LitIdentite();

    db::Database PROFILSDatabase { QStringLiteral("PROFILSDatabase") };
    db::Transaction IBTrnProfils;

    db::Query ibqryInstallation; // :PCOD_DOMAINE, :PETAB_ID
    db::Query IBQryDroitAcces; // :PDOMAINE_ID, :PNAME, :PUTILISATEUR_ID, :PETAB_ID; field COUNT
    db::Query IBQryDroitsAcces; // :PDOMAINE_ID, :PUTILISATEUR_ID, :PETAB_ID; field NAME
    db::Query IBqrySelParam_Affich; // :P_UTILISATEUR_ID
    db::WriteStatement
        IBQryMajParam_Affich; // :P_BARRE_OUTILS, :P_BARRE_ETAT, :P_MOSAIQUE, :P_UTILISATEUR_ID
    db::Query IBQryParam_Etab; // :P_UAJ; ETAB with ACADEMIE (ACA_CODE1, LIBELLE1)
    db::DataSet IBDSEtabProfils; // the ETAB row of :UAJ, edited by the establishment dialog
    db::DataSet IBQrySigleProfils; // the kinds of establishment but "ZZZ", by code
    db::DataSet IBQryAcaProfils; // the academies but 0, by name
};

// The picture of a domain beside the program file: the folder of `ficExe` (up to and
// including its last "\" or "/") followed by the lower-case domain code and ".bmp", or
// "gsa.bmp" for the codes that begin with "GS". Empty for a code that could leave the
// folder (a separator or "..").
QString imageDomaine(const QString& ficExe, const QString& codeDomaine);

} // namespace stock
