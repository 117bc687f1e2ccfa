/*
 * Holds the stock database connection with the transactions, data sets and queries that work on
 * it. Construction wires them before any connection exists: the data sets that have an update
 * table each get their own transaction, then their statements and keys, then their look-up fields.
 * The connection follows, either at once in the public constructor or on a side thread through
 * TdmMainAhead, which later hands the module over. Data sets whose key values may change also get
 * a listener that rebuilds their UPDATE at each opening.
 */
#include "stockcore/base/TdmMain.h"

#include "platform/db/Error.h"
#include "platform/forms/Messages.h"
#include "platform/system/SideThread.h"
#include "rights/toolbox/UBOTorvel.h"
#include "stockcore/base/EndOfRun.h"

namespace stock
{

// The database is held by reference and need not be connected yet: TdmMain builds its own
// GeneratorStatement before it connects.
GeneratorStatement::GeneratorStatement(
    db::Database& database, const QString& generator, const QString& componentName)
    : database_(database)
    , generator_(generator)
    , componentName_(componentName)
{
}

void GeneratorStatement::set(qint64 value)
{
    // Firebird keeps generators outside transaction control, so the value set here stays even if a
    // transaction is rolled back afterwards.
    database_.setGenerator(generator_, value);
}

// Writes a modified row whole, keys included (a label that is the key, the delivery date
// of an order line), on the condition that the row still holds every value read: a row
// changed elsewhere meanwhile changes nothing and the save reports a conflict. Values are
// compared with IS NOT DISTINCT FROM, so that an empty column (EFFECTIF.EFF_DATE of a
// theoretical headcount) still finds its row. Rebuilt at each opening, from the columns
// that the select statement in force returns.
class TdmMain::WholeRowWrites : public db::DataSetListener
{
public:
    WholeRowWrites(db::DataSet& ds, const QString& table, const QStringList& keys, bool deleteByKey)
        : ds_(ds)
        , table_(table)
        , keys_(keys)
        , deleteByKey_(deleteByKey)
    {
        // The data set calls this object until the destructor removes it, so the listener must be
        // destroyed while the data set still exists.
        ds_.addListener(this);
    }
    ~WholeRowWrites() { ds_.removeListener(this); }

    void dataSetEvent(db::DataSet& ds, db::DataSetEvent event, const QString&) override
    {
        // The field list is that of the statement just opened, so this is the moment to rebuild;
        // other events change nothing here.
        if (event != db::DataSetEvent::Opened)
            return;
        QStringList sets, where, keyWhere;
        for (const QString& name : ds.fieldNames()) {
            // Only real columns of table_ may stand in the UPDATE. For the order lines,
            // ART_LIBELLE, ART_CODE and UNI_LIBELLE come from joined tables and are passed over,
            // while LIG_DATE is kept.
            const db::FieldInfo& f = ds.fieldInfo(name);
            if (f.calculated || f.lookup || f.column.field.isEmpty()
                || f.column.relation.compare(table_, Qt::CaseInsensitive) != 0)
                continue;
            // The plain parameter carries the new value and the OLD_ one the value read, which is
            // what lets a key change: NAT_LIBELLE = :NAT_LIBELLE is set where NAT_LIBELLE IS NOT
            // DISTINCT FROM :OLD_NAT_LIBELLE.
            sets << QStringLiteral("%1 = :%2").arg(f.column.field, f.name);
            const QString same
                = QStringLiteral("%1 IS NOT DISTINCT FROM :OLD_%2").arg(f.column.field, f.name);
            where << same;
            if (keys_.contains(f.column.field, Qt::CaseInsensitive))
                keyWhere << same;
        }
        // With no column of the table in the result, the UPDATE would have an empty SET list, so
        // the statements already in place are kept.
        if (sets.isEmpty())
            return;
        ds.setModifySql(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(table_, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))));
        // Every key column must be among the fields read. Without EFF_DATE, for example, the
        // condition would match a headcount's rows of all days, and the DELETE would remove them
        // together.
        if (deleteByKey_ && keyWhere.size() == keys_.size()) {
            ds.setDeleteSql(QStringLiteral("DELETE FROM %1 WHERE %2")
                                .arg(table_, keyWhere.join(QStringLiteral(" AND "))));
            ds.setRefreshSql(QStringLiteral("SELECT * FROM %1 WHERE %2")
                                 .arg(table_, keyWhere.join(QStringLiteral(" AND "))));
        }
    }

