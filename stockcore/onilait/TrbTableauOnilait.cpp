/*
 * Prints the landscape milk-subsidy table of one period, a detail row per code, closed by the
 * total aid and the meals served. The constructor lays out the report once, then reads the two
 * meal counts and opens the codes, so a failed read leaves the report without data. During a
 * rendering the running total is zeroed first; each row then has its variables cleared, its
 * figures computed while the code prints, and its aid added to the total, which the summary shows
 * last. The meal counts read at creation are shared by every row, as they set the share of the
 * non-beneficiaries.
 */
#include "stockcore/onilait/TrbTableauOnilait.h"

#include <tuple>

#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"

namespace stock
{

namespace
{

// The counters of the three periods are read whichever period is printed. ppdbtxtCodeOnilaitPrint
// picks its own by adding the digit 1 to 3 to the column name, so these names must keep that
// ending.
const QString kCodes = QStringLiteral("select lai_id, lai_code, lai_montant, lai_unite,  ")
    + QStringLiteral("lai_qtebp1, lai_qtetp1, lai_qterp1,")
    + QStringLiteral("lai_qtebp2, lai_qtetp2, lai_qterp2,")
    + QStringLiteral("lai_qtebp3, lai_qtetp3, lai_qterp3,")
    + QStringLiteral("lai_qtebp1+lai_qtetp1+lai_qterp1 as QTELIVREE1,")
    + QStringLiteral("lai_qtebp2+lai_qtetp2+lai_qterp2 as QTELIVREE2,")
    + QStringLiteral("lai_qtebp3+lai_qtetp3+lai_qterp3 as QTELIVREE3 ,LAI_LIBELLE from onilait")
    // The regulated codes first, then the codes created by the user (whose flag is empty).
    + QStringLiteral(" order by lai_regl nulls last, lai_id");

// The real meals of the period of the categories of one kind (pupils "O", others "N"):
// midday and evening of every day row, an empty count counting as 0.
const QString kMeals
    = QStringLiteral("select sum(coalesce(e.eff_nbrmidi, 0) + coalesce(e.eff_nbrsoir, 0)) as total "
                     "from effectif e, categorie c "
                     "where e.cat_code = c.cat_code and c.cat_onilait = :onilait "
                     "and e.eff_date>=:d1 and e.eff_date<=:d2 ");

const QString kQuantity = QStringLiteral("#,0.0000;-#,0.0000");
// One decimal more than the quantities, for the unit aid alone: 0.1815 prints as 0,18150, while
// the aid of a code keeps four decimals.
const QString kAidPerUnit = QStringLiteral("#,0.00000;-#,0.00000");
const QString kMealsFormat = QStringLiteral("#,0;-#,0");

// Left edges of the five quantity columns, of the unit aid and of the aid of the code.
constexpr double kQuantityLeft[5] = { 93, 118, 143, 168, 193 };
// The quantity columns stand 25 apart, so the fifth one ends at 193 + 25 = 218, where the unit aid
// begins. Moving one edge means checking the next.
constexpr double kUnitAidLeft = 218;
constexpr double kAidLeft = 246;

} // namespace

// The pipeline is built on ibdsOnilait and the report points to the pipeline, so the members must
// stay declared in that order. The report's callbacks capture this, so the object must stay at one
// address while the report is in use.
TrbTableauOnilait::TrbTableauOnilait(WorkingState& state, TdmMain& dm, const OnilaitPeriod& period)
    : ReportHolder(state, dm, { &dm.ibtOnilait })
    , period_(period)
    , ibdsOnilait(dm.ibtOnilait, QStringLiteral("ibdsOnilait"))
    , ibqryeff(dm.ibTransaction1, kMeals, QStringLiteral("ibqryeff"))
    , pipeline_(ibdsOnilait, QStringLiteral("ppDBPipeline1"))
    , ppReportTableauOnilait(QStringLiteral("ppReportTableauOnilait"))
{
    setObjectName(QStringLiteral("rbTableauOnilait"));
    setWindowTitle(QStringLiteral("Edition du Tableau Onilait"));
    buildReport();
    FormCreate();
}

qint64 TrbTableauOnilait::readMeals(const QString& onilait)
{
    // The same query serves both kinds of category, so it is closed before it gets new parameters.
    ibqryeff.close();
    ibqryeff.setParams({ { QStringLiteral("onilait"), onilait },
        { QStringLiteral("d1"), period_.start }, { QStringLiteral("d2"), period_.end } });
    // -1 keeps a failed read apart from a period without meals, which is a valid 0.
    if (!OuvreQuery(ibqryeff, true))
        return -1;
    // A sum over no row still returns one row, holding NULL, and it counts as 0 meals. The July
    // test, with no headcount in the month, expects this.
    const qint64 meals = ibqryeff.eof() ? 0 : ibqryeff.field(QStringLiteral("TOTAL")).toInt64();
    ibqryeff.close();
    return meals;
}

void TrbTableauOnilait::FormCreate()
{
    repasEleves_ = readMeals(QStringLiteral("O"));
    // A failed first read marks the second as failed too, without running the query again.
    repasAutres_ = repasEleves_ < 0 ? -1 : readMeals(QStringLiteral("N"));
    // The meals are only read, so their transaction is ended here, before the test, on success and
    // failure alike. The codes use another transaction, ibtOnilait, which this does not touch.
    db::rollbackQuietly(dm_.ibTransaction1);
    if (repasEleves_ < 0 || repasAutres_ < 0) {
        ibqryeff.close();
        setModalResult(forms::mrAbort);
        return;
    }
    // Added only once both counts are known to be real, so a -1 cannot slip into the total that
    // divides the non-beneficiaries' share.
    repasTotal_ = repasEleves_ + repasAutres_;

    ibdsOnilait.setSelectSql(kCodes);
    openEditionData(ibdsOnilait, false);
}

// Creates the bands and items and keeps pointers to those filled later; no code or meal count is
// read here. The callbacks set at the end of each band supply the values at print time.
void TrbTableauOnilait::buildReport()
{
    using report::Align;
    using report::Rect;
    auto& r = ppReportTableauOnilait;
    r.caption = QStringLiteral("Edition du Tableau Onilait");
    r.page.orientation = report::Orientation::Landscape;
    r.setPipeline(&pipeline_);
    const double width = printableWidth(r);

    auto& h = r.pageHeader(58);
    addEstablishmentHeader(h, state_, width);
    // Right-aligned and ending at 190, so that the title runs on into the start date at 191 and
    // reads as one sentence.
    auto& title = h.addLabel(QStringLiteral("pplblTitre"), Rect { 20, 23, 170, 5 },
        QStringLiteral("QUANTITES DE PRODUITS LAITIERS CONSOMMES AU COURS DE LA PERIODE DU "));
    title.font.bold = true;
    title.font.size = 10;
    title.align = Align::Right;
    // The tuples must all have the same type for the list to compile, hence the decimals on whole
    // numbers and a QString for the middle word.
    for (auto [name, left, w, text] :
        { std::tuple { "pplbldebutperiode", 191.0, 32.0, period_.firstDay },
            std::tuple { "lblAu", 223.0, 8.0, QStringLiteral("AU ") },
            std::tuple { "pplblfinperiode", 231.0, 40.0, period_.lastDay } }) {
        auto& l = h.addLabel(QString::fromLatin1(name), Rect { left, 23, w, 5 }, text);
        l.font.bold = true;
        l.font.size = 10;
    }
    h.addLabel(QStringLiteral("lblSousTitre"), Rect { 80, 29, 120, 4 },
         QStringLiteral("(Aide à l'élaboration du Tableau ONILAIT)"))
        .align
        = Align::Center;
    h.addLabel(QStringLiteral("lblArrondir"), Rect { 80, 33, 120, 4 },
         QStringLiteral("(Arrondir kg et litres à l'unité inférieure)"))
        .align
        = Align::Center;

    // Column headings, each of stacked labels.
    const auto stacked
        = [&h](const QString& name, double left, double w, const QStringList& lines) {
              for (int i = 0; i < lines.size(); ++i) {
                  // Lines are 4 high from 39, so the tallest heading, of four lines, ends at 55,
                  // just above the rule at 56. A fifth line would cross it.
                  auto& l = h.addLabel(QStringLiteral("%1%2").arg(name).arg(i + 1),
                      Rect { left, 39 + 4.0 * i, w, 4 }, lines[i]);
                  l.align = Align::Center;
                  l.font.size = 7;
                  l.font.bold = true;
              }
          };
    stacked(QStringLiteral("lblCategories"), 0, 92, { QStringLiteral("CATEGORIES DE PRODUITS") });
    stacked(QStringLiteral("lblLivree"), kQuantityLeft[0], 25,
        { QStringLiteral("QUANTITE"), QStringLiteral("LIVREE"), QStringLiteral("(E)") });
    stacked(QStringLiteral("lblConfection"), kQuantityLeft[1], 25,
        { QStringLiteral("QUANTITE"), QStringLiteral("CONFECTION"), QStringLiteral("REPAS"),
            QStringLiteral("(F)") });
    stacked(QStringLiteral("lblRestante"), kQuantityLeft[2], 25,
        { QStringLiteral("QUANTITE"), QStringLiteral("CONSOMMEE"), QStringLiteral("RESTANTE"),
            QStringLiteral("(F')") });
    stacked(QStringLiteral("lblNonBenef"), kQuantityLeft[3], 25,
        { QStringLiteral("QUANTITE"), QStringLiteral("CONSOMMEE"), QStringLiteral("NON BENEF"),
            QStringLiteral("(F'')") });
    stacked(QStringLiteral("lblEligible"), kQuantityLeft[4], 25,
        { QStringLiteral("QUANTITES"), QStringLiteral("ELIGIBLE"), QStringLiteral("(G)") });
    stacked(QStringLiteral("lblAideUnitaire"), kUnitAidLeft, 27,
        { QStringLiteral("AIDE"), QStringLiteral("UNITAIRE") });
    stacked(QStringLiteral("lblAideCategorie"), kAidLeft, 30,
        { QStringLiteral("AIDE PAR"), QStringLiteral("CATEGORIE") });
    h.addLine(QStringLiteral("linEntete"), Rect { 0, 56, width, 0 });

    // A rule between the codes.
    auto& group = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("LAI_CODE"));
    group.footer().height = 1;
    group.footer().addLine(QStringLiteral("linCode"), Rect { 0, 0.5, width, 0 });

