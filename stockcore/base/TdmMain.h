#pragma once
#include <QString>

#include <memory>
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/db/WriteStatement.h"

namespace sys
{
class SideThread;
}

namespace stock
{

// The statement that sets a generator. Generators live outside transactions: the value
// takes effect at once and for good, whatever becomes of the save that needed it.
class GeneratorStatement
{
public:
    GeneratorStatement(
        db::Database& database, const QString& generator, const QString& componentName);
    QString componentName() const { return componentName_; }
    void set(qint64 value);

private:
    db::Database& database_;
    QString generator_;
    QString componentName_;
};

// The main data module of the stock program: the connection to the stock database of the
// establishment and domain, one transaction per family of tables, and the shared datasets
// and statements of the stock tables. It lives from the main form's start-up to its close.
//
// The family transactions are for reading: snapshot ("concurrency"), waiting on locks
// (with the lock timeout) except ibTransaction1, which does not wait, and read-only.
// Ending a family's transaction (commit or rollback) closes the datasets and queries that
// work in it. Nothing is written through them: the edits of a dataset are held until the
// user action's save applies them (dataSet.applyUpdates(save)), and the write statements
// run in that save (db::Save, one per user action).
//
// A family's transaction is a snapshot: it does not see what a save committed after it
// started. After a save, end the family's transaction (commit or rollback: its datasets
// close) before reading the saved rows again, as the features end a family when they are
// done with it.
//
// Edited rows are written with a check against the values read: a row changed or deleted
// by another workstation meanwhile makes the save fail with a conflict
// (db::Error::isLockConflict()) instead of losing that workstation's change. Running
// figures that a save computes from their stored value are read with RunningFigureLocks.
class TdmMain
{
public:
    // Creation: connects STOCKDatabase to `cheminBase` (the installation row's stock
    // database). When the connection is refused, shows "Installation de TORVEL
    // incomplète..." with the path and the reason and throws EndOfRun.
    explicit TdmMain(const QString& cheminBase);
    // Creation without the connection, which the caller makes with connect().
    struct Unconnected {
    };
    TdmMain(const QString& cheminBase, Unconnected);
    ~TdmMain();
    TdmMain(const TdmMain&) = delete;
    TdmMain& operator=(const TdmMain&) = delete;

    // Connects STOCKDatabase to `cheminBase` unless connected. Shows nothing: the text of
    // "Installation de TORVEL incomplète..." when refused, empty once connected.
    QString connect(const QString& cheminBase);

    db::Database STOCKDatabase { QStringLiteral("STOCKDatabase") };

    // Families of tables, in component order.
    db::Transaction ibTransaction1; // the read-only look-up queries
    db::Transaction ibtParam;
    db::Transaction ibtEtablissement;
    db::Transaction ibttaxe;
    db::Transaction ibtTaxeM;
    db::Transaction ibtArticles;
    db::Transaction ibtFou;
    db::Transaction ibtUnite;
    db::Transaction ibtLocalisation;
    db::Transaction ibtOnilait;
    db::Transaction ibTNatures;
    db::Transaction ibtNature;
    db::Transaction ibtJustificatif;
    db::Transaction ibtMouvement;
    db::Transaction ibtPaa;
    db::Transaction ibtMarche;
    db::Transaction ibtCde;
    db::Transaction ibtLCde;
    db::Transaction ibtActivite;
    db::Transaction ibtJoursreels;
    db::Transaction ibtEffectif;
    db::Transaction ibtCategorie;
    db::Transaction ibtCat;
    db::Transaction ibtFCJ;
    db::Transaction ibthis;
    db::Transaction IBTJours;

