/*
 * Prints the stock entries of a period with their amounts, totals per run of one supplier and
 * totals of the whole list. Construction lays out the report, then FormCreate opens the two lookup
 * datasets ahead of the main one, whose rows need them for the unit and contract and get their
 * amounts computed as they are read. While printing, the handlers share a set of running sums: a
 * printed line adds to the supplier's sums, the group footer carries these into the list's totals
 * and clears them, and the summary prints the result. That chain depends on the order of the band
 * events, so a sum moved to another event can be counted twice or lost.
 */
#include "editions/lists/TrbListeEntrees.h"

#include <array>
#include <tuple>

#include "platform/core/Rounding.h"
#include "platform/db/Query.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MovementValues.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"
#include "stockcore/ui/MovementLine.h"
#include "stockcore/ui/ReportCells.h"

namespace stock
{

using namespace cells;

namespace
{

// One edition: the line offered to the user, the order of its statement, and whether the totals of
// a supplier's run are printed.
struct EntriesEdition {
    const char* line;
    const char* order;
    bool perSupplier;
};

// The position in this table is the edition number. In the orders that begin with the date or the
// article, a supplier can come back in several runs, each with its own total.
const EntriesEdition kEditions[] = {
    { "Liste des entrées par Date er par Article (triée par Libellé article)",
        "order by m.mvt_date, a.art_libelle, m.mvt_id", false },
    { "Liste des entrées par Date, par Fournisseur et par Article (triée par Libellé article)",
        "order by m.mvt_date, f.fou_libelle, a.art_libelle, m.mvt_id", true },
    { "Liste des entrées par Fournisseur, par Date et par Article (triée par Libellé article)",
        "order by f.fou_libelle, m.mvt_date, a.art_libelle, m.mvt_id", true },
    { "Liste des entrées par Article et par Fournisseur (triée par Libellé article)",
        "order by a.art_libelle,f.fou_libelle, m.mvt_id", true },
    { "Liste des entrées par Numéro de mouvement", "order by m.mvt_id", false },
    { "Liste des entrées par Date et par Article (triée sur le Code article)",
        "order by m.mvt_date, a.art_code, m.mvt_id", false },
    { "Liste des entrées par Date, par Fournisseur et par Article (triée sur le Code article)",
        "order by m.mvt_date, f.fou_libelle, a.art_code, m.mvt_id", true },
    { "Liste des entrées par Fournisseur, par Date et par Article (triée sur le Code article)",
        "order by f.fou_libelle, m.mvt_date, a.art_code, m.mvt_id", true },
    { "Liste des entrées par Article et par Fournisseur (triée par Code article)",
        "order by a.art_code, f.fou_libelle, m.mvt_id", true },
};

// The common access to the table, so that the order and the supplier totals come from the same
// entry. A number outside 0 to 8 gives the first edition; the bound 9 must follow the size of the
// table.
const EntriesEdition& editionOf(int edition)
{
    return kEditions[edition >= 0 && edition < 9 ? edition : 0];
}

} // namespace

const QStringList& TrbListeEntrees::editions()
{
    // Built once from kEditions, which keeps the lines offered and their orders in step. The texts
    // hold accents, hence the decoding from UTF-8.
    static const QStringList lines = [] {
        QStringList l;
        for (const EntriesEdition& e : kEditions)
            l << QString::fromUtf8(e.line);
        return l;
    }();
    return lines;
}

bool TrbListeEntrees::totalsPerSupplier(int edition)
{
    return editionOf(edition).perSupplier;
}

// Takes the movements of type "E" and the corrections "E" and "P"; a correction "M" is left out.
// The outer parentheses around the three tests matter: without them the dates and the location
// would bind to one alternative only, and the others would bring in movements of any period.
// uni_id and mar_id are selected as keys for the lookup fields.
QString TrbListeEntrees::statement(const DatedChoice& choice)
{
    // The columns printed and those the handlers read, nothing else: a long list reads
    // 20 000 rows; its amounts are computed from the figures as the rows are read, and the
    // unit's label and the contract's code and type are looked up by their keys (see
    // FormCreate). Movements without supplier are listed, with an empty supplier name.
    return QStringLiteral("select m.mvt_id, m.mvt_date, m.fou_id, m.mvt_type, m.mvt_quantite, "
                          "m.mvt_pu, m.mvt_rrr, m.mvt_escompte, m.mvt_taxep, m.mvt_taxem, "
                          "m.mvt_tva, m.mvt_puttc, m.mvt_sanstaxe, m.mvt_stockini, "
                          "m.mvt_observation, a.art_code, a.art_libelle, a.uni_id, "
                          "f.fou_libelle, m.mar_id "
                          "from mouvement m inner join article a on (m.art_id = a.art_id) "
                          "left outer join fournisseur f on (m.fou_id = f.fou_id) "
                          "where m.mvt_date >= :datedebut and m.mvt_date <= :datefin "
                          "and ((m.mvt_type = 'E') or ((m.mvt_type = 'C') and "
                          "(m.mvt_typecorr = 'E')) or ((m.mvt_type = 'C') and "
                          "(m.mvt_typecorr = 'P'))) ")
        + locationCondition(choice) + QLatin1Char(' ')
        + QString::fromLatin1(editionOf(choice.edition).order);
}

TrbListeEntrees::TrbListeEntrees(WorkingState& state, TdmMain& dm, const DatedChoice& choice)
    : ReportHolder(state, dm, { &dm.ibtArticles })
    , choice_(choice)
    , ibdsUnites(dm.ibtArticles, QStringLiteral("ibdsUnites"))
    , ibdsMarches(dm.ibtArticles, QStringLiteral("ibdsMarches"))
    , ibdsArticles(dm.ibtArticles, QStringLiteral("ibdsArticles"))
    , ppDBPipelineArticles(ibdsArticles, QStringLiteral("ppDBPipelineArticles"))
    , ppReportListeEntrees(QStringLiteral("ppReportListeEntrees"))
{
    setWindowTitle(QStringLiteral("Edition Liste des entrées"));
    buildReport();
    // The reading comes last; when it stops early, the layout is already complete but
    // entriesOfYear_ has not been read.
    FormCreate();
}

void TrbListeEntrees::FormCreate()
{
    // The fields, the handler and the statement are set up while the dataset is closed; it opens
    // once they are all in place.
    ibdsArticles.close();
    // The unit's label and the contract's code and type, found by key as each row is read:
    // NULL where the movement has none, as an outer join gives.
    ibdsUnites.setSelectSql(QStringLiteral("select uni_id, uni_libelle from unite"));
    ibdsMarches.setSelectSql(QStringLiteral("select mar_id, mar_code, mar_type from marche"));
    // Both lookups must be open before the first row of the main dataset is read, since each row
    // searches them by key. If either fails, the creation stops before the main statement is set.
    if (!openEditionData(ibdsUnites, false) || !openEditionData(ibdsMarches, false))
        return;
    // The unit's label then reads like a column of the row, which lets the UNICOD cell of the
    // report name it as its field.
    ibdsArticles.addLookupField(QStringLiteral("UNI_LIBELLE"), QStringLiteral("UNI_ID"), ibdsUnites,
        QStringLiteral("UNI_ID"), QStringLiteral("UNI_LIBELLE"));
    for (const char* field : { "MAR_CODE", "MAR_TYPE" })
        ibdsArticles.addLookupField(QLatin1String(field), QStringLiteral("MAR_ID"), ibdsMarches,
            QStringLiteral("MAR_ID"), QLatin1String(field));
    // The amounts of the entry form, from each row's figures: the definitions the other
    // lists' statements have the server evaluate, here computed once per row as it is read,
    // which costs the engine's reading of a long list far less.
    for (const char* amount : { "TOTAL", "TOTALHT", "TTC" })
        ibdsArticles.addCalculatedField(QLatin1String(amount));
    // The figures are read by their places, looked up once per opening.
    static const char* const figures[] = { "MVT_QUANTITE", "MVT_PU", "MVT_RRR", "MVT_ESCOMPTE",
        "MVT_TAXEP", "MVT_TAXEM", "MVT_TVA", "MVT_PUTTC" };
    // The closure outlives this call, so it keeps the places and the opening number in its own
    // state, and figures is static to remain valid. Starting at -1 makes the first row look the
    // places up.
    ibdsArticles.onCalcFields = [places = std::array<int, std::size(figures)> {}, opening = -1](
                                    db::DataSet& ds) mutable {
        // A new opening may change the places of the columns, so they are looked up again then,
        // and not for each of the rows that follow.
        if (opening != ds.openings()) {
            for (size_t i = 0; i < places.size(); ++i)
                places[i] = ds.fieldIndex(QLatin1String(figures[i]));
            opening = ds.openings();
        }
        // A column without a place is read by its name instead, as a negative index cannot be
        // used.
        const auto figure = [&](size_t i) {
            return (places[i] >= 0 ? ds.value(places[i]) : ds.value(QLatin1String(figures[i])))
                .toDouble();
        };
        // The arguments follow the order of figures[]: 0 is the quantity, 1 the price, up to 7 for
        // MVT_PUTTC. Reordering that array without this call would feed the wrong figure into the
        // amounts.
        const EntryValues v = entryValues({ figure(0), figure(1), figure(2), figure(3), figure(4),
            figure(5), figure(6), figure(7) });
        ds.setValue(QStringLiteral("TOTAL"), v.total);
        ds.setValue(QStringLiteral("TOTALHT"), v.totalht);
        ds.setValue(QStringLiteral("TTC"), v.ttc);
    };
    ibdsArticles.setSelectSql(statement(choice_));
    ibdsArticles.setParam(QStringLiteral("datedebut"), choice_.start);
    ibdsArticles.setParam(QStringLiteral("datefin"), choice_.end);
    // Binds what locationCondition added to the statement, so it needs the same choice_ as
    // statement().
    bindLocation(ibdsArticles, choice_);
    // Without entries to print, the yearly figure is not read.
    if (!openEditionData(ibdsArticles))
        return;
    // The entries of the year, from the establishment's running figures.
    db::Query eta(dm_.ibtArticles,
        QStringLiteral("select coalesce(eta_entree_ed, 0) + coalesce(eta_entree_ned, 0) "
                       "from etablissement"),
        QStringLiteral("ibdseta"));
    // The main dataset is already open at this point, so a failure goes through abandonReading and
    // not through a plain return.
    if (!OuvreQuery(eta)) {
        abandonReading();
        return;
    }
    // Each of the two figures is replaced by 0 in the query when unset, because NULL plus a number
    // is NULL in SQL: 1200 and an unset figure give 1200. A table without a row also gives 0.
    entriesOfYear_ = eta.eof() ? 0 : eta.field(0).toDouble();
    eta.close();
}

void TrbListeEntrees::buildReport()
{
    using report::Align;
    using report::Rect;
    report::Report& r = ppReportListeEntrees;
    r.caption = QStringLiteral("Edition Liste des entrées");
    r.page.orientation = report::Orientation::Landscape;
    r.setPipeline(&ppDBPipelineArticles);
    const double width = printableWidth(r);
    const QString pu = state_.FFormatPUMilliers;
    const QString qte = state_.FFormatQuantite;

    auto& h = addDatedListHeader(r, state_, 50, QStringLiteral("LISTE DES ENTREES"), 90,
        choice_.start, choice_.end, choice_.locationShown, choice_.locationLabel);
    // Two rows of headings, at 40 and 44, matching the two rows of each detail line at 0.5 and
    // 4.5.
    headings(h, 40,
        { { "lblDesignation", "DESIGNATION", 0, 60 },
            { "lblQuantite", "QUANTITE", 95, 20, Align::Right },
            { "lblPUHT", "PU HT", 116, 20, Align::Right },
            { "lblMontantTTC", "Montant TTC", 137, 22, Align::Right },
            { "lblFournisseur", "FOURNISSEUR CODE", 162, 40 }, { "lblNumMvt", "N° MVT", 212, 35 },
            { "lblNouveauStock", "NOUVEAU STOCK ", 250, 34, Align::Right } });
    headings(h, 44,
        { { "lblDate", "DATE", 2, 20 }, { "lblCodeArticle", "CODE ARTICLE", 56, 22 },
            { "lblMesure", "MESURE", 80, 14 },
            { "lblRRRESC", "RRR% & ESC%", 112, 24, Align::Right },
            { "lblLibelle", "LIBELLE", 162, 40 }, { "lblObservations", "OBSERVATIONS", 212, 35 },
            { "lblGCAM", "(GC)     (AM)", 250, 34, Align::Right } });
    h.addLine(QStringLiteral("linEntete"), Rect { 0, 49, width, 0 });

    // Every edition sums per run of one supplier; only some print the run's totals.
    auto& group = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("FOU_LIBELLE"));

