/*
 * Prints one sheet per supplier from the movements of a period, with the amounts before and with
 * taxes and their totals. The constructor stops at once when no supplier was chosen; otherwise it
 * builds the layout, binds the parameters to the statement, opens the data and gathers the
 * movement ids and the overall total. During printing, each detail line has its two amounts
 * computed before it prints and added to the group sums afterwards. The footer derives the tax
 * total from these sums, which are then cleared for the next supplier.
 */
#include "editions/sheets/TrbFicheFournisseur.h"

#include "platform/core/Rounding.h"
#include "platform/forms/Messages.h"
#include "purchasing/engine/MovementRecord.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/MovementValues.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"
#include "stockcore/ui/ReportCells.h"

namespace stock
{

using namespace cells;

// Builds the text with one numbered parameter per listed id, and the constructor must bind exactly
// the same names. The supplier is joined with an inner join, so a movement without one is left
// out, while the contract is optional.
QString TrbFicheFournisseur::statement(const SupplierSheetChoice& choice)
{
    QString sql = QStringLiteral("select ")
        + purchasing::MovementRecord::columns(QStringLiteral("m"))
        + QStringLiteral(", a.art_code, a.art_libelle, f.fou_libelle, f.fou_caht, f.fou_cattc, "
                         "r.mar_code, ")
        + entryValueColumns()
        + QStringLiteral(" from mouvement m inner join article a on (m.art_id = a.art_id) "
                         "inner join fournisseur f on (m.fou_id = f.fou_id) "
                         "left outer join marche r on (r.mar_id = m.mar_id) "
                         "where m.mvt_date >= :datedebut and m.mvt_date <= :datefin "
                         "and m.mvt_edffou = :edf ");
    if (choice.edition == 2) {
        sql += QStringLiteral("and m.fou_id = :fou ");
        // Three chosen movements give :m0, :m1, :m2. An empty choice adds no condition, as an
        // empty in list is not valid SQL, and the supplier's movements of the whole period are
        // then selected.
        if (choice.movementChoice && !choice.movements.empty()) {
            QStringList ids;
            for (size_t i = 0; i < choice.movements.size(); ++i)
                ids << QStringLiteral(":m%1").arg(i);
            sql += QStringLiteral("and m.mvt_id in (%1) ").arg(ids.join(QStringLiteral(", ")));
        }
        sql += QStringLiteral("order by m.fou_id, m.mvt_date, m.mvt_id");
        return sql;
    }
    // With all suppliers ticked the condition is dropped instead of listing each id. The test for
    // an empty list matters to direct callers of this static method, since the constructor refuses
    // that case beforehand.
    if (!choice.allTicked && !choice.suppliers.empty()) {
        QStringList ids;
        for (size_t i = 0; i < choice.suppliers.size(); ++i)
            ids << QStringLiteral(":f%1").arg(i);
        sql += QStringLiteral("and m.fou_id in (%1) ").arg(ids.join(QStringLiteral(", ")));
    }
    // The supplier id follows the label so that two suppliers sharing a label do not mix their
    // rows, which would break the group on FOU_ID several times.
    sql += choice.edition == 0
        ? QStringLiteral("order by f.fou_libelle, m.fou_id, m.mvt_date, m.mvt_id")
        : QStringLiteral("order by m.fou_id, m.mvt_date, m.mvt_id");
    return sql;
}

// The parameters are bound under the same choices that statement used to write them, so the two
// have to be changed together.
TrbFicheFournisseur::TrbFicheFournisseur(
    WorkingState& state, TdmMain& dm, const SupplierSheetChoice& choice)
    : ReportHolder(state, dm, { &dm.ibtArticles })
    , choice_(choice)
    , ibdsArticles(dm.ibtArticles, QStringLiteral("ibdsArticles"))
    , ppDBPipelineArticles(ibdsArticles, QStringLiteral("ppDBPipelineArticles"))
    , ppReportFicheFournisseur(QStringLiteral("ppReportFicheFournisseur"))
{
    setWindowTitle(QStringLiteral("Edition de la fiche Fournisseur"));
    // Comes before buildReport, so in this case the report has no bands and no query is run. The
    // list is checked even when all suppliers are ticked; edition 2 is exempt because it uses the
    // single supplier field.
    if (choice_.edition != 2 && choice_.suppliers.empty()) {
        forms::showMessage(TexteMessage(QStringLiteral("G_009")));
        setModalResult(forms::mrAbort);
        return;
    }
    buildReport();
    ibdsArticles.setSelectSql(statement(choice_));
    ibdsArticles.setParam(QStringLiteral("datedebut"), choice_.start);
    ibdsArticles.setParam(QStringLiteral("datefin"), choice_.end);
    ibdsArticles.setParam(
        QStringLiteral("edf"), choice_.newSheet ? QStringLiteral("N") : QStringLiteral("O"));
    if (choice_.edition == 2) {
        ibdsArticles.setParam(QStringLiteral("fou"), choice_.supplier);
        // When the choice is empty the loop binds nothing, which agrees with the statement having
        // no :m parameter.
        if (choice_.movementChoice)
            for (size_t i = 0; i < choice_.movements.size(); ++i)
                ibdsArticles.setParam(QStringLiteral("m%1").arg(i), choice_.movements[i]);
    } else if (!choice_.allTicked)
        for (size_t i = 0; i < choice_.suppliers.size(); ++i)
            ibdsArticles.setParam(QStringLiteral("f%1").arg(i), choice_.suppliers[i]);
    if (!openEditionData(ibdsArticles))
        return;
    // sheetTotal_ adds the unrounded TOTAL of the rows of all the suppliers selected. The printed
    // totals are per supplier and use rounded amounts, so the figures need not agree to the last
    // decimal.
    for (int row = 0; row < ibdsArticles.recordCount(); ++row) {
        movements_.push_back(ibdsArticles.valueAt(row, QStringLiteral("MVT_ID")).toInt64());
        sheetTotal_ += ibdsArticles.valueAt(row, QStringLiteral("TOTAL")).toDouble();
    }
}

// Works on the current row, so it has meaning only while the report stands on a detail line. A
// null rate reads as 0 and leaves the amount unchanged at its step.
double TrbFicheFournisseur::totalHT() const
{
    // The amount with taxes taken back to before the VAT, then the amount tax, then the
    // percent tax.
    const db::DataSet& ds = ibdsArticles;
    const double tva = ds.value(QStringLiteral("MVT_TVA")).toDouble();
    const double taxep = ds.value(QStringLiteral("MVT_TAXEP")).toDouble();
    const double amountTax = ds.value(QStringLiteral("MVT_QUANTITE")).toDouble()
        * ds.value(QStringLiteral("MVT_TAXEM")).toDouble();
    // The taxes come off in the reverse order of their application. For 10 units with TOTAL 26.40,
    // VAT 20, amount tax 0.10 and percent tax 5: 26.40 / 1.2 = 22, less 1 is 21, and 21 / 1.05 =
    // 20.
    return (ds.value(QStringLiteral("TOTAL")).toDouble() / (1 + tva / 100) - amountTax)
        / (1 + taxep / 100);
}

// Most cells are bound to a field name; the line amounts and the three totals are kept as members
// because the callbacks compute them. Column positions are repeated in the headings and the detail
// cells and must stay in step.
void TrbFicheFournisseur::buildReport()
{
    using report::Align;
    using report::Rect;
    report::Report& r = ppReportFicheFournisseur;
    r.caption = windowTitle();
    r.page.orientation = report::Orientation::Landscape;
    r.setPipeline(&ppDBPipelineArticles);
    const double width = printableWidth(r);
    const QString pu = state_.FFormatPUMilliers;

    auto& h = r.pageHeader(36);
    addEstablishmentHeader(h, state_, width);
    addEditionTitle(h,
        choice_.newSheet ? QStringLiteral("FICHE FOURNISSEUR")
                         : QStringLiteral("Réédition FICHE FOURNISSEUR"),
        22, width, 100);
    addPeriodLine(h, width / 2 - 32, 31, choice_.start, choice_.end);

    // A new sheet starts when FOU_ID changes, which is why each order of the select keeps the rows
    // of a supplier together.
    auto& group = r.addGroup(QStringLiteral("ppGroupFournisseur"), QStringLiteral("FOU_ID"));
    group.newPage = choice_.pageBreak;
    auto& gh = group.header();
    gh.height = 16;
    heading(gh, QStringLiteral("lblFournisseur"), Rect { 0, 1, 24, 4 },
        QStringLiteral("Fournisseur : "));
    field(gh, QStringLiteral("ppDBTxtFouId"), Rect { 24, 1, 12, 4 }, QStringLiteral("FOU_ID"))
        .font.bold
        = true;
    field(gh, QStringLiteral("ppDBTxtFouLibelle"), Rect { 37, 1, 90, 4 },
        QStringLiteral("FOU_LIBELLE"))
        .font.bold
        = true;
    heading(gh, QStringLiteral("lblEntrees"), Rect { 196, 6, 88, 4 }, QStringLiteral("ENTREES"),
        Align::Center);
    headings(gh, 10,
        {
            { "lblDate", "DATE", 0, 18, Align::Left },
            { "lblNumMvt", "N° MVT", 19, 14, Align::Left },
            { "lblCode", "CODE", 34, 16, Align::Left },
            { "lblDesignation", "DESIGNATION", 51, 60, Align::Left },
            { "lblMar", "MAR", 112, 16, Align::Left },
            { "lblObservations", "OBSERVATIONS", 129, 46, Align::Left },
            { "lblQuantite", "QUANTITE", 176, 20, Align::Right },
            { "lblPUHT", "PU HT", 197, 20, Align::Right },
            { "lblMontantHT", "MONTANT HT", 218, 32, Align::Right },
            { "lblMontantTTC", "MONTANT TTC", 251, 33, Align::Right },
        });
    gh.addLine(QStringLiteral("linEntete"), Rect { 0, 14.5, width, 0 });

    auto& d = r.detail(5);
    field(d, QStringLiteral("ppDBTxtDate"), Rect { 0, 0.5, 18, 4 }, QStringLiteral("MVT_DATE"));
    field(d, QStringLiteral("ppDBTxtMvtId"), Rect { 19, 0.5, 14, 4 }, QStringLiteral("MVT_ID"));
    field(d, QStringLiteral("ppDBTxtCode"), Rect { 34, 0.5, 16, 4 }, QStringLiteral("ART_CODE"));
    field(d, QStringLiteral("ppDBTxtLibelle"), Rect { 51, 0.5, 60, 4 },
        QStringLiteral("ART_LIBELLE"));
    field(
        d, QStringLiteral("ppDBTxtMarCode"), Rect { 112, 0.5, 16, 4 }, QStringLiteral("MAR_CODE"));
    // Wide enough for the 30 characters of an observation.
    field(d, QStringLiteral("ppDBTxtObservation"), Rect { 129, 0.5, 46, 4 },
        QStringLiteral("MVT_OBSERVATION"));
    field(d, QStringLiteral("ppDBTxtQuantite"), Rect { 176, 0.5, 20, 4 },
        QStringLiteral("MVT_QUANTITE"), state_.FFormatQuantite, Align::Right);
    field(d, QStringLiteral("ppDBTxtPUHT"), Rect { 197, 0.5, 20, 4 }, QStringLiteral("PUHT"), pu,
        Align::Right);
    ppTotalHTLigne_ = &number(d, QStringLiteral("ppTotalHTLigne"), Rect { 218, 0.5, 32, 4 }, pu);
    TTC_ = &number(d, QStringLiteral("TTC"), Rect { 251, 0.5, 33, 4 }, pu);
    d.beforePrint = [this] { ppDetailBand1BeforePrint(); };
    // Reads back the values set before printing, so each printed line is added once. The amount
    // before taxes is added as computed, while the amount with taxes is rounded first.
    d.afterPrint = [this] {
        groupHT_ += ppTotalHTLigne_->value.toDouble();
        groupTTC_ += core::roundToValuePrecision(TTC_->value.toDouble(), state_.FNbDecimales);
    };

    auto& f = group.footer();
    f.height = 22;
    f.addLine(QStringLiteral("linTotal"), Rect { 0, 0.5, width, 0 });
    heading(
        f, QStringLiteral("lblTotalHT"), Rect { 150, 1.5, 60, 4 }, QStringLiteral("TOTAL HT :"));
    ppTotalHT_ = &number(f, QStringLiteral("ppTotalHT"), Rect { 251, 1.5, 33, 4 }, pu);
    heading(f, QStringLiteral("lblTotalTaxe"), Rect { 150, 5.5, 60, 4 },
        QStringLiteral("TOTAL TAXE : "));
    ppTotalTaxe_ = &number(f, QStringLiteral("ppTotalTaxe"), Rect { 251, 5.5, 33, 4 }, pu);
    heading(
        f, QStringLiteral("lblTotalTTC"), Rect { 150, 9.5, 60, 4 }, QStringLiteral("TOTAL TTC :"));
    ppTotalTTC_ = &number(f, QStringLiteral("ppTotalTTC"), Rect { 251, 9.5, 33, 4 }, pu);
    label(f, QStringLiteral("lblCAHT"), Rect { 0, 13.5, 80, 4 },
        QStringLiteral("Chiffre d'affaires HT depuis le 1er Janvier :"));
    // The turnover figures are stored on the supplier row and do not depend on the period or on
    // the movements selected.
    field(f, QStringLiteral("ppDBTxtCAHT"), Rect { 80, 13.5, 30, 4 }, QStringLiteral("FOU_CAHT"),
        pu, Align::Right);
    label(f, QStringLiteral("lblCATTC"), Rect { 0, 17.5, 80, 4 },
        QStringLiteral("Chiffre d'affaires TTC depuis le 1er Janvier :"));
    field(f, QStringLiteral("ppDBTxtCATTC"), Rect { 80, 17.5, 30, 4 }, QStringLiteral("FOU_CATTC"),
        pu, Align::Right);
    // The tax is obtained by difference, so the three totals agree by construction: 20.00 before
    // taxes and 26.40 with taxes give 6.40. It also absorbs the rounding applied to the amounts
    // with taxes.
    f.beforePrint = [this] {
        ppTotalHT_->value = groupHT_;
        ppTotalTaxe_->value = groupTTC_ - groupHT_;
        ppTotalTTC_->value = groupTTC_;
    };
    // Clearing waits until the footer has printed, as the sums are what it shows.
    f.afterPrint = [this] { groupHT_ = groupTTC_ = 0; };
    // Repeated at the start of a run, so that one stopped in the middle of a supplier leaves
    // nothing in the sums of the next.
    r.beforePrint = [this] { groupHT_ = groupTTC_ = 0; };
}

// Sets the two computed amounts of the line; the after-print callback then adds these same values
// to the supplier's sums.
void TrbFicheFournisseur::ppDetailBand1BeforePrint()
{
    const db::DataSet& ds = ibdsArticles;
    // O in MVT_SANSTAXE selects the TTC column for the last amount, and another value or null
    // selects TOTAL. Trimming lets a value padded with blanks match.
    const bool withTaxes
        = ds.value(QStringLiteral("MVT_SANSTAXE")).toString().trimmed() == QLatin1String("O");
    ppTotalHTLigne_->value = totalHT();
    TTC_->value = ds.value(withTaxes ? QStringLiteral("TTC") : QStringLiteral("TOTAL"));
}

} // namespace stock
