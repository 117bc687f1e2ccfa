/*
 * Compares the revenue received in the year with the forecast, month by month. Loading puts the
 * fixed data into hidden columns: the real days beside the revenue, the theoretical days and the
 * forecast share beside the differences. The entered amounts are totalled, spread over the real
 * days, and the differences are then taken from the resulting cells, so these steps have to run in
 * that order. Changing page refreshes what is shown, and OK repeats the calculations before it
 * stores the entries and the yearly results.
 */
#include "budget/revenue/TfmRecetteTALVO.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "budget/data/RealisedYear.h"
#include "budget/data/TDmBudget.h"
#include "budget/revenue/RevenueWrites.h"
#include "platform/db/Save.h"
#include "platform/forms/EditGrid.h"
#include "platform/forms/Messages.h"
#include "rights/toolbox/UBOTorvel.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace budget
{

TfmRecetteTALVO::TfmRecetteTALVO(stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent)
    : RevenueDialog(
        state, dm, "fmRecetteTALVO", QStringLiteral("Recette réalisée "), "pcRecette", parent)
{
    pcRecette = pages;
    setHelpContext(65);
    tshtDeductions = addPage(pcRecette, "tshtDeductions", QStringLiteral("Recette"));
    tshtRC = addPage(pcRecette, "tshtRC", QStringLiteral("Recette mensuelle et périodique "));
    tshtDifferenceBR = addPage(pcRecette, "tshtDifferenceBR",
        QStringLiteral("Différence Prévisions recette/Recette réalisée"));

    addEntryPage(tshtDeductions, RevenueEntryPage::Kind::Realised);
    // Column numbers are used directly in the methods below: 2 is the computed revenue and 3 the
    // real days of the month.
    recettes
        = addPeriodPage(tshtRC, QStringLiteral("grpPeriode%1"), QStringLiteral("tsgrdPeriode%1"),
            QStringLiteral("lblTotalPeriode%1"), QStringLiteral("lblTotalAn"),
            { periodColumn(QStringLiteral("Mois")), periodColumn(QStringLiteral("Recette")),
                hiddenPeriodColumn(QStringLiteral("Nb jours")) });
    // Here column 2 is the difference, 3 the forecast share and 4 the theoretical days. The days
    // are in another column than on the revenue page, which is why FormCreate has to choose
    // between 3 and 4.
    differences = addPeriodPage(tshtDifferenceBR, QStringLiteral("GrpDiffPeriode%1"),
        QStringLiteral("tsgrdDiffPeriode%1"), QStringLiteral("LblDiffPeriode%1"),
        QStringLiteral("lblDiffAnnee"),
        { periodColumn(QStringLiteral("Mois")), periodColumn(QStringLiteral("Différence")),
            hiddenPeriodColumn(QStringLiteral("Budget")),
            hiddenPeriodColumn(QStringLiteral("Nb jours th.")) });
    // Replaces the name built from the pattern for this one grid. Qt compares object names with
    // case, so a lookup must use this spelling.
    differences.periods[0].grid->setObjectName(QStringLiteral("tsgrddiffperiode1"));

    addButtons();

    // Connected once the pages exist, since adding the first page to a QTabWidget already emits
    // currentChanged.
    on(pcRecette, &QTabWidget::currentChanged, &TfmRecetteTALVO::pcRecetteChange);
    on(montants->btnDovren, &QPushButton::clicked, &TfmRecetteTALVO::btnDovrenClick);
    on(btnOK, &QPushButton::clicked, &TfmRecetteTALVO::btnOKClick);

    FormCreate();
}

TfmRecetteTALVO::~TfmRecetteTALVO() = default;

// The grids get their rows first, because the day counts are written into them afterwards. The
// forecast must also be known before it can be spread over the theoretical days. A query that
// fails aborts the dialog and ends the loading.
void TfmRecetteTALVO::FormCreate()
{
    TDmBudget& b = startLoading();
    const std::optional<PeriodBounds> bornes
        = readPeriods(b, QStringLiteral(" la recette réalisée."));
    if (!bornes)
        return abort();
    const int annee = state_.FAnneeExercice.toInt();
    for (int p = 1; p <= 3; ++p) {
        const auto& [debut, fin] = (*bornes)[size_t(p - 1)];
        // Both pages receive the same months in the same rows; CalcDifference subtracts row by row
        // and depends on it.
        for (PeriodPage* page : { &recettes, &differences }) {
            PeriodGroup& g = page->periods[size_t(p - 1)];
            g.group->setTitle(periodCaption(p, false) + periodDates({ debut, fin }));
            const std::vector<PeriodMonth> months = periodMonths(debut, fin, annee);
            g.grid->setRowCount(int(months.size()));
            for (int r = 1; r <= int(months.size()); ++r) {
                g.grid->setCell(1, r, monthName(months[size_t(r - 1)].month));
                // A month that receives no day count then reads as 0 days.
                g.grid->setCell(page == &recettes ? 3 : 4, r, QStringLiteral("0"));
            }
        }
    }
    if (!loadRows())
        return;
    double forecast = 0;
    if (!loadForecast(forecast))
        return;
    CalcMtRecette();
    // The revenue column starts at zero and keeps it as long as there are no real days, because
    // the monthly calculation is then skipped.
    for (int p = 0; p < 3; ++p) {
        forms::EditGrid* g = recettes.periods[size_t(p)].grid;
        for (int r = 1; r <= g->rowCount(); ++r)
            g->setCell(2, r, text(0));
        recettes.periods[size_t(p)].total->setText(text(0));
    }
    recettes.totalAn->setText(text(0));

    if (rights::OuvreRequeteMsg(b.IBQryJours, QString(), QString()) == -1)
        return abort(QStringLiteral("DOT_006"));
    const int totalTh = fillDays(b.IBQryJours, QStringLiteral("JTF_NUMPER"),
        QStringLiteral("JTF_NUMMOIS"), QStringLiteral("JTF_NBJTMOIS"), differences, 4);
    // The forecast shares are computed once here and kept in the hidden column; the entries of
    // this dialog do not change them.
    for (PeriodGroup& g : differences.periods) {
        std::vector<int> days;
        for (int r = 1; r <= g.grid->rowCount(); ++r)
            days.push_back(g.grid->cell(4, r).toInt());
        const std::vector<double> months = spreadByDays(forecast, days, totalTh);
        for (int r = 1; r <= int(months.size()); ++r)
            g.grid->setCell(3, r, text(months[size_t(r - 1)]));
    }
    if (b.IBTBudget.active())
        b.IBTBudget.rollback(); // a read: nothing to keep
    // The loading filled the deduction boxes: as the boxes' change handlers would say, the
    // dialog counts as changed, and OK saves at once.
    FModifie = true;
}

// Loads the real days and the year already stored. Returns false after aborting the dialog, so the
// caller must stop there.
bool TfmRecetteTALVO::loadRows()
{
    TDmBudget& b = *budget_;
    if (rights::OuvreRequeteMsg(b.IBQryJoursRecette, QString(), QString()) == -1) {
        abort(QStringLiteral("DOT_013"));
        return false;
    }
    FNbJoursReels = fillDays(b.IBQryJoursRecette, QStringLiteral("JRF_NUMPER"),
        QStringLiteral("JRF_NUMMOIS"), QStringLiteral("JRF_NBJRMOIS"), recettes, 3);

    const int rc = rights::OuvreRequeteMsg(b.IBQryRecette, QString(), QString());
    if (rc == -1) {
        abort(QStringLiteral("DOT_003"));
        return false;
    }
    // True as soon as the query finds a row, whatever its period. btnOKClick passes it on to
    // storeRealised.
    FRecetteExiste = rc == 1;
    RevenueEntryPage& m = *montants;
    for (; FRecetteExiste && !b.IBQryRecette.eof(); b.IBQryRecette.next()) {
        // Only the row of period 0 fills the entries. The other rows are skipped, and the loop
        // header still moves the query on.
        if (b.IBQryRecette.field(QStringLiteral("RCP_NUMPER")).toInt() != 0)
            continue;
        const RealisedYear y = realisedYearFrom(b.IBQryRecette);
        for (int l = 1; l <= 8; ++l) {
            m.setBrut(l, y.brut[size_t(l - 1)]);
            m.setNet(l, y.net[size_t(l - 1)]);
        }
        m.setBox(m.edtRCT, y.rct);
        m.setBox(m.edtFCSH, y.fcsh);
        m.setBox(m.edtCUCF, y.cucf);
        // Addition and deduction share one signed box: 200 added and 50 deducted show as 150.
        m.setBox(m.edtCUCF2, y.cucfAjout - y.cucfDed);
        for (int r = 1; r <= 4; ++r)
            m.setDepense(r, y.depenses[size_t(r - 1)]);
    }
    b.IBQryRecette.close();
    return true;
}

// Works out the forecast left for food from the stored columns and fills the account list on the
// way. Without a stored forecast the result is 0 and the list stays empty.
bool TfmRecetteTALVO::loadForecast(double& forecast)
{
    TDmBudget& b = *budget_;
    b.IBQryBudget.close();
    b.IBQryBudget.setParam(QStringLiteral("P_BUDNUM"), 0);
    const int rows = rights::OuvreRequeteMsg(b.IBQryBudget, QString(), QString());
    if (rows == -1) {
        abort(QStringLiteral("DOT_011"));
        return false;
    }
    RevenueEntryPage& m = *montants;
    m.clearAccounts();
    forecast = 0;
    if (rows == 1) {
        auto f
            = [&](const char* c) { return b.IBQryBudget.field(QString::fromLatin1(c)).toDouble(); };
        // Read before the loop below moves the query. If the eight lines total 10000 and the three
        // deductions 500, 300 and 200, this gives 9000.
        const double brut = f("BUD_MBIIE") + f("BUD_MBDP") + f("BUD_MBPE") + f("BUD_MBCO")
            + f("BUD_MBRF") + f("BUD_MBVF") + f("BUD_MBON") + f("BUD_MBAR") - f("BUD_RCT")
            - f("BUD_FCSH") - f("BUD_CUCF");
        const double autres = f("BUD_CUCFAJOUT") - f("BUD_CUCFDED");
        const double depenses
            = f("BUD_PAIR") + f("BUD_TROUSSEAUX") + f("BUD_REPAS") + f("BUD_VERSFORFD");
        double comptes = 0;
        for (; !b.IBQryBudget.eof(); b.IBQryBudget.next()) {
            const QString libelle = b.IBQryBudget.field(QStringLiteral("CPT_LIBELLE")).toString();
            if (libelle.isEmpty())
                continue;
            // The realised amount comes first and the forecast second; only the forecast one
            // counts in the sum.
            m.addAccount(libelle, f("CPT_RECETTE"), f("CPT_BUDGET"));
            comptes += f("CPT_BUDGET");
        }
        // Continuing with 9000: accounts of 400, other deductions of 100 and expenses of 500 leave
        // a forecast of 8000.
        forecast = brut - comptes - autres - depenses;
    }
    b.IBQryBudget.close();
    return true;
}

void TfmRecetteTALVO::CalcMtRecette()
{
    montants->CalcMt();
}

// Spreads the current food amount over the real days and keeps the period and year sums, which OK
// needs. The callers first make sure that FNbJoursReels is not zero.
void TfmRecetteTALVO::CalcRecetteMensuelle()
{
    const double nourriture = montants->CalcMt().nourriture;
    FRecetteAnnee = 0;
    for (int p = 0; p < 3; ++p) {
        PeriodGroup& g = recettes.periods[size_t(p)];
        std::vector<int> days;
        for (int r = 1; r <= g.grid->rowCount(); ++r)
            days.push_back(g.grid->cell(3, r).toInt());
        const std::vector<double> months = spreadByDays(nourriture, days, FNbJoursReels);
        // Reset on each run, otherwise a second visit to the page would add to the previous sums.
        FRecettePeriode[size_t(p)] = 0;
        for (int r = 1; r <= int(months.size()); ++r) {
            g.grid->setCell(2, r, text(months[size_t(r - 1)]));
            FRecettePeriode[size_t(p)] += months[size_t(r - 1)];
        }
        g.total->setText(text(FRecettePeriode[size_t(p)]));
        FRecetteAnnee += FRecettePeriode[size_t(p)];
    }
    recettes.totalAn->setText(text(FRecetteAnnee));
}

// Takes both amounts from the cells, so the revenue column must be up to date before the call.
// With no real days that column holds zeros, and each difference is the forecast share with its
// sign reversed.
void TfmRecetteTALVO::CalcDifference()
{
    FDifferenceAnnee = 0;
    for (int p = 0; p < 3; ++p) {
        PeriodGroup& g = differences.periods[size_t(p)];
        forms::EditGrid* rec = recettes.periods[size_t(p)].grid;
        FDifferencePeriode[size_t(p)] = 0;
        for (int r = 1; r <= g.grid->rowCount(); ++r) {
            // A negative result means less was received than forecast: 1200 against 1500 gives
            // -300.
            const double d = amountOrZero(rec->cell(2, r)) - amountOrZero(g.grid->cell(3, r));
            g.grid->setCell(2, r, text(d));
            FDifferencePeriode[size_t(p)] += d;
        }
        g.total->setText(text(FDifferencePeriode[size_t(p)]));
        FDifferenceAnnee += FDifferencePeriode[size_t(p)];
    }
    differences.totalAn->setText(text(FDifferenceAnnee));
}

// The first page only refreshes the totals of the entries. For the other two the monthly revenue
// is computed first, as the differences on page 2 are read from it.
void TfmRecetteTALVO::pcRecetteChange(int index)
{
    if (index == 0) {
        CalcMtRecette();
        btnOK->setFocus();
        return;
    }
    if (FNbJoursReels != 0) {
        CalcRecetteMensuelle();
        btnOK->setFocus();
    }
    if (index == 2) {
        CalcDifference();
        btnOK->setFocus();
    }
}

// Does nothing if the import returns false. Otherwise the imported values replace the entries, and
// the dialog counts as changed so that OK stores them.
void TfmRecetteTALVO::btnDovrenClick()
{
    if (!importValues(ImportMode::Realised))
        return;
    RevenueEntryPage& m = *montants;
    const RecupValues& v = recup;
    const double brut[] = { v.MTIIE, v.MTDP, v.MTPE, v.MTCO, v.MTRF, v.MTVF, v.MTON, v.MTAR };
    for (int l = 1; l <= 8; ++l)
        m.setBrut(l, brut[l - 1]); // the nets of lines 6 to 8 follow
    // The file holds no net of lines 1 to 5: the nets the user typed stay as they are.
    m.setBox(m.edtCUCF2, v.PCCAjout - v.PCCDed);
    m.setBox(m.edtRCT, v.RCT);
    m.setBox(m.edtFCSH, v.FCSH);
    m.setBox(m.edtCUCF, v.CUCF);
    const double dep[] = { v.PAIR, v.TROUSSEAUX, v.REPAS, v.VERSFORFD };
    for (int r = 1; r <= 4; ++r)
        m.setDepense(r, dep[r - 1]);
    FModifie = true;
    CalcMtRecette();
}

// Pending edits are closed and checked first, so the amounts stored are those on screen. The
// calculations then run in the order revenue, differences, save.
void TfmRecetteTALVO::btnOKClick()
{
    if (!montants->endEdits() || !fieldsValid())
        return;
    if (!FModifie) {
        closeCompleted(forms::mrOk, btnOK);
        return;
    }
    if (!montants->accountsValid() || !montants->netsValid())
        return;
    // What is stored follows the entries as they stand, whichever pages were visited.
    if (FNbJoursReels != 0) {
        CalcRecetteMensuelle();
    } else {
        // Without real days there is nothing to spread, and the yearly revenue is stored as 0.
        FRecettePeriode = {};
        FRecetteAnnee = 0;
    }
    CalcDifference();
    TDmBudget& b = *budget_;
    const forms::SaveOutcome outcome
        = stock::runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
              storeRealised(
                  save, b, montants->entry(), FRecetteExiste, FRecetteAnnee, FDifferenceAnnee);
          });
    // The dialog stays open with its entries and its changed flag, so OK can be tried again.
    if (outcome != forms::SaveOutcome::Saved)
        return;
    FModifie = false;
    closeCompleted(forms::mrOk, btnOK);
}

} // namespace budget