    auto& d = r.detail(8.5);
    field(
        d, QStringLiteral("ppDBTxtLibelle"), Rect { 0, 0.5, 94, 4 }, QStringLiteral("ART_LIBELLE"));
    field(d, QStringLiteral("ppDBTxtQuantite"), Rect { 95, 0.5, 20, 4 },
        QStringLiteral("MVT_QUANTITE"), qte, Align::Right);
    field(d, QStringLiteral("ppDBTxtPU"), Rect { 116, 0.5, 20, 4 }, QStringLiteral("MVT_PU"), pu,
        Align::Right);
    // The cells whose address is kept have no field of their own; the print handlers write them
    // from the current row.
    ppMontant_ = &number(d, QStringLiteral("ppMontant"), Rect { 137, 0.5, 22, 4 }, pu);
    field(d, QStringLiteral("ppDBTxtFouId"), Rect { 162, 0.5, 40, 4 }, QStringLiteral("FOU_ID"));
    field(d, QStringLiteral("ppDBTxtMvtId"), Rect { 212, 0.5, 35, 4 }, QStringLiteral("MVT_ID"));
    ppNouvStock_ = &number(d, QStringLiteral("ppNouvStock"), Rect { 250, 0.5, 34, 4 }, qte);
    // A narrow place of 2 mm for the correction mark, which is why the date beside it starts at 2
    // and not at 0.
    ppLblCorrection_ = &label(d, QStringLiteral("ppLblCorrection"), Rect { 0, 4.5, 2, 4 });
    field(d, QStringLiteral("ppDBTxtDate"), Rect { 2, 4.5, 20, 4 }, QStringLiteral("MVT_DATE"));
    field(d, QStringLiteral("ppDBTxtCode"), Rect { 56, 4.5, 22, 4 }, QStringLiteral("ART_CODE"));
    field(d, QStringLiteral("UNICOD"), Rect { 80, 4.5, 14, 4 }, QStringLiteral("UNI_LIBELLE"));
    ppLblRRR_ = &label(d, QStringLiteral("ppLblRRR"), Rect { 110, 4.5, 12, 4 }, {}, Align::Right);
    ppLblEscompte_
        = &label(d, QStringLiteral("ppLblEscompte"), Rect { 124, 4.5, 12, 4 }, {}, Align::Right);
    field(d, QStringLiteral("FOULIB"), Rect { 162, 4.5, 48, 4 }, QStringLiteral("FOU_LIBELLE"));
    // Wide enough for the 30 characters of an observation.
    ppLblObservation_ = &label(d, QStringLiteral("ppLblObservation"), Rect { 212, 4.5, 46, 4 });
    ppLblGC_ = &label(d, QStringLiteral("ppLblGC"), Rect { 259, 4.5, 12, 4 });
    ppLblAM_ = &label(d, QStringLiteral("ppLblAM"), Rect { 272, 4.5, 12, 4 });
    // The cells are filled before the line prints and the sums grow after it, so a line enters the
    // totals once it is printed.
    d.beforePrint = [this] { ppDetailBand1BeforePrint(); };
    d.afterPrint = [this] { ppDetailBand1AfterPrint(); };