private:
    db::DataSet& ds_;
    QString table_;
    QStringList keys_;
    bool deleteByKey_;
};

// The delegated constructor has completed when this body runs, so an exception thrown here still
// runs the destructor and the members are released.
TdmMain::TdmMain(const QString& cheminBase)
    : TdmMain(cheminBase, Unconnected {})
{
    // Creation: connect to the stock database of the installation row.
    const QString failure = connect(cheminBase);
    // An empty text means success. The message is shown before the throw because EndOfRun is given
    // no text to carry.
    if (!failure.isEmpty()) {
        forms::error(failure);
        throw EndOfRun();
    }
}

// The families read in a stable read and wait on locks; nothing is written through them.
// The look-up queries do not wait.
TdmMain::TdmMain(const QString&, Unconnected)
    : ibTransaction1(
        STOCKDatabase, db::TransactionOptions::stableReadNoWait(), QStringLiteral("ibTransaction1"))
    , ibtParam(STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtParam"))
    , ibtEtablissement(
          STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtEtablissement"))
    , ibttaxe(STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibttaxe"))
    , ibtTaxeM(STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtTaxeM"))
    , ibtArticles(
          STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtArticles"))
    , ibtFou(STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtFou"))
    , ibtUnite(STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtUnite"))
    , ibtLocalisation(
          STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtLocalisation"))
    , ibtOnilait(STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtOnilait"))
    , ibTNatures(STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibTNatures"))
    , ibtNature(STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtNature"))
    , ibtJustificatif(
          STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtJustificatif"))
    , ibtMouvement(
          STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtMouvement"))
    , ibtPaa(STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtPaa"))
    , ibtMarche(STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtMarche"))
    , ibtCde(STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtCde"))
    , ibtLCde(STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtLCde"))
    , ibtActivite(
          STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtActivite"))
    , ibtJoursreels(
          STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtJoursreels"))
    , ibtEffectif(
          STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtEffectif"))
    , ibtCategorie(
          STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtCategorie"))
    , ibtCat(STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtCat"))
    , ibtFCJ(STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibtFCJ"))
    , ibthis(STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("ibthis"))
    , IBTJours(STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("IBTJours"))
    , ibdsparam(ibtParam, QStringLiteral("ibdsparam"))
    , ibdsEtablissement(ibtEtablissement, QStringLiteral("ibdsEtablissement"))
    , ibdstaxe(ibttaxe, QStringLiteral("ibdstaxe"))
    , ibdsTaxeM(ibtTaxeM, QStringLiteral("ibdsTaxeM"))
    , ibdsArticles(ibtArticles, QStringLiteral("ibdsArticles"))
    , ibdsFou(ibtFou, QStringLiteral("ibdsFou"))
    , ibdsUnite(ibtUnite, QStringLiteral("ibdsUnite"))
    , ibdsLocalisation(ibtLocalisation, QStringLiteral("ibdsLocalisation"))
    , ibdsOnilait(ibtOnilait, QStringLiteral("ibdsOnilait"))
    , tblNatures(ibTNatures, QStringLiteral("tblNatures"))
    , ibdsNature(ibtNature, QStringLiteral("ibdsNature"))
    , ibdsJustificatif(ibtJustificatif, QStringLiteral("ibdsJustificatif"))
    , ibdsMouvement(ibtMouvement, QStringLiteral("ibdsMouvement"))
    , ibdsPaa(ibtPaa, QStringLiteral("ibdsPaa"))
    , ibdsMarche(ibtMarche, QStringLiteral("ibdsMarche"))
    , ibdsCde(ibtCde, QStringLiteral("ibdsCde"))
    , ibdsLCde(ibtLCde, QStringLiteral("ibdsLCde"))
    , ibdsActivite(ibtActivite, QStringLiteral("ibdsActivite"))
    , ibdsJoursreels(ibtJoursreels, QStringLiteral("ibdsJoursreels"))
    , ibdsEffectif(ibtEffectif, QStringLiteral("ibdsEffectif"))
    , ibdsCategorie(ibtCategorie, QStringLiteral("ibdsCategorie"))
    , ibdsCat(ibtCat, QStringLiteral("ibdsCat"))
    , ibdsFCJ(ibtFCJ, QStringLiteral("ibdsFCJ"))
    , ibdshis(ibthis, QStringLiteral("ibdshis"))
    , ibdsTva(ibTransaction1, QStringLiteral("ibdsTva"))
    , ibqryMouvement(ibTransaction1, QStringLiteral("select * from mouvement where art_id = :art"),
          QStringLiteral("ibqryMouvement"))
    , ibqryTaxe(ibTransaction1, QStringLiteral("select * from taxe where tax_libelle = :ta"),
          QStringLiteral("ibqryTaxe"))
    , ibqryPaa(ibTransaction1,
          QStringLiteral("select * from paa where (art_id = :art) and ((paa_paa <> 0) or "
                         "(paa_cumulqte <> 0))"),
          QStringLiteral("ibqryPaa"))
    , ibqryActivite(ibTransaction1,
          QStringLiteral(
              "select a.* from activite a inner join etablissement e on (a.act_id = e.act_id)"),
          QStringLiteral("ibqryActivite"))
    , ibqryTaxem(ibTransaction1, QStringLiteral("select * from taxem where txm_libelle = :ta"),
          QStringLiteral("ibqryTaxem"))
    , ibqryGenCdeid(
          STOCKDatabase, QStringLiteral("GEN_COMMANDE_ID"), QStringLiteral("ibqryGenCdeid"))
    , IBQryMoisPeriode(IBTJours,
          QStringLiteral("select count(*) from jourstheoriques where jtf_numper = :P_NUMPER"),
          QStringLiteral("IBQryMoisPeriode"))
    , IBQryAjoutMoisT(QStringLiteral("IBQryAjoutMoisT"),
          QStringLiteral("insert into jourstheoriques (jtf_numper, jtf_nummois, jtf_nbjtmois) "
                         "values (:P_NUMPER, :P_NUMMOIS, 0)"))
    , IBQryAjoutMoisR(QStringLiteral("IBQryAjoutMoisR"),
          QStringLiteral("insert into joursreels (act_id, jrf_numper, jrf_nummois, jrf_nbjrmois) "
                         "values (1, :P_NUMPER, :P_NUMMOIS, 0)"))
    , IBQrySuppMoisT(QStringLiteral("IBQrySuppMoisT"),
          QStringLiteral("delete from jourstheoriques where jtf_numper = :P_NUMPER and jtf_nummois "
                         "> :P_NUMMOIS"))
    , IBQrySuppMoisR(QStringLiteral("IBQrySuppMoisR"),
          QStringLiteral(
              "delete from joursreels where jrf_numper = :P_NUMPER and jrf_nummois > :P_NUMMOIS"))
{
    // Both calls run before the connection is made, so nothing in them may need the database.
    defineDataSets();
    defineLookups();
}

// Defaulted here because WholeRowWrites is defined in this file, and destroying the listeners
// needs its full definition.
TdmMain::~TdmMain() = default;

// Returns the failure as text, empty on success, instead of throwing standard exceptions. This
// lets the same method run on a side thread and leave the showing of the message to whoever reads
// the text.
QString TdmMain::connect(const QString& cheminBase)
{
    // A module already connected answers success and keeps its database, even when another path is
    // given.
    if (STOCKDatabase.connected())
        return {};
    // The name has to be set before attach, which receives only the credentials.
    STOCKDatabase.setName(cheminBase);
    try {
        // The blank path is refused inside the try block, so it comes back as text through the
        // same handler as a connection that fails.
        if (cheminBase.trimmed().isEmpty())
            db::fail(db::Error::NotConnected, QStringLiteral("Aucune base de données"));
        STOCKDatabase.attach(db::Credentials::suite());
        return {};
    } catch (const std::exception& e) {
        return rights::InstallationIncomplete(cheminBase, e);
    }
}

// Members are initialised in the order the class declares them, so module_ and failure_ must be
// declared before connecting_, whose function uses both and may start at once. That order also
// destroys the thread object first, while what it uses still exists.
TdmMainAhead::TdmMainAhead(const QString& cheminBase)
    : module_(std::make_unique<TdmMain>(cheminBase, TdmMain::Unconnected {}))
    , connecting_(std::make_unique<sys::SideThread>([this, cheminBase] {
        // failure_ is written on the side thread and read in module() only after the join, so it
        // needs no lock.
        failure_ = module_->connect(cheminBase);
        if (failure_.isEmpty())
            prepareFirstRead();
    }))
{
}

// A connection's first statement costs more to prepare than any later one: the engine
// loads its view of the database then. The start-up's first read, the parameters row, is
// prepared once here in a transaction of its own while the creator is busy. Its failure
// is left to that read, which reports it where the start-up expects it.
void TdmMainAhead::prepareFirstRead() noexcept
{
    try {
        // The statement text is taken from ibdsparam itself, so what is prepared is the very
        // statement that data set opens. The query is declared after its transaction and is
        // therefore destroyed before it.
        db::Transaction t(module_->STOCKDatabase, db::TransactionOptions::stableReadNoWait());
        db::Query q(t, module_->ibdsparam.selectSql());
        q.prepare();
    } catch (const std::exception&) {
        // The start-up's read meets the same failure and reports it (see above).
    }
}

// Defaulted where SideThread is a complete type, which its unique_ptr needs in order to delete it.
TdmMainAhead::~TdmMainAhead() = default;

std::unique_ptr<TdmMain> TdmMainAhead::module()
{
    // Until the join returns, the side thread may still be using the module and writing failure_,
    // so neither may be touched before it.
    connecting_->join();
    if (!failure_.isEmpty()) {
        // The message is shown from the caller's thread, not from the one that tried to connect.
        forms::error(failure_);
        throw EndOfRun();
    }
    // Ownership passes to the caller and module_ is left empty, so the module can be taken only
    // once.
    return std::move(module_);
}

// To be called before the data set is opened, since the listener builds its statements on the
// Opened event. The module owns the listener from then on.
void TdmMain::writeWholeRows(
    db::DataSet& ds, const QString& table, const QStringList& keys, bool deleteByKey)
{
    wholeRowWrites_.push_back(std::make_unique<WholeRowWrites>(ds, table, keys, deleteByKey));
}

void TdmMain::defineDataSets()
{
    using L = QStringList;
    // The table given for writing may be only one of those the select reads; the keys are columns
    // of that table.
    auto define = [](db::DataSet& ds, const QString& select, const QString& table,
                      const QStringList& keys) {
        ds.setSelectSql(select);
        ds.setUpdateTable(table, keys);
    };

    // The single row of the parameters has no key (the exercise year is empty on a new
    // database): a modification changes the row on the condition that the columns it
    // changes still hold the values read.
    define(ibdsparam, QStringLiteral("select * from parametre"), QStringLiteral("PARAMETRE"), {});
    // The table holds a single row, so the refresh can read it back without a condition.
    ibdsparam.setRefreshSql(QStringLiteral("select * from parametre"));
    // The two tables are joined without a condition. As PARAMETRE has one row, each establishment
    // comes once, with the parameter columns beside its own; if PARAMETRE were empty, no
    // establishment would come back at all. Only ETABLISSEMENT is named for writing.
    define(ibdsEtablissement, QStringLiteral("select * from etablissement, parametre"),
        QStringLiteral("ETABLISSEMENT"), L { QStringLiteral("ETA_CODE") });
    define(ibdstaxe, QStringLiteral("select * from taxe order by tax_libelle"),
        QStringLiteral("TAXE"), L { QStringLiteral("TAX_ID") });
    define(ibdsTaxeM, QStringLiteral("select * from taxem order by txm_libelle"),
        QStringLiteral("TAXEM"), L { QStringLiteral("TXM_ID") });
    define(ibdsArticles, QStringLiteral("select * from article order by art_code collate PXW_INTL"),
        QStringLiteral("ARTICLE"), L { QStringLiteral("ART_ID") });
    define(ibdsFou, QStringLiteral("select * from fournisseur order by fou_id"),
        QStringLiteral("FOURNISSEUR"), L { QStringLiteral("FOU_ID") });
    define(ibdsUnite, QStringLiteral("select * from unite order by uni_libelle"),
        QStringLiteral("UNITE"), L { QStringLiteral("UNI_ID") });
    define(ibdsLocalisation, QStringLiteral("select * from localisation order by loc_libelle"),
        QStringLiteral("LOCALISATION"), L { QStringLiteral("LOC_ID") });
    define(ibdsOnilait, QStringLiteral("select * from onilait order by lai_id"),
        QStringLiteral("ONILAIT"), L { QStringLiteral("LAI_ID") });
    // Natures and justifications are keyed by their label, which the user may change.
    define(tblNatures, QStringLiteral("select * from naturesortie"), QStringLiteral("NATURESORTIE"),
        L { QStringLiteral("NAT_LIBELLE") });
    // The last argument, false, means that only the UPDATE is replaced; deletion and refresh stay
    // as the key given to define sets them up.
    writeWholeRows(
        tblNatures, QStringLiteral("NATURESORTIE"), L { QStringLiteral("NAT_LIBELLE") }, false);
    // A second data set on NATURESORTIE, sorted by label and with a transaction of its own. It
    // needs its own listener, since a listener serves one data set.
    define(ibdsNature,
        QStringLiteral("select * from naturesortie order by nat_libelle collate PXW_INTL"),
        QStringLiteral("NATURESORTIE"), L { QStringLiteral("NAT_LIBELLE") });
    writeWholeRows(
        ibdsNature, QStringLiteral("NATURESORTIE"), L { QStringLiteral("NAT_LIBELLE") }, false);
    define(ibdsJustificatif,
        QStringLiteral("select * from justificatif order by jus_libelle collate PXW_INTL"),
        QStringLiteral("JUSTIFICATIF"), L { QStringLiteral("JUS_LIBELLE") });
    writeWholeRows(ibdsJustificatif, QStringLiteral("JUSTIFICATIF"),
        L { QStringLiteral("JUS_LIBELLE") }, false);
    define(ibdsMouvement, QStringLiteral("select * from mouvement order by mvt_id"),
        QStringLiteral("MOUVEMENT"), L { QStringLiteral("MVT_ID") });
    // A contract line is known by its contract and its article together: either column alone may
    // match several rows.
    define(ibdsPaa, QStringLiteral("select * from paa"), QStringLiteral("PAA"),
        L { QStringLiteral("MAR_ID"), QStringLiteral("ART_ID") });
    define(ibdsMarche, QStringLiteral("select * from marche"), QStringLiteral("MARCHE"),
        L { QStringLiteral("MAR_ID") });

    // Orders: the number is drawn from GEN_COMMANDE_ID when the new row is saved, unless
    // the row already carries one.
    define(ibdsCde,
        QStringLiteral("select c.*, f.fou_libelle from commande c "
                       "left outer join fournisseur f on (c.fou_id = f.fou_id) order by c.cde_id"),
        QStringLiteral("COMMANDE"), L { QStringLiteral("CDE_ID") });
    // A new order with an empty CDE_ID takes the next generator number, while one that already
    // carries 120 keeps 120. RETURNING gives back the number stored, which the program cannot know
    // beforehand when the server draws it. FOU_LIBELLE is absent because it belongs to the joined
    // supplier, not to COMMANDE.
    ibdsCde.setInsertSql(QStringLiteral(
        "insert into commande (cde_id, fou_id, cde_etat, cde_date, cde_compte1, cde_compte2) "
        "values (coalesce(cast(:CDE_ID as integer), gen_id(gen_commande_id, 1)), :FOU_ID, "
        ":CDE_ETAT, :CDE_DATE, "
        ":CDE_COMPTE1, :CDE_COMPTE2) returning cde_id"));
    // Order lines: a modification may move the delivery date, which is part of the key.
    define(ibdsLCde,
        QStringLiteral(
            "select l.*, a.art_libelle, a.art_code, u.uni_libelle from lignecde l "
            "left outer join article a on (l.art_id = a.art_id) "
            "left outer join unite u on (a.uni_id = u.uni_id) order by l.cde_id, l.art_id"),
        QStringLiteral("LIGNECDE"),
        L { QStringLiteral("CDE_ID"), QStringLiteral("ART_ID"), QStringLiteral("LIG_DATE") });
    // The line is found by the date it had when read, :OLD_LIG_DATE, and receives the new one from
    // :LIG_DATE; a condition on the new date would miss the row.
    writeWholeRows(ibdsLCde, QStringLiteral("LIGNECDE"),
        L { QStringLiteral("CDE_ID"), QStringLiteral("ART_ID"), QStringLiteral("LIG_DATE") },
        false);

    define(ibdsActivite, QStringLiteral("select * from activite order by act_libelle"),
        QStringLiteral("ACTIVITE"), L { QStringLiteral("ACT_ID") });
    // Three columns make the key, one row for each month of a period and activity.
    define(ibdsJoursreels, QStringLiteral("select * from joursreels"), QStringLiteral("JOURSREELS"),
        L { QStringLiteral("ACT_ID"), QStringLiteral("JRF_NUMPER"),
            QStringLiteral("JRF_NUMMOIS") });
    // Headcounts: a theoretical row ("T") has no date and a real row ("J") one per day, so
    // the date belongs to the key and an empty date must still find its row.
    const L effectifKey { QStringLiteral("EFF_TYPE"), QStringLiteral("CAT_CODE"),
        QStringLiteral("ACT_ID"), QStringLiteral("EFF_DATE") };
    define(ibdsEffectif, QStringLiteral("select * from effectif"), QStringLiteral("EFFECTIF"),
        effectifKey);
    // Here the last argument is true: in SQL an equality with an empty date matches nothing, so
    // deleting or refreshing a "T" row also needs the condition that accepts NULL.
    writeWholeRows(ibdsEffectif, QStringLiteral("EFFECTIF"), effectifKey, true);
    define(ibdsCategorie, QStringLiteral("select * from categorie"), QStringLiteral("CATEGORIE"),
        L { QStringLiteral("CAT_CODE") });
    define(ibdsCat, QStringLiteral("select * from categorie"), QStringLiteral("CATEGORIE"),
        L { QStringLiteral("CAT_CODE") });
    define(ibdsFCJ, QStringLiteral("select * from FCJ"), QStringLiteral("FCJ"),
        L { QStringLiteral("FCJ_ID") });
    define(ibdshis, QStringLiteral("select * from historique"), QStringLiteral("HISTORIQUE"),
        L { QStringLiteral("HIS_DATE"), QStringLiteral("HIS_NUMMVT"),
            QStringLiteral("HIS_ANNEE") });

    // No update table is given, so this one serves for reading. The inner join gives one row per
    // article: a tax borne as VAT by three articles comes three times, and a tax borne by none
    // does not appear.
    ibdsTva.setSelectSql(
        QStringLiteral("select t.*, a.art_id, a.art_code, a.art_libelle from taxe t "
                       "inner join article a on (a.tva_id = t.tax_id)"));
}

void TdmMain::defineLookups()
{
    // The arguments are the new field, the key field on this side, the data set searched, its key
    // and the field taken from it: TVALIB shows the TAX_LIBELLE of the ibdstaxe row whose TAX_ID
    // equals this row's TVA_ID.
    ibdsparam.addLookupField(QStringLiteral("TVALIB"), QStringLiteral("TVA_ID"), ibdstaxe,
        QStringLiteral("TAX_ID"), QStringLiteral("TAX_LIBELLE"));

    ibdsArticles.addLookupField(QStringLiteral("UNI_LIBELLE"), QStringLiteral("UNI_ID"), ibdsUnite,
        QStringLiteral("UNI_ID"), QStringLiteral("UNI_LIBELLE"));
    ibdsArticles.addLookupField(QStringLiteral("LOCLIBELLE"), QStringLiteral("LOC_ID"),
        ibdsLocalisation, QStringLiteral("LOC_ID"), QStringLiteral("LOC_LIBELLE"));
    ibdsArticles.addLookupField(QStringLiteral("TVALIB"), QStringLiteral("TVA_ID"), ibdstaxe,
        QStringLiteral("TAX_ID"), QStringLiteral("TAX_LIBELLE"));
    // TVA_ID and TAX_ID both point into TAXE, so ibdstaxe serves for the two labels, while TXM_ID
    // points into TAXEM and needs ibdsTaxeM.
    ibdsArticles.addLookupField(QStringLiteral("TAXLIB"), QStringLiteral("TAX_ID"), ibdstaxe,
        QStringLiteral("TAX_ID"), QStringLiteral("TAX_LIBELLE"));
    ibdsArticles.addLookupField(QStringLiteral("TXMLIB"), QStringLiteral("TXM_ID"), ibdsTaxeM,
        QStringLiteral("TXM_ID"), QStringLiteral("TXM_LIBELLE"));

    ibdsMouvement.addLookupField(QStringLiteral("ART_LIBELLE"), QStringLiteral("ART_ID"),
        ibdsArticles, QStringLiteral("ART_ID"), QStringLiteral("ART_LIBELLE"));
    ibdsMouvement.addLookupField(QStringLiteral("ART_CODE"), QStringLiteral("ART_ID"), ibdsArticles,
        QStringLiteral("ART_ID"), QStringLiteral("ART_CODE"));
    ibdsMouvement.addLookupField(QStringLiteral("FOU_LIBELLE"), QStringLiteral("FOU_ID"), ibdsFou,
        QStringLiteral("FOU_ID"), QStringLiteral("FOU_LIBELLE"));
    // The article's unit, then its label: the second looks up the first.
    ibdsMouvement.addLookupField(QStringLiteral("UNI_ID"), QStringLiteral("ART_ID"), ibdsArticles,
        QStringLiteral("ART_ID"), QStringLiteral("UNI_ID"));
    ibdsMouvement.addLookupField(QStringLiteral("UNI_LIBELLE"), QStringLiteral("UNI_ID"), ibdsUnite,
        QStringLiteral("UNI_ID"), QStringLiteral("UNI_LIBELLE"));
    // The contract's code and label are two separate look-ups through the same MAR_ID, since each
    // look-up field brings back one column.
    ibdsMouvement.addLookupField(QStringLiteral("MAR_CODE"), QStringLiteral("MAR_ID"), ibdsMarche,
        QStringLiteral("MAR_ID"), QStringLiteral("MAR_CODE"));
    ibdsMouvement.addLookupField(QStringLiteral("MAR_LIBELLE"), QStringLiteral("MAR_ID"),
        ibdsMarche, QStringLiteral("MAR_ID"), QStringLiteral("MAR_LIBELLE"));
}

// The list is written by hand: a transaction added to the class must be added here too, or code
// that goes through the list will miss it. The pointers refer to members and are valid only as
// long as the module lives.
std::vector<db::Transaction*> TdmMain::transactions()
{
    return { &ibTransaction1, &ibtParam, &ibtEtablissement, &ibttaxe, &ibtTaxeM, &ibtArticles,
        &ibtFou, &ibtUnite, &ibtLocalisation, &ibtOnilait, &ibTNatures, &ibtNature,
        &ibtJustificatif, &ibtMouvement, &ibtPaa, &ibtMarche, &ibtCde, &ibtLCde, &ibtActivite,
        &ibtJoursreels, &ibtEffectif, &ibtCategorie, &ibtCat, &ibtFCJ, &ibthis, &IBTJours };
}

// Also written by hand, in the order in which the constructor builds the data sets. The look-up
// and month queries are not in it, so code that goes through this list does not reach them.
std::vector<db::DataSet*> TdmMain::dataSets()
{
    return { &ibdsparam, &ibdsEtablissement, &ibdstaxe, &ibdsTaxeM, &ibdsArticles, &ibdsFou,
        &ibdsUnite, &ibdsLocalisation, &ibdsOnilait, &tblNatures, &ibdsNature, &ibdsJustificatif,
        &ibdsMouvement, &ibdsPaa, &ibdsMarche, &ibdsCde, &ibdsLCde, &ibdsActivite, &ibdsJoursreels,
        &ibdsEffectif, &ibdsCategorie, &ibdsCat, &ibdsFCJ, &ibdshis, &ibdsTva };
}

} // namespace stock