    auto& d = r.detail(9);
    auto& code = d.addDBText(
        QStringLiteral("ppdbtxtCodeOnilait"), Rect { 0, 0.5, 14, 4 }, QStringLiteral("LAI_CODE"));
    code.font.bold = true;
    // The row's figures are computed here and its aid joins the total, so this must run once per
    // code, after the band's beforePrint has cleared the variables. The item is added before the
    // variables it fills.
    code.onPrint = [this] { ppdbtxtCodeOnilaitPrint(); };
    auto& label = d.addDBText(
        QStringLiteral("ppdbtxtLibelle"), Rect { 15, 0.5, 62, 8 }, QStringLiteral("LAI_LIBELLE"));
    label.wordWrap = true;
    label.font.size = 7;
    d.addDBText(
        QStringLiteral("ppdbtxtUnite"), Rect { 78, 0.5, 14, 4 }, QStringLiteral("LAI_UNITE"));
    static const char* const kNames[6] = { "ppQteLivree", "ppQteConfection", "ppQteRestante",
        "ppQteNonBenef", "ppQteEligible", "ppAideCategorie" };
    // The three periods have their own variables, such as ppQteLivree1 to ppQteLivree3, laid on
    // the same spot. The band's beforePrint leaves one set visible; otherwise they would print
    // over one another.
    for (int p = 0; p < 3; ++p) {
        for (int c = 0; c < 6; ++c) {
            const double left = c < 5 ? kQuantityLeft[c] : kAidLeft;
            auto& v = d.addVariable(
                QStringLiteral("%1%2").arg(QString::fromLatin1(kNames[c])).arg(p + 1),
                Rect { left, 0.5, c < 5 ? 19.0 : 30.0, 4 });
            v.displayFormat = kQuantity;
            v.align = Align::Right;
            // The column index follows kNames, and the values array of ppdbtxtCodeOnilaitPrint
            // must keep the same order.
            columns_[size_t(p)][size_t(c)] = &v;
        }
    }
    // One set of unit signs is enough, as the unit belongs to the code and not to the period. Each
    // sign starts 20 after the column edge, clear of the figure, which is 19 wide.
    for (int c = 0; c < 5; ++c)
        signs_[size_t(c)] = &d.addLabel(
            QStringLiteral("ppLblUnite%1").arg(c + 1), Rect { kQuantityLeft[c] + 20, 0.5, 5, 4 });
    auto& unitAid = d.addDBText(QStringLiteral("ppdbtxtMontant"), Rect { kUnitAidLeft, 0.5, 26, 4 },
        QStringLiteral("LAI_MONTANT"));
    unitAid.displayFormat = kAidPerUnit;
    unitAid.align = Align::Right;
    d.beforePrint = [this] { ppDetailBand1BeforePrint(); };