    // An edition without supplier totals reduces the footer to no height and hides its cells, but
    // keeps the group and its handlers: it is in the footer that the sums of a run pass into the
    // list's totals. Removing the group for those editions would leave the summary at 0.
    const bool shown = totalsPerSupplier(choice_.edition);
    auto& f = group.footer();
    f.height = shown ? 5.5 : 0;
    heading(f, QStringLiteral("lblTotalFournisseur"), Rect { 40, 1, 50, 4 },
        QStringLiteral("TOTAL FOURNISSEUR  : "))
        .visible
        = shown;
    ppsomHT_ = &number(f, QStringLiteral("ppsomHT"), Rect { 95, 1, 41, 4 }, pu);
    ppsomTTC_ = &number(f, QStringLiteral("ppsomTTC"), Rect { 137, 1, 22, 4 }, pu);
    ppsomHT_->visible = ppsomTTC_->visible = shown;
    f.beforePrint = [this] { ppGroupFooterBand1BeforePrint(); };
    f.afterPrint = [this] { ppGroupFooterBand1AfterPrint(); };

    // Laid out as an addition: HT at 3, plus taxes at 7, equals TTC at 11. The yearly total stands
    // apart at 17.
    auto& s = r.summary(24);
    s.addLine(QStringLiteral("linTotal"), Rect { 0, 1, width, 0 });
    heading(s, QStringLiteral("lblTotalEntrees"), Rect { 0, 3, 40, 4 },
        QStringLiteral("TOTAL DES ENTREES  : "));
    heading(s, QStringLiteral("lblHT"), Rect { 40, 3, 10, 4 }, QStringLiteral("HT"));
    ppTotalht_ = &number(s, QStringLiteral("ppTotalht"), Rect { 50, 3, 30, 4 }, pu);
    heading(s, QStringLiteral("lblPlus"), Rect { 36, 7, 4, 4 }, QStringLiteral("+"));
    heading(s, QStringLiteral("lblTaxes"), Rect { 40, 7, 10, 4 }, QStringLiteral("Taxes"));
    ppTotaltaxe_ = &number(s, QStringLiteral("ppTotaltaxe"), Rect { 50, 7, 30, 4 }, pu);
    heading(s, QStringLiteral("lblEgal"), Rect { 36, 11, 4, 4 }, QStringLiteral("="));
    heading(s, QStringLiteral("lblTTC"), Rect { 40, 11, 10, 4 }, QStringLiteral("TTC"));
    pptotale_ = &number(s, QStringLiteral("pptotale"), Rect { 50, 11, 30, 4 }, pu);
    heading(
        s, QStringLiteral("lblTotalJanvier"), Rect { 0, 17, 18, 4 }, QStringLiteral("TOTAL : "));
    pptotaljanvier_ = &number(s, QStringLiteral("pptotaljanvier"), Rect { 18, 17, 30, 4 }, pu);
    label(s, QStringLiteral("lblDepuisJanvier"), Rect { 50, 17, 60, 4 },
        QStringLiteral("(des entrées depuis le 1er Janvier)"));
    s.beforePrint = [this] { ppSummaryBand1BeforePrint(); };

