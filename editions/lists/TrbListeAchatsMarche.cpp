/*
 * Holds the follow-up report of the purchases planned under contracts. The constructor first
 * refreshes the current suppliers, then builds the layout, opens the rows of the requested edition
 * and collects the ids of their contracts, which the dialog later uses to mark them. Printing then
 * runs through the callbacks set in buildReport: they read the current row of ibdsMarche, compute
 * the cells no column supplies and keep a running total per supplier in supplierTotal_.
 */
#include "editions/lists/TrbListeAchatsMarche.h"

#include "editions/lists/ListWrites.h"
#include "platform/core/NumberFormat.h"
#include "platform/db/Save.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"
#include "stockcore/ui/FormRoutines.h"
#include "stockcore/ui/ReportCells.h"

namespace stock
{

using namespace cells;

// The position of a line is its edition number: statement picks its condition by it, and both the
// constructor and the dialog test for 3. A new or moved line has to be followed in all these
// places.
const QStringList& TrbListeAchatsMarche::editions()
{
    static const QStringList lines {
        QStringLiteral("Liste des achats au marché pour tous les Marchés"),
        QStringLiteral("Liste des achats au marché pour tous les Groupements de Commandes"),
        QStringLiteral("Liste des achats au marché pour tous les Autres Marchés"),
        QStringLiteral("Liste des achats au marché pour un marché particulier"),
    };
    return lines;
}

QString TrbListeAchatsMarche::statement(int edition, bool byArticleLabel)
{
    // The first three conditions use :dateT and the fourth :cdm, and the constructor binds the one
    // that matches. Only the fourth has no test on the end date, so a contract already ended can
    // still be printed by itself. An edition outside 0 to 3 falls back to the first condition,
    // which agrees with the constructor binding dateT for anything but 3.
    const char* const conditions[] = {
        "and m.mar_fin >= :dateT ",
        "and m.mar_type = 'GC' and m.mar_fin >= :dateT ",
        "and m.mar_type = 'AM' and m.mar_fin >= :dateT ",
        "and m.mar_id = :cdm ",
    };
    // The supplier is joined on PAA_FOUED, so FOU_LIBELLE is the name of the supplier in force,
    // while FOU_ID stays that of the planned purchase. These are inner joins: a purchase whose
    // PAA_FOUED matches no supplier is left out. Both orders put contract code, start date and
    // supplier name first, as the report groups follow the order of the rows.
    return QStringLiteral(
               "select m.mar_ed, p.paa_foued, p.mar_id, p.art_id, p.fou_id, p.paa_reffou, "
               "p.paa_paa, p.paa_pu, p.paa_cumulqte, p.paa_cumulval, p.paa_idfou2, "
               "p.paa_datefou2, m.mar_type, m.mar_debut, m.mar_fin, m.mar_code, m.mar_libelle, "
               "f.fou_libelle, a.art_code, a.art_libelle, a.art_stockqte, u.uni_libelle "
               "from paa p, marche m, fournisseur f, article a, unite u "
               "where p.mar_id = m.mar_id and p.paa_foued = f.fou_id and p.art_id = a.art_id "
               "and a.uni_id = u.uni_id ")
        + QString::fromLatin1(conditions[edition >= 0 && edition < 4 ? edition : 0])
        + (byArticleLabel
                ? QStringLiteral("order by m.mar_code, m.mar_debut, f.fou_libelle, a.art_libelle")
                : QStringLiteral("order by m.mar_code, m.mar_debut, f.fou_libelle"));
}

// The order of the steps matters: calculfoued has to run before the data set is opened, because
// the statement joins on the PAA_FOUED it writes.
TrbListeAchatsMarche::TrbListeAchatsMarche(
    WorkingState& state, TdmMain& dm, int edition, int contract, bool byArticleLabel)
    : ReportHolder(state, dm, { &dm.ibtPaa })
    , ibdsMarche(dm.ibtPaa, QStringLiteral("ibdsMarche"))
    , ppDBPipelineMarche(ibdsMarche, QStringLiteral("ppDBPipelineMarche"))
    , ppReportListeAchats(QStringLiteral("ppReportListeAchats"))
{
    // Set before buildReport, which takes the report's caption from it.
    setWindowTitle(QStringLiteral("Edition Liste des achats au marché"));
    // The suppliers of the planned purchases, saved whatever comes of the edition; when they
    // cannot be, the edition goes on with those stored.
    runStockSave({ &dm.STOCKDatabase },
        [&state](db::Save& save) { calculfoued(save, state.dateTravail()); });
    buildReport();
    ibdsMarche.setSelectSql(statement(edition, byArticleLabel));
    if (edition == 3)
        ibdsMarche.setParam(QStringLiteral("cdm"), contract);
    else
        ibdsMarche.setParam(QStringLiteral("dateT"), state.dateTravail());
    // When the rows cannot be opened, the constructor stops here with contracts_ empty.
    if (!openEditionData(ibdsMarche, false))
        return;
    // No row means no page to print: mrAbort makes the dialog skip the printing, and its list of
    // contracts to mark stays empty.
    if (ibdsMarche.isEmpty()) {
        forms::showMessage(QStringLiteral("PAS DE PREVISION D'ACHATS..."));
        setModalResult(forms::mrAbort);
        return;
    }
    // Each id is compared with the last one kept only, so rows with MAR_ID 7, 7, 7, 9 give 7 and
    // 9. An id that came back after another would be kept twice, which merely repeats the same
    // update in markContractsEdited.
    for (int row = 0; row < ibdsMarche.recordCount(); ++row) {
        const int id = ibdsMarche.valueAt(row, QStringLiteral("MAR_ID")).toInt();
        if (contracts_.empty() || contracts_.back() != id)
            contracts_.push_back(id);
    }
}

// Cells bound to a column are filled by the report; those computed at print time are kept as
// member pointers and set in the beforePrint callbacks. The callbacks capture this, so the holder
// has to stay alive and in place while the report prints.
void TrbListeAchatsMarche::buildReport()
{
    using report::Align;
    using report::Rect;
    report::Report& r = ppReportListeAchats;
    r.caption = windowTitle();
    r.page.orientation = report::Orientation::Landscape;
    r.setPipeline(&ppDBPipelineMarche);
    const double width = printableWidth(r);
    // Prices and values are shown with the first format, quantities with the second.
    const QString pu = state_.FFormatPUMilliers;
    const QString qte = state_.FFormatQuantite;

    auto& h = r.pageHeader(32);
    addEstablishmentHeader(h, state_, width);
    addEditionTitle(h, QStringLiteral("SUIVI DES ARTICLES 'AU MARCHE'"), 22, width, 100);

    // A page per contract.
    auto& contract = r.addGroup(QStringLiteral("ppGroupMarche"), QStringLiteral("MAR_ID"));
    contract.newPage = true;
    auto& ch = contract.header();
    ch.height = 20;
    heading(ch, QStringLiteral("lblMarche"), Rect { 0, 0, 20, 4 }, QStringLiteral("MARCHE : "));
    field(ch, QStringLiteral("ppDBTxtMarCode"), Rect { 20, 0, 20, 4 }, QStringLiteral("MAR_CODE"));
    field(ch, QStringLiteral("ppDBTxtMarLibelle"), Rect { 40, 0, 80, 4 },
        QStringLiteral("MAR_LIBELLE"));
    heading(ch, QStringLiteral("lblDebut"), Rect { 125, 0, 14, 4 }, QStringLiteral("DEBUT :"));
    field(ch, QStringLiteral("ppDBTxtDebut"), Rect { 139, 0, 20, 4 }, QStringLiteral("MAR_DEBUT"));
    heading(ch, QStringLiteral("lblFin"), Rect { 162, 0, 10, 4 }, QStringLiteral("FIN :"));
    field(ch, QStringLiteral("ppDBTxtFin"), Rect { 172, 0, 20, 4 }, QStringLiteral("MAR_FIN"));
    // Left without text here, since the type depends on the contract being printed.
    ppLblType_ = &heading(ch, QStringLiteral("ppLblType"), Rect { 200, 0, 60, 4 }, {});
    ch.beforePrint = [this] {
        // Trimmed so that padding blanks do not defeat the comparison. A type other than GC or AM
        // prints no text.
        const QString type = ibdsMarche.value(QStringLiteral("MAR_TYPE")).toString().trimmed();
        ppLblType_->caption = type == QLatin1String("GC") ? QStringLiteral("GROUPEMENT DE COMMANDE")
            : type == QLatin1String("AM")                 ? QStringLiteral("AUTRE MARCHE")
                                                          : QString();
    };
    struct Head {
        const char* name;
        const char* first;
        const char* second;
        double left, w;
    };
    // A column has two heading lines, at heights 8 and 12, named after its first member: "PU"
    // gives lblPU and lblPU_2. The left positions and widths repeat those of the detail cells
    // below, so a column has to be moved in both places.
    const Head heads[] = {
        { "Fournisseur", "LIBELLE FOURNISSEUR", "CODE FOURNISSEUR  ", 0, 50 },
        { "Article", "LIBELLE ARTICLE  ", "CODE ARTICLE  ", 52, 50 },
        { "Unite", "", "UNITE MESURE  ", 104, 20 },
        { "PU", "PU au", "MARCHE", 126, 18 },
        { "Prevision", "PREVISION", "ANNUELLE", 146, 20 },
        { "MinMax", "PREVISIONS MIN (-15%)", "MAX (+15%)", 168, 28 },
        { "Cumul", "CUMUL", "ACHATS", 198, 18 },
        { "Ecart", "ECART (+/-)", "% ACHATS", 218, 20 },
        { "CumulValeur", "CUMUL ACHATS ", "EN VALEUR", 240, 22 },
        { "Stock", "QUANTITE", "EN STOCK", 264, 20 },
    };
    for (const Head& hd : heads) {
        // From position 126 on, the columns hold figures and are aligned right like the cells
        // under them; the supplier, article and unit columns at 0, 52 and 104 stay left.
        const Align align = hd.left >= 126 ? Align::Right : Align::Left;
        heading(ch, QStringLiteral("lbl%1").arg(QLatin1String(hd.name)),
            Rect { hd.left, 8, hd.w, 4 }, QString::fromUtf8(hd.first), align);
        heading(ch, QStringLiteral("lbl%1_2").arg(QLatin1String(hd.name)),
            Rect { hd.left, 12, hd.w, 4 }, QString::fromUtf8(hd.second), align);
    }
    ch.addLine(QStringLiteral("linEntete"), Rect { 0, 17, width, 0 });

    auto& supplier = r.addGroup(QStringLiteral("ppGroupFournisseur"), QStringLiteral("PAA_FOUED"));
    auto& f = supplier.footer();
    f.height = 6;
    heading(f, QStringLiteral("lblTotalFournisseur"), Rect { 160, 1, 60, 4 },
        QStringLiteral("TOTAL FOURNISSEUR  : "));
    ppTotalFournisseur_
        = &number(f, QStringLiteral("ppTotalFournisseur"), Rect { 240, 1, 22, 4 }, pu);
    // The footer shows the sum gathered by the detail lines. It may be cleared only after the
    // footer has printed: values of 120.50 and 79.50 print 200.00, and the next supplier starts
    // from 0.
    f.beforePrint = [this] { ppTotalFournisseur_->value = supplierTotal_; };
    f.afterPrint = [this] { supplierTotal_ = 0; };

    auto& d = r.detail(9);
    field(d, QStringLiteral("ppDBTxtFouLibelle"), Rect { 0, 0.5, 50, 4 },
        QStringLiteral("FOU_LIBELLE"));
    field(d, QStringLiteral("ppDBTxtFouEd"), Rect { 0, 4.5, 12, 4 }, QStringLiteral("PAA_FOUED"));
    ppLblRemplacant_ = &label(d, QStringLiteral("ppLblRemplacant"), Rect { 12, 4.5, 30, 4 });
    field(d, QStringLiteral("ppDBTxtArtLibelle"), Rect { 52, 0.5, 50, 4 },
        QStringLiteral("ART_LIBELLE"));
    field(d, QStringLiteral("ppDBTxtArtCode"), Rect { 52, 4.5, 50, 4 }, QStringLiteral("ART_CODE"));
    field(
        d, QStringLiteral("ppDBTxtUnite"), Rect { 104, 4.5, 20, 4 }, QStringLiteral("UNI_LIBELLE"));
    field(d, QStringLiteral("ppDBTxtPU"), Rect { 126, 0.5, 18, 4 }, QStringLiteral("PAA_PU"), pu,
        Align::Right);
    field(d, QStringLiteral("ppDBTxtPrevision"), Rect { 146, 0.5, 20, 4 },
        QStringLiteral("PAA_PAA"), qte, Align::Right);
    ppMin_ = &number(d, QStringLiteral("ppMin"), Rect { 168, 0.5, 28, 4 }, qte);
    ppMax_ = &number(d, QStringLiteral("ppMax"), Rect { 168, 4.5, 28, 4 }, qte);
    field(d, QStringLiteral("ppDBTxtCumul"), Rect { 198, 0.5, 18, 4 },
        QStringLiteral("PAA_CUMULQTE"), qte, Align::Right);
    ppEcart_ = &number(d, QStringLiteral("ppEcart"), Rect { 218, 0.5, 20, 4 }, qte);
    ppPourcent_
        = &label(d, QStringLiteral("ppPourcent"), Rect { 218, 4.5, 20, 4 }, {}, Align::Right);
    field(d, QStringLiteral("ppDBTxtCumulValeur"), Rect { 240, 0.5, 22, 4 },
        QStringLiteral("PAA_CUMULVAL"), pu, Align::Right);
    field(d, QStringLiteral("ppDBTxtStock"), Rect { 264, 0.5, 20, 4 },
        QStringLiteral("ART_STOCKQTE"), qte, Align::Right);
    d.beforePrint = [this] { ppDetailBand1BeforePrint(); };
    // The value is added once its line has printed, so the sum is complete when the supplier's
    // footer comes. The two bounds are emptied until the next row sets them.
    d.afterPrint = [this] {
        supplierTotal_ += ibdsMarche.value(QStringLiteral("PAA_CUMULVAL")).toDouble();
        ppMin_->value = ppMax_->value = db::Value();
    };
    // Starts the run from zero, so that a run stopped before a supplier's footer leaves nothing in
    // the sum.
    r.beforePrint = [this] { supplierTotal_ = 0; };
}

// Computes the cells of one purchase from the current row. With a forecast of 200 and 150 bought,
// the bounds are 170 and 230, the gap is 50 and the share is 75.00%.
void TrbListeAchatsMarche::ppDetailBand1BeforePrint()
{
    const db::DataSet& ds = ibdsMarche;
    const db::Value forecast = ds.value(QStringLiteral("PAA_PAA"));
    const double paa = forecast.toDouble();
    const double bought = ds.value(QStringLiteral("PAA_CUMULQTE")).toDouble();
    ppMin_->value = paa * 0.85;
    ppMax_->value = paa * 1.15;
    // Positive while less than the forecast has been bought, negative beyond it: 230 bought
    // against 200 gives -30.
    ppEcart_->value = paa - bought;
    // The share is printed only against a forecast.
    ppPourcent_->caption = forecast.isNull() || paa == 0
        ? QString()
        : core::formatFloat(QStringLiteral("#,0.00;-#,0.00"), 100 * bought / paa)
            + QStringLiteral("%");
    // FOU_ID is the contract supplier of the planned purchase, so a PAA_FOUED that differs from it
    // shows that the replacement supplier is in force.
    ppLblRemplacant_->caption = ds.value(QStringLiteral("PAA_FOUED")).toInt()
            != ds.value(QStringLiteral("FOU_ID")).toInt()
        ? QStringLiteral("(Remplaçant)")
        : QString();
}

} // namespace stock