    auto& s = r.summary(40);
    s.addLabel(QStringLiteral("lblMontantAide"), Rect { 40, 3, 150, 4 },
         QStringLiteral("MONTANT AIDE T.T.C. CORRESPONDANTE COMPTE TENU DE L'ABBATTEMENT"))
        .font.bold
        = true;
    s.addLabel(QStringLiteral("lblAideTotale"), Rect { kQuantityLeft[4], 3, 25, 4 },
         QStringLiteral("Aide totale"))
        .font.bold
        = true;
    ppAideTotale_ = &s.addVariable(QStringLiteral("ppAideTotale"), Rect { kAidLeft, 3, 30, 4 });
    ppAideTotale_->displayFormat = kQuantity;
    ppAideTotale_->align = Align::Right;
    ppAideTotale_->font.bold = true;
    s.addLabel(QStringLiteral("lblRepasEleves"), Rect { 40, 10, 100, 4 },
        QStringLiteral("Nombre de repas servis     --> Catégories élèves :"));
    s.addLabel(QStringLiteral("lblRepasAutres"), Rect { 71, 15, 69, 4 },
        QStringLiteral("--> Catégories non élèves :"));
    s.addLabel(
        QStringLiteral("lblRepasTotal"), Rect { 71, 20, 69, 4 }, QStringLiteral("--> Total :"));
    int row = 0;
    // The loop goes over the addresses of the members so that it can set them. The rows fall at
    // 10, 15 and 20, level with the three labels above.
    for (report::Variable** meals : { &ppRepasEleves_, &ppRepasAutres_, &ppRepasTotal_ }) {
        static const char* const kMealNames[3]
            = { "ppRepasEleves", "ppRepasAutres", "ppRepasTotal" };
        *meals = &s.addVariable(QString::fromLatin1(kMealNames[row]),
            Rect { 140, 10 + 5.0 * row, 25, 4 }, report::Variable::DataType::Integer);
        (*meals)->displayFormat = kMealsFormat;
        (*meals)->align = Align::Right;
        ++row;
    }
    s.addLabel(QStringLiteral("lblModalites"), Rect { 0, 28, width, 4 },
        QStringLiteral("Modalités de calcul de la colonne F'' \"Quantité consommée non "
                       "bénéficiaires\" :"));
    s.addLabel(QStringLiteral("lblAbattement"), Rect { 0, 33, width, 4 },
        QStringLiteral(
            "le coefficient d'abattement est appliqué à  toutes les quantités livrées si "
            "ces dernières ont été déclarées \"Tous consommateurs\" lors de leurs "
            "créations ou entrées."));
    s.beforePrint = [this] { ppSummaryBand1BeforePrint(); };