    r.beforePrint = [this] { ppReportBeforePrint(); };
}

void TrbListeEntrees::ppReportBeforePrint()
{
    // The report can run more than once, for instance a preview and then a printing; without this
    // reset the second run would add to the totals of the first.
    somTTC_ = somHT_ = groupHT_ = totale_ = totalHT_ = 0;
}

double TrbListeEntrees::lineAmount() const
{
    // Used for both the printed cell and the running sum, so the amount column and its totals rest
    // on the same figure.
    return movementline::printedAmount(ibdsArticles);
}

void TrbListeEntrees::ppDetailBand1BeforePrint()
{
    const db::DataSet& ds = ibdsArticles;
    ppMontant_->value = lineAmount();
    // The quantity is added without a sign, since the statement leaves out the downward
    // corrections: a stock of 20 and an entry of 5 give 25.
    ppNouvStock_->value = ds.value(QStringLiteral("MVT_STOCKINI")).toDouble()
        + ds.value(QStringLiteral("MVT_QUANTITE")).toDouble();
    ppLblCorrection_->caption = movementline::correctionMark(ds);
    ppLblObservation_->caption = movementline::observation(ds);
    ppLblRRR_->caption = movementline::rate(ds, QStringLiteral("MVT_RRR"));
    ppLblEscompte_->caption = movementline::rate(ds, QStringLiteral("MVT_ESCOMPTE"));
    // The contract's code under (GC) for a grouped purchase, under (AM) for any other.
    std::tie(ppLblGC_->caption, ppLblAM_->caption) = movementline::contractPlaces(ds);
}

