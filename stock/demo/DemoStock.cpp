#include "stock/demo/DemoStock.h"

#include <optional>
#include <set>
#include <vector>

#include "budget/data/TDmBudget.h"
#include "platform/core/DateFormat.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Quiet.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "platform/db/Transaction.h"
#include "platform/db/WriteStatement.h"
#include "purchasing/engine/MovementEngine.h"
#include "stock/demo/DemoDailySheet.h"
#include "stock/demo/DemoPurchasing.h"
#include "stockcore/articles/ArticleWrites.h"
#include "stockcore/base/FirstStartParameters.h"
#include "stockcore/base/PeriodBoundsRecord.h"
#include "stockcore/base/RunningFigureLocks.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"

namespace stock::demo
{
namespace
{

// The working days of a school year: January to March, April to August (the summer
// holidays leave July two days and August the one day of the holiday centre), September to
// December. Every month has a day, so that a daily sheet can be printed in any month.
const budget::TDmBudget::JoursPeriodes kJoursOuvres { QStringList { "17", "14", "20" },
    QStringList { "13", "15", "20", "2", "1" }, QStringList { "19", "15", "17", "14" } };

constexpr qint64 kActiviteAlimentaire = 1;

const QString kUnite = QStringLiteral("kilogramme");
const QString kLocalisation = QStringLiteral("Chambre froide");

// The first start's parameters when the year is not set yet; the working state then holds
// the stored decimals, start of the year and periods.
void premiereUtilisation(TdmMain& dm, WorkingState& state, int annee)
{
    db::DataSet& p = dm.ibdsparam;
    dm.ibtParam.ensureActive();
    if (!p.active())
        p.open();
    try {
        p.edit();
        if (ecritPremiereUtilisation(p, annee)) {
            db::Save save(dm.STOCKDatabase);
            p.post();
            p.applyUpdates(save);
            save.commit();
        } else {
            p.cancel();
        }
    } catch (...) {
        try {
            p.cancelUpdates();
        } catch (...) {
            // The first failure is the one rethrown below; the dataset goes with the module.
        }
        db::rollbackQuietly(dm.ibtParam);
        throw;
    }
    state.FAnneeExercice = p.value(QStringLiteral("PAR_ANNEE")).toString();
    const BornesPeriodes bounds = PeriodBoundsRecord::read(p);
    state.FPeriode1Debut = core::formatDate(bounds[Periode1Debut]);
    state.FPeriode3Fin = core::formatDate(bounds[Periode3Fin]);
    state.setNbDecimales(p.value(QStringLiteral("PAR_NBDEC")).toInt());
    state.FDebutAnnee = p.value(QStringLiteral("PAR_DEBUTANNEE")).toString().trimmed();
    db::rollbackQuietly(dm.ibtParam);
}

void joursOuvres(TdmMain& dm, WorkingState& state)
{
    const bool maj
        = db::firstValue(dm.STOCKDatabase, QStringLiteral("SELECT COUNT(*) FROM JOURSTHEORIQUES"))
              .toInt64()
        > 0;
    budget::TDmBudget module(dm, state);
    db::Save save(dm.STOCKDatabase);
    module.maj_jours(save, kJoursOuvres, maj);
    save.commit();
}

// The key of the row of `ds` whose label field holds `label`, the row added in `save` when
// there is none.
db::Value referenceRow(db::Save& save, db::Transaction& readTransaction, db::DataSet& ds,
    const QString& table, const QString& prefix, const QString& label)
{
    const db::Value found = db::firstValue(save.transaction(),
        QStringLiteral("SELECT %1_ID FROM %2 WHERE %1_LIBELLE = :LIB").arg(prefix, table),
        { { QStringLiteral("LIB"), label } });
    if (!found.isNull())
        return found;
    readTransaction.ensureActive();
    if (!ds.active())
        ds.open();
    ds.append();
    ds.setValue(prefix + QStringLiteral("_LIBELLE"), label);
    ds.post();
    ds.applyUpdates(save);
    return ds.value(prefix + QStringLiteral("_ID"));
}

// The rows that the demo's movements change, locked in the save's order (establishment,
// activities, article) before the movements read them.
void verrouille(db::Save& save, const WorkingState& state, qint64 artId)
{
    RunningFigureLocks locks(save);
    locks.etablissement();
    for (const qint64 act : std::set<qint64> { state.FActivite, kActiviteAlimentaire })
        locks.activite(act);
    locks.article(artId);
}

// The movements of `today` (the save holds the locks of verrouille()): the food exit of 15 at the
// article's weighted average price, as the exit dialog values it, printed on a daily sheet with
// the entry, the entry alone printed on an article card (printed between the two movements: the
// next card starts from the stock the entry left); and, after a month of sheets, the day's exit
// that the day's new sheet counts.
void mouvementsDuJour(db::Save& save, const WorkingState& state, qint64 artId, qint64 entreeId,
    const QDate& today, double taux, DemoPast past)
{
    purchasing::MovementEngine engine(save, purchasing::engineStateOf(state));
    purchasing::Movement sortie;
    sortie.date = today;
    sortie.articleId = artId;
    sortie.quantity = 15;
    sortie.unitPrice = db::firstValue(save.transaction(),
        QStringLiteral("SELECT ART_PMP FROM ARTICLE WHERE ART_ID = :ART"),
        { { QStringLiteral("ART"),
            artId } }).toDouble();
    sortie.vatRate = taux;
    sortie.exitType = QStringLiteral("1");
    const qint64 sortieId = engine.addExit(sortie);

    const db::WriteStatement entreeImprimee(QStringLiteral("IBQryMarquesDemo"),
        QStringLiteral(
            "UPDATE MOUVEMENT SET MVT_EDFCJ = 'O', MVT_EDFART = 'O' WHERE MVT_ID = :ENTREE"));
    entreeImprimee.execute(save, { { QStringLiteral("ENTREE"), entreeId } });
    const db::WriteStatement sortieImprimee(QStringLiteral("IBQryMarquesSortieDemo"),
        QStringLiteral("UPDATE MOUVEMENT SET MVT_EDFCJ = 'O' WHERE MVT_ID = :SORTIE"));
    sortieImprimee.execute(save, { { QStringLiteral("SORTIE"), sortieId } });
    if (past == DemoPast::LastMonth)
        addFoodExit(save, state, artId, today, kDemoDailyExit);
}

void articleEtMouvements(TdmMain& dm, WorkingState& state, const QDate& today, DemoPast past)
{
    const std::vector<QDate> passe
        = past == DemoPast::LastMonth ? demoPastDays(dm, today) : std::vector<QDate>();
    db::Save save(dm.STOCKDatabase);
    const db::Value unite = referenceRow(
        save, dm.ibtUnite, dm.ibdsUnite, QStringLiteral("UNITE"), QStringLiteral("UNI"), kUnite);
    const db::Value localisation = referenceRow(save, dm.ibtLocalisation, dm.ibdsLocalisation,
        QStringLiteral("LOCALISATION"), QStringLiteral("LOC"), kLocalisation);
    // The entry's supplier, so that a correction of the entry names one.
    const db::Value fournisseur = referenceRow(save, dm.ibtFou, dm.ibdsFou,
        QStringLiteral("FOURNISSEUR"), QStringLiteral("FOU"), kDemoSupplier);
    const db::Value tva
        = db::firstValue(save.transaction(), QStringLiteral("SELECT TVA_ID FROM PARAMETRE"));
    const double taux = db::firstValue(save.transaction(),
        QStringLiteral("SELECT TAX_TAUX FROM TAXE WHERE TAX_ID = :TVA"),
        { { QStringLiteral("TVA"),
            tva } }).toDouble();

    // The article, as the article dialog creates one without a stock taken over.
    db::DataSet& art = dm.ibdsArticles;
    dm.ibtArticles.ensureActive();
    if (!art.active())
        art.open();
    art.append();
    art.setValue(QStringLiteral("ART_CODE"), kDemoArticleCode);
    art.setValue(QStringLiteral("ART_LIBELLE"), QStringLiteral("Pommes golden"));
    art.setValue(QStringLiteral("UNI_ID"), unite);
    art.setValue(QStringLiteral("LOC_ID"), localisation);
    art.setValue(QStringLiteral("TVA_ID"), tva);
    art.setValue(QStringLiteral("FOU_ID"), fournisseur);
    art.setValue(QStringLiteral("ART_STOCKMINI"), 0.0);
    for (const char* f : { "ART_PMP", "ART_DP", "ART_STOCKQTE", "ART_QTESORTIE", "ART_QTEENTREE",
             "ART_QTEGC", "ART_QTEAM", "ART_QTEAUTRE", "ART_QTELAIT", "ART_AVQTEGC", "ART_AVQTEAM",
             "ART_AVQTEAUTRE", "ART_AVQTELAIT" })
        art.setValue(QString::fromLatin1(f), 0.0);
    art.post();
    saveNewArticle(save, art, std::nullopt);
    const qint64 artId = art.value(QStringLiteral("ART_ID")).toInt64();

    // The entry that brings the stock comes before every exit, in date and in number.
    state.FActivite
        = db::firstValue(save.transaction(), QStringLiteral("SELECT ACT_ID FROM ETABLISSEMENT"))
              .toInt();
    qint64 entreeId = 0;
    verrouille(save, state, artId);
    {
        purchasing::MovementEngine engine(save, purchasing::engineStateOf(state));
        purchasing::Movement entree;
        entree.date = passe.empty() ? today : passe.front();
        entree.articleId = artId;
        entree.supplierId = fournisseur.toInt64();
        entree.quantity = 40;
        entree.unitPrice = 2.1;
        entree.vatRate = taux;
        entree.free = QStringLiteral("N");
        entree.withTaxes = QStringLiteral("N");
        entreeId = engine.addEntry(entree);
    }
    if (passe.empty())
        mouvementsDuJour(save, state, artId, entreeId, today, taux, past);
    save.commit();
    db::rollbackQuietly(dm.ibtArticles);
    db::rollbackQuietly(dm.ibtUnite);
    db::rollbackQuietly(dm.ibtLocalisation);
    db::rollbackQuietly(dm.ibtFou);
    if (passe.empty())
        return;
    seedPastSheets(dm, state, artId, passe);
    db::Save jour(dm.STOCKDatabase);
    verrouille(jour, state, artId);
    mouvementsDuJour(jour, state, artId, entreeId, today, taux, past);
    jour.commit();
}

// A few standard justifications, offered by the adjustment dialog; a list someone already
// filled is left as it is.
void justificatifs(TdmMain& dm)
{
    if (db::firstValue(dm.STOCKDatabase, QStringLiteral("SELECT COUNT(*) FROM JUSTIFICATIF"))
            .toInt64()
        > 0)
        return;
    db::Save save(dm.STOCKDatabase);
    const db::WriteStatement insert(QStringLiteral("IBQryJustificatifsDemo"),
        QStringLiteral("INSERT INTO JUSTIFICATIF (JUS_LIBELLE) VALUES (:LIB)"));
    for (const QString& label : kDemoJustifications)
        insert.execute(save, { { QStringLiteral("LIB"), label } });
    save.commit();
}

} // namespace

void seedDemoStock(TdmMain& dm, WorkingState& state, const QDate& today, DemoPast past)
{
    premiereUtilisation(dm, state, today.year());
    joursOuvres(dm, state);
    justificatifs(dm);
    if (past == DemoPast::LastMonth)
        seedFlatRates(dm, today);
    const bool seeded = !db::firstValue(dm.STOCKDatabase,
        QStringLiteral("SELECT ART_ID FROM ARTICLE WHERE ART_CODE = :CODE"),
        { { QStringLiteral("CODE"), kDemoArticleCode } })
                             .isNull();
    if (!seeded)
        articleEtMouvements(dm, state, today, past);
    seedDemoPurchasing(dm, kDemoArticleCode, today);
}

void seedWorkingDate(TdmMain& dm, const QDate& date)
{
    db::Save save(dm.STOCKDatabase);
    const db::WriteStatement travail(QStringLiteral("IBQryDateTravailDemo"),
        QStringLiteral(
            "UPDATE PARAMETRE SET PAR_DATETRAVAIL = :DATE WHERE PAR_DATETRAVAIL IS NULL"));
    travail.execute(save, { { QStringLiteral("DATE"), date } });
    save.commit();
}

} // namespace stock::demo
