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
// AnnuleTransaction act. These transactions only read: every write of the launcher runs in
// a save of its own (StartdeskWrites), so ending one keeps nothing.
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

    // Starts gTransaction afresh (its earlier reads ended), reconnecting when needed.
    void DebuteTransaction();
    // Ends the reads of gTransaction when active.
    void ValideTransaction();
    // Rolls back gTransaction when active, then shows the message of the kind: 'I' insert,
    // 'U' update, 'D' deletion, anything else a general failure; 'B' shows nothing.
    void AnnuleTransaction(QChar kind);

    // The right on the milk-subsidy amounts menu item in the establishment.
    bool DroitBasculeOnilait(const QString& login, const QString& uaj);

    // The text of a message code of ERREUR.
    QString Libelle(const QString& code);

    db::Database IBDtbTorvel { QStringLiteral("IBDtbTorvel") };
    // The families of statements, each in a read committed, read-only transaction that does
    // not wait.
    db::Transaction IBTrnTorvel { IBDtbTorvel, db::TransactionOptions::freshReadNoWait(),
        QStringLiteral("IBTrnTorvel") };
    db::Transaction IBTrnChangePasse { IBDtbTorvel, db::TransactionOptions::freshReadNoWait(),
        QStringLiteral("IBTrnChangePasse") };
    db::Transaction IBTrnSourceDonn { IBDtbTorvel, db::TransactionOptions::freshReadNoWait(),
        QStringLiteral("IBTrnSourceDonn") };
    db::Transaction IBTrnRechDomaine { IBDtbTorvel, db::TransactionOptions::freshReadNoWait(),
        QStringLiteral("IBTrnRechDomaine") };
    db::Transaction IBTrnModifDomaine { IBDtbTorvel, db::TransactionOptions::freshReadNoWait(),
        QStringLiteral("IBTrnModifDomaine") };
    db::Transaction IBTrnOnilait { IBDtbTorvel, db::TransactionOptions::freshReadNoWait(),
        QStringLiteral("IBTrnOnilait") };
    db::Transaction* gTransaction = &IBTrnTorvel;

    db::Query IBQryVerificationPasse;
    db::Query IBQryLoginMotPasse;
    db::Query IBQryRechErr;
    db::Query IBQryNbEtab;
    db::Query IBQrySourceDonn;
    db::Query IBQrySel_UAJID;
    db::Query IBQryNbDomaine;
    db::Query IBQryRechDomaine;
    db::Query IBQryExisteDomaine;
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