void TrbListeEntrees::ppDetailBand1AfterPrint()
{
    // The supplier's sums add amounts already rounded to the working decimals, so that they agree
    // with the lines above them, while groupHT_ adds the exact amounts. With two decimals, three
    // lines of 1.004 HT bring somHT_ to 3.00 and groupHT_ to 3.012.
    const int nb = state_.FNbDecimales;
    const double ht = ibdsArticles.value(QStringLiteral("TOTALHT")).toDouble();
    somTTC_ += core::roundToValuePrecision(lineAmount(), nb);
    somHT_ += core::roundToValuePrecision(ht, nb);
    groupHT_ += ht;
    ppNouvStock_->value = 0.0;
}

void TrbListeEntrees::ppGroupFooterBand1BeforePrint()
{
    // Prints the sums of the run that ends here, then carries them into the list's totals. The HT
    // total takes the exact groupHT_ and not the somHT_ shown on this line; the TTC total takes
    // the rounded somTTC_. This must happen once per group, before the sums are cleared.
    ppsomHT_->value = somHT_;
    ppsomTTC_->value = somTTC_;
    totale_ += somTTC_;
    totalHT_ += groupHT_;
}

void TrbListeEntrees::ppGroupFooterBand1AfterPrint()
{
    // Clears the supplier's sums only, so that the next run starts from 0; totale_ and totalHT_ go
    // on growing until the summary.
    somTTC_ = somHT_ = groupHT_ = 0;
}

void TrbListeEntrees::ppSummaryBand1BeforePrint()
{
    // Relies on the last group footer having passed its sums on. The taxes are not summed line by
    // line but obtained by difference, so the three figures fit together: a TTC of 120 and an HT
    // of 100 give 20.
    ppTotalht_->value = totalHT_;
    ppTotaltaxe_->value = totale_ - totalHT_;
    pptotale_->value = totale_;
    // Read once at creation from the establishment's figures; it depends neither on the chosen
    // period and location nor on the lines printed.
    pptotaljanvier_->value = entriesOfYear_;
}

} // namespace stock
