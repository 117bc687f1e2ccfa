#pragma once
#include <QString>

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace startdesk
{

// The launcher's data module: the connection to the profiles database, its transactions
// (one per family of statements) and its statements. At every moment one transaction is
// the current one (gTransaction), on which DebuteTransaction, ValideTransaction and
// AnnuleTransaction act.
class TDm_Chargement
{
public:
    // `programPath` is the launcher's own file (the help file is found from it).
    explicit TDm_Chargement(const QString& programPath);
    ~TDm_Chargement();
    TDm_Chargement(const TDm_Chargement&) = delete;
    TDm_Chargement& operator=(const TDm_Chargement&) = delete;

    // Whether the creation found the profiles database and connected to it.
    bool connected() const { return IBDtbTorvel.connected(); }

    // Reconnects when the connection was closed (a statement reopens it).
    void ouvre();
    void ferme();

    void DebuteTransaction();
    void ValideTransaction();
    // Rolls back gTransaction when active, then shows the message of the kind: 'I' insert,
    // 'U' update, 'D' deletion, anything else a general failure; 'B' shows nothing.
    void AnnuleTransaction(QChar kind);

    // The right on the milk-subsidy amounts menu item in the establishment.
    bool DroitBasculeOnilait(const QString& login, const QString& uaj);

    // The text of a message code of ERREUR.
    QString Libelle(const QString& code);

    db::Database IBDtbTorvel { QStringLiteral("IBDtbTorvel") };
    db::Transaction IBTrnTorvel { IBDtbTorvel, {}, QStringLiteral("IBTrnTorvel") };
    db::Transaction IBTrnChangePasse { IBDtbTorvel, {}, QStringLiteral("IBTrnChangePasse") };
    db::Transaction IBTrnSourceDonn { IBDtbTorvel, {}, QStringLiteral("IBTrnSourceDonn") };
    db::Transaction IBTrnRechDomaine { IBDtbTorvel, {}, QStringLiteral("IBTrnRechDomaine") };
    db::Transaction IBTrnModifDomaine { IBDtbTorvel, {}, QStringLiteral("IBTrnModifDomaine") };
    db::Transaction IBTrnOnilait { IBDtbTorvel, {}, QStringLiteral("IBTrnOnilait") };
    db::Transaction* gTransaction = &IBTrnTorvel;

    db::Query IBQryVerificationPasse;
    db::Query IBQryMajMotPasse; // replaces an old scrambled value by its hash
    db::Query IBQryChangePasse;
    db::Query IBQryLoginMotPasse;
    db::Query IBQryRechErr;
    db::Query IBQryNbEtab;
    db::Query IBQrySourceDonn;
    db::Query IBQrySel_UAJID;
    db::Query IBQryNbDomaine;
    db::Query IBQryRechDomaine;
    db::Query IBQryExisteDomaine;
    db::Query IBQryModifDomaine;
    db::Query IBQryOnilait;

private:
    void Dm_ChargementCreate(const QString& programPath);
};

// The help file of the launcher, from its own path: "winappli/torvel" (or with "\")
// becomes "wintmp/torvel/aide", and the program's file name "torvel_startdesk.html".
QString FichierAide(const QString& programPath);

// `texte` with every occurrence of `ancien` replaced by `nouveau`, ignoring case.
QString RemplaceTexte(const QString& texte, const QString& ancien, const QString& nouveau);

} // namespace startdesk