    // The report may be rendered more than once. Without this reset a second rendering would add
    // to the first total, and 8.7960 would become 17.5920.
    r.beforePrint = [this] { aideTotale_ = 0; };
}

void TrbTableauOnilait::ppDetailBand1BeforePrint()
{
    for (auto& period : columns_)
        for (report::Variable* v : period)
            v->value = 0.0;
    // The sign follows the unit of the current row; a unit other than litre or kg, such as POT,
    // gives "u.".
    const QString sign = onilaitUnitSign(ibdsOnilait.value(QStringLiteral("LAI_UNITE")).toString());
    for (report::Label* l : signs_)
        l->caption = sign;
    // Only the columns of the period chosen show.
    for (int p = 0; p < 3; ++p)
        for (report::Variable* v : columns_[size_t(p)])
            v->visible = p + 1 == period_.counters;
}

void TrbTableauOnilait::ppdbtxtCodeOnilaitPrint()
{
    const QString p = QString::number(period_.counters);
    const db::DataSet& ds = ibdsOnilait;
    // Example for IA in period 1, with counters 10, 20 and 5: 35 delivered, 5 for preparation, 30
    // remaining. With 100 other meals out of 400, 20 x 100 / 400 = 5 is taken off, which leaves 25
    // eligible and an aid of 25 x 0.1815 = 4.5375.
    const OnilaitFigures f = onilaitFigures(ds.value(QStringLiteral("LAI_QTEBP") + p).toDouble(),
        ds.value(QStringLiteral("LAI_QTETP") + p).toDouble(),
        ds.value(QStringLiteral("LAI_QTERP") + p).toDouble(),
        ds.value(QStringLiteral("LAI_MONTANT")).toDouble(), repasAutres_, repasTotal_);
    // The period number must lie between 1 and 3, as it serves both as the column suffix and, less
    // one, as the index here.
    auto& columns = columns_[size_t(period_.counters - 1)];
    const double values[6]
        = { f.delivered, f.preparation, f.remaining, f.nonBeneficiary, f.eligible, f.aid };
    for (int c = 0; c < 6; ++c)
        columns[size_t(c)]->value = values[c];
    // In the test data the codes IA, IC and FB bring 4.5375 + 1.6335 + 2.625 = 8.7960.
    aideTotale_ = addOnilaitAid(aideTotale_, f.aid);
}

void TrbTableauOnilait::ppSummaryBand1BeforePrint()
{
    // The total is complete only after the last row, so it is copied when the summary prints and
    // not earlier.
    ppAideTotale_->value = aideTotale_;
    ppRepasEleves_->value = repasEleves_;
    ppRepasAutres_->value = repasAutres_;
    ppRepasTotal_->value = repasTotal_;
}

} // namespace stock