    // Editable datasets, each on its family's transaction.
    db::DataSet ibdsparam; // PARAMETRE (one row); lookup TVALIB
    db::DataSet ibdsEtablissement; // ETABLISSEMENT with PARAMETRE; writes ETABLISSEMENT
    db::DataSet ibdstaxe; // TAXE by label
    db::DataSet ibdsTaxeM; // TAXEM by label
    db::DataSet
        ibdsArticles; // ARTICLE by code; lookups UNI_LIBELLE, LOCLIBELLE, TVALIB, TAXLIB, TXMLIB
    db::DataSet ibdsFou; // FOURNISSEUR by number
    db::DataSet ibdsUnite; // UNITE by label
    db::DataSet ibdsLocalisation; // LOCALISATION by label
    db::DataSet ibdsOnilait; // ONILAIT by number
    db::DataSet tblNatures; // NATURESORTIE
    db::DataSet ibdsNature; // NATURESORTIE by label
    db::DataSet ibdsJustificatif; // JUSTIFICATIF by label
    db::DataSet ibdsMouvement; // MOUVEMENT by number; lookups of article, supplier, unit, contract
    db::DataSet ibdsPaa; // PAA
    db::DataSet ibdsMarche; // MARCHE
    db::DataSet ibdsCde; // COMMANDE with FOU_LIBELLE; writes COMMANDE
    db::DataSet ibdsLCde; // LIGNECDE with ART_LIBELLE, ART_CODE, UNI_LIBELLE; writes LIGNECDE
    db::DataSet ibdsActivite; // ACTIVITE by label
    db::DataSet ibdsJoursreels; // JOURSREELS
    db::DataSet ibdsEffectif; // EFFECTIF
    db::DataSet ibdsCategorie; // CATEGORIE
    db::DataSet ibdsCat; // CATEGORIE, a second cursor
    db::DataSet ibdsFCJ; // FCJ
    db::DataSet ibdshis; // HISTORIQUE

    // Read-only look-ups on ibTransaction1.
    db::DataSet ibdsTva; // VAT rates of the articles (TAXE joined with ARTICLE)
    db::Query ibqryMouvement; // movements of one article (:art)
    db::Query ibqryTaxe; // the TAXE row of one label (:ta)
    db::Query ibqryPaa; // planned purchases of one article (:art) still in use
    db::Query ibqryActivite; // the current activity (ACTIVITE of ETABLISSEMENT.ACT_ID)
    db::Query ibqryTaxem; // the TAXEM row of one label (:ta)
    GeneratorStatement ibqryGenCdeid; // the order-number generator GEN_COMMANDE_ID

    // Month statements of the periods (IBTJours for the count, the save for the writes).
    db::Query IBQryMoisPeriode; // count of the JOURSTHEORIQUES rows of :P_NUMPER
    db::WriteStatement IBQryAjoutMoisT; // JOURSTHEORIQUES (:P_NUMPER, :P_NUMMOIS) with 0 days
    db::WriteStatement
        IBQryAjoutMoisR; // JOURSREELS (activity 1, :P_NUMPER, :P_NUMMOIS) with 0 days
    db::WriteStatement IBQrySuppMoisT; // JOURSTHEORIQUES of :P_NUMPER after month :P_NUMMOIS
    db::WriteStatement
        IBQrySuppMoisR; // JOURSREELS of :P_NUMPER after month :P_NUMMOIS, every activity

    // The transactions of the module, in component order.
    std::vector<db::Transaction*> transactions();
    // Every dataset of the module, in component order.
    std::vector<db::DataSet*> dataSets();

private:
    class WholeRowWrites;
    void defineDataSets();
    void defineLookups();
    void writeWholeRows(
        db::DataSet& ds, const QString& table, const QStringList& keys, bool deleteByKey);

    std::vector<std::unique_ptr<WholeRowWrites>> wholeRowWrites_;
};

// The main data module connected on a side thread while its creator goes on (the start-up
// reads the profiles database meanwhile). The creator does not touch the module until
// module() hands it over.
class TdmMainAhead
{
public:
    explicit TdmMainAhead(const QString& cheminBase);
    ~TdmMainAhead();
    TdmMainAhead(const TdmMainAhead&) = delete;
    TdmMainAhead& operator=(const TdmMainAhead&) = delete;

    // Waits for the connection and hands the module over; when it was refused, shows the
    // message and throws EndOfRun, as TdmMain's creation does.
    std::unique_ptr<TdmMain> module();

private:
    void prepareFirstRead() noexcept;

    std::unique_ptr<TdmMain> module_;
    QString failure_;
    std::unique_ptr<sys::SideThread> connecting_;
};

// The instance of the run, set by its creator (the main form).
inline TdmMain* dmMain = nullptr;

} // namespace stock
