/*
 * Runs the yearly forecast dialog from loading to saving. Loading reads the period bounds first,
 * sizes the day grids and the monthly grids from them, then fills in the stored amounts. Day edits
 * feed the period and year totals, and the monthly page is computed from those days and the
 * current amounts when it is opened. OK checks the days, then the amounts, asks for consent and
 * writes in one save; the run is marked as having a forecast only if one was written. Periods are
 * numbered 1 to 3 in the methods and sit at index p - 1 in the arrays.
 */
#include "budget/revenue/TfmBudgetTALVO.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "budget/data/TDmBudget.h"
#include "budget/revenue/GridPassage.h"
#include "budget/revenue/RevenueWrites.h"
#include "platform/core/Rounding.h"
#include "platform/db/Save.h"
#include "platform/forms/EditGrid.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "rights/toolbox/UBOTorvel.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace budget
{
namespace
{

// The forecast flag of the run changes once the save holding the forecast has committed.
class ForecastSaved : public db::SaveParticipant
{
public:
    explicit ForecastSaved(stock::WorkingState& state)
        : state_(state)
    {
    }
    void saveCommitted() override { state_.FPrevisionRecette = QStringLiteral("O"); }
    // Nothing to undo: the state is left untouched until the commit.
    void saveAbandoned() override { }

private:
    stock::WorkingState& state_;
};

} // namespace

TfmBudgetTALVO::TfmBudgetTALVO(stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent)
    : RevenueDialog(
        state, dm, "fmBudgetTALVO", QStringLiteral("PREVISIONS DE RECETTE "), "pcBudget", parent)
{
    pcBudget = pages;
    setHelpContext(60);
    // The order in which the pages are added gives the indexes 0, 1 and 2 that pcBudgetChange
    // tests.
    tshtNbJour
        = addPage(pcBudget, "tshtNbJour", QStringLiteral("Nbre de Jours de fonctionnement "));
    tshtBudget = addPage(pcBudget, "tshtBudget", QStringLiteral("Prévisions de Recette"));
    tshtBudgetMP = addPage(pcBudget, "tshtBudgetMP",
        QStringLiteral("Prévisions de Recette mensuelles et périodiques "));

    // Two characters still allow values up to 99. The real limit is checked in dayRowValid,
    // against the month's length kept in the hidden third column.
    forms::GridColumn days(QString(), QStringLiteral("Nb jours"), 70);
    days.maxLength = 2;
    days.keyRule = forms::digitKeys();
    days.alignment = Qt::AlignRight | Qt::AlignVCenter;
    jours = addPeriodPage(tshtNbJour, QStringLiteral("grpPeriode%1"),
        QStringLiteral("tsgrdPeriode%1"), QStringLiteral("lblTotPeriode%1"),
        QStringLiteral("lblTotAn"),
        { periodColumn(QStringLiteral("Mois")), days, hiddenPeriodColumn() });
    for (int p = 1; p <= 3; ++p) {
        forms::EditGrid* g = jours.periods[size_t(p - 1)].grid;
        // The period number is captured by value because the handlers run long after the loop
        // variable is gone.
        on(g, &forms::EditGrid::cellChanged, [this, p](int, int) {
            FModifie = true;
            daysChanged(p);
        });
        // A row with refused days answers false. While chargee_ is false the grid is still being
        // filled, so its rows are accepted unchecked.
        g->onRowChanging = [this, p](int oldRow, int) {
            if (!chargee_[size_t(p - 1)])
                return true;
            if (!dayRowValid(p, oldRow))
                return false;
            daysChanged(p);
            return true;
        };
        // Leaving the grid checks the whole period, not just the current row, and the totals are
        // refreshed only when each row passes.
        on(g, &forms::EditGrid::exited, [this, p] {
            if (chargee_[size_t(p - 1)] && periodValid(p))
                daysChanged(p);
        });
    }
    // From one period grid to the next, round the three.
    for (int p = 0; p < 3; ++p)
        installPassage(jours.periods[size_t(p)].grid, jours.periods[size_t((p + 1) % 3)].grid,
            jours.periods[size_t((p + 2) % 3)].grid, 2);
    addEntryPage(tshtBudget, RevenueEntryPage::Kind::Forecast);
    spread = addPeriodPage(tshtBudgetMP, QStringLiteral("GrpBudget%1"),
        QStringLiteral("tsGrdBudget%1"), QStringLiteral("LblTotBudget%1"),
        QStringLiteral("LblTotBudgetAn"),
        { periodColumn(QStringLiteral("Mois")), periodColumn(QStringLiteral("Prév. Recette")) });

    addButtons();

    // Connected after the pages are built: a QTabWidget emits currentChanged when its first page
    // is added, and the handler uses grids and buttons that would not exist yet.
    on(pcBudget, &QTabWidget::currentChanged, &TfmBudgetTALVO::pcBudgetChange);
    on(montants->btnDovren, &QPushButton::clicked, &TfmBudgetTALVO::btnDovrenClick);
    on(btnOK, &QPushButton::clicked, &TfmBudgetTALVO::btnOKClick);

    // Comes last because loading writes into the grids, boxes and totals created above.
    FormCreate();
}

TfmBudgetTALVO::~TfmBudgetTALVO() = default;

// The steps depend on each other: the bounds size the grids, and CalcMtBudget needs the loaded
// amounts. Each failing step aborts the dialog and ends the loading there.
void TfmBudgetTALVO::FormCreate()
{
    TDmBudget& b = startLoading();

    const std::optional<PeriodBounds> bornes
        = readPeriods(b, QStringLiteral(" LES PREVISIONS DE RECETTE."));
    if (!bornes)
        return abort();
    if (!loadDays(*bornes))
        return;
    // Filling the day cells may have raised the flag through their change handler. loadForecast
    // then sets it again from its own comparison of the boxes.
    FModifie = false;
    if (!loadForecast())
        return;
    CalcMtBudget();
    b.IBTBudget.rollback(); // a read: nothing to keep
}

// Gives the day grids and the monthly grids the same rows, one per month of the period, so that
// row r means the same month in both. computeSpread relies on this. Returns false once the dialog
// has been aborted.
bool TfmBudgetTALVO::loadDays(const PeriodBounds& bornes)
{
    TDmBudget& b = *budget_;
    const int annee = state_.FAnneeExercice.toInt();
    for (int p = 1; p <= 3; ++p) {
        const QString dates = periodDates(bornes[size_t(p - 1)]);
        jours.periods[size_t(p - 1)].group->setTitle(periodCaption(p, true) + dates);
        spread.periods[size_t(p - 1)].group->setTitle(periodCaption(p, false) + dates);
    }

    const int rows = rights::OuvreRequeteMsg(b.IBQryJours, QString(), QString());
    if (rows == -1) {
        abort(QStringLiteral("DOT_006"));
        return false;
    }
    // Remembered until OK, where it tells maj_jours whether days were already stored. It also
    // decides whether the cells below take stored days or the month's own length.
    FJoursExistants = rows == 1;
    // The stored days are matched to the months by their order; once they run out the last
    // value read is repeated.
    int stored = 0;
    FNbJoursAnnee = 0;
    for (int p = 1; p <= 3; ++p) {
        PeriodGroup& g = jours.periods[size_t(p - 1)];
        // Holds off the row and exit checks of this grid until its cells and total are complete.
        chargee_[size_t(p - 1)] = false;
        const std::vector<PeriodMonth> months
            = periodMonths(bornes[size_t(p - 1)].first, bornes[size_t(p - 1)].second, annee);
        g.grid->setRowCount(int(months.size()));
        spread.periods[size_t(p - 1)].grid->setRowCount(int(months.size()));
        FNbJoursPeriode[size_t(p - 1)] = 0;
        for (int r = 1; r <= int(months.size()); ++r) {
            const PeriodMonth& m = months[size_t(r - 1)];
            g.grid->setCell(1, r, monthName(m.month));
            spread.periods[size_t(p - 1)].grid->setCell(1, r, monthName(m.month));
            if (FJoursExistants) {
                // With stored days 20 and 18 and three months to fill, the cells receive 20, 18
                // and 18.
                if (!b.IBQryJours.eof()) {
                    stored = b.IBQryJours.field(QStringLiteral("JTF_NBJTMOIS")).toInt();
                    b.IBQryJours.next();
                }
            } else {
                stored = m.days;
            }
            g.grid->setCell(2, r, QString::number(stored));
            g.grid->setCell(3, r, QString::number(m.days));
            FNbJoursPeriode[size_t(p - 1)] += stored;
        }
        g.total->setText(QString::number(FNbJoursPeriode[size_t(p - 1)]));
        FNbJoursAnnee += FNbJoursPeriode[size_t(p - 1)];
        chargee_[size_t(p - 1)] = true;
    }
    jours.totalAn->setText(QString::number(FNbJoursAnnee));
    b.IBQryJours.close();
    return true;
}

// Row 0 and its accounts come from one query: the BUD_ columns are taken from the first record,
// then the records are walked for their accounts. The amounts must therefore be read before the
// loop moves on. When no row is found, the accounts are emptied and the other entries stay as they
// were.
bool TfmBudgetTALVO::loadForecast()
{
    TDmBudget& b = *budget_;
    b.IBQryBudget.close();
    b.IBQryBudget.setParam(QStringLiteral("P_BUDNUM"), 0);
    const int rows = rights::OuvreRequeteMsg(b.IBQryBudget, QString(), QString());
    if (rows == -1) {
        abort(QStringLiteral("DOT_011"));
        return false;
    }
    FPrevisionExistante = rows == 1;
    RevenueEntryPage& m = *montants;
    const QStringList boxesBefore { m.edtRCT->text(), m.edtFCSH->text(), m.edtCUCF->text(),
        m.edtCUCF2->text() };
    m.clearAccounts();
    if (FPrevisionExistante) {
        // Reads from the record the query stands on, so its result changes as the account loop
        // advances.
        auto f = [&](const char* column) {
            return b.IBQryBudget.field(QString::fromLatin1(column)).toDouble();
        };
        const char* brut[] = { "BUD_MBIIE", "BUD_MBDP", "BUD_MBPE", "BUD_MBCO", "BUD_MBRF",
            "BUD_MBVF", "BUD_MBON", "BUD_MBAR" };
        const char* net[]
            = { "BUD_MNIIE", "BUD_MNDP", "BUD_MNPE", "BUD_MNCO", "BUD_MNRF", "BUD_MNVF" };
        for (int l = 1; l <= 8; ++l)
            m.setBrut(l, f(brut[l - 1]));
        for (int l = 1; l <= 6; ++l)
            m.setNet(l, f(net[l - 1]));
        m.setBox(m.edtRCT, f("BUD_RCT"));
        m.setBox(m.edtFCSH, f("BUD_FCSH"));
        m.setBox(m.edtCUCF, f("BUD_CUCF"));
        // One signed box stands for two columns: an addition of 0 and a deduction of 150 show as
        // -150.
        m.setBox(m.edtCUCF2, f("BUD_CUCFAJOUT") - f("BUD_CUCFDED"));
        const char* dep[] = { "BUD_PAIR", "BUD_TROUSSEAUX", "BUD_REPAS", "BUD_VERSFORFD" };
        for (int r = 1; r <= 4; ++r)
            m.setDepense(r, f(dep[r - 1]));
        // A record with an empty label carries no account and is passed over. Both amounts given
        // to addAccount are the forecast here, whereas the realised dialog passes the realised
        // amount first.
        for (; !b.IBQryBudget.eof(); b.IBQryBudget.next()) {
            const QString libelle = b.IBQryBudget.field(QStringLiteral("CPT_LIBELLE")).toString();
            if (!libelle.isEmpty())
                m.addAccount(libelle, f("CPT_BUDGET"), f("CPT_BUDGET"));
        }
    }
    b.IBQryBudget.close();
    // The boxes were "0" before loading: a loaded text that differs counts as a change.
    const QStringList boxesAfter { m.edtRCT->text(), m.edtFCSH->text(), m.edtCUCF->text(),
        m.edtCUCF2->text() };
    FModifie = boxesAfter != boxesBefore;
    return true;
}

void TfmBudgetTALVO::CalcMtBudget()
{
    montants->CalcMt();
}

// Adds up the whole column again instead of applying a difference, so repeated calls do no harm. A
// cell that is empty or not a number counts as 0: 20, empty and 18 give 38. The year total uses
// the stored totals of the other two periods, which must be up to date.
void TfmBudgetTALVO::daysChanged(int period)
{
    forms::EditGrid* g = jours.periods[size_t(period - 1)].grid;
    int total = 0;
    for (int r = 1; r <= g->rowCount(); ++r)
        total += g->cell(2, r).toInt();
    FNbJoursPeriode[size_t(period - 1)] = total;
    FNbJoursAnnee = FNbJoursPeriode[0] + FNbJoursPeriode[1] + FNbJoursPeriode[2];
    jours.periods[size_t(period - 1)].total->setText(QString::number(total));
    jours.totalAn->setText(QString::number(FNbJoursAnnee));
}

// Compares the days typed with the month's length in column 3: 31 in a month of 30 days is
// refused, 30 passes. A row number outside the grid has nothing to check and passes.
bool TfmBudgetTALVO::dayRowValid(int period, int row)
{
    forms::EditGrid* g = jours.periods[size_t(period - 1)].grid;
    if (row < 1 || row > g->rowCount())
        return true;
    if (g->cell(2, row).isEmpty()) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("G_011")));
        // The row is still refused this time, so the user sees the replacement; the next check
        // accepts the 0.
        g->setCell(2, row, QStringLiteral("0"));
        g->setFocus();
        return false;
    }
    if (g->cell(2, row).toInt() > g->cell(3, row).toInt()) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("DOT_014")));
        g->setFocus();
        return false;
    }
    return true;
}

// Stops at the first faulty row, so the user gets one message at a time and the cursor lands on
// the cell concerned.
bool TfmBudgetTALVO::periodValid(int period)
{
    forms::EditGrid* g = jours.periods[size_t(period - 1)].grid;
    for (int r = 1; r <= g->rowCount(); ++r)
        if (!dayRowValid(period, r)) {
            g->setCurrentCell(2, r);
            return false;
        }
    return true;
}

// Shares the amount left for food between the months, from each month's days and the year's total.
// FNbJoursAnnee must match the day cells, which daysChanged ensures. CalcMt is called again so
// that the latest entries are used.
void TfmBudgetTALVO::computeSpread()
{
    const EntryTotals t = montants->CalcMt();
    double year = 0;
    for (int p = 1; p <= 3; ++p) {
        forms::EditGrid* days = jours.periods[size_t(p - 1)].grid;
        std::vector<int> d;
        for (int r = 1; r <= days->rowCount(); ++r)
            d.push_back(days->cell(2, r).toInt());
        const std::vector<double> months = spreadByDays(t.nourriture, d, FNbJoursAnnee);
        PeriodGroup& g = spread.periods[size_t(p - 1)];
        // Period and year totals add the amounts themselves, not the texts shown in the cells.
        double sum = 0;
        for (int r = 1; r <= int(months.size()); ++r) {
            g.grid->setCell(2, r, amountText(months[size_t(r - 1)], state_.FNbDecimales));
            sum += months[size_t(r - 1)];
        }
        g.total->setText(amountText(sum, state_.FNbDecimales));
        year += sum;
    }
    spread.totalAn->setText(amountText(year, state_.FNbDecimales));
}

// The monthly page is computed on each visit, because days or amounts may have changed since the
// last one. The entry grid gets the focus only if no forecast was stored at loading; otherwise OK
// does.
void TfmBudgetTALVO::pcBudgetChange(int index)
{
    if (index == 0)
        jours.periods[0].grid->setFocus();
    else if (index == 1 && !FPrevisionExistante)
        montants->tsgrdMontants->setFocus();
    else
        btnOK->setFocus();
    if (index == 2)
        computeSpread();
}

void TfmBudgetTALVO::btnDovrenClick()
{
    if (importValues(ImportMode::Forecast))
        applyImport();
}

// Overwrites the entries with the imported values and marks the dialog as changed, so that OK
// stores them. The totals are computed last, once the boxes and expenses are in place.
void TfmBudgetTALVO::applyImport()
{
    RevenueEntryPage& m = *montants;
    const RecupValues& v = recup;
    const double brut[] = { v.MBIIE, v.MBDP, v.MBPE, v.MBCO, v.MBRF, v.MNVF, v.MBON, v.MBAR };
    const double net[] = { v.MNIIE, v.MNDP, v.MNPE, v.MNCO, v.MNRF, v.MNVF, v.MNON, v.MNAR };
    // The net of a line is written after its gross, so the imported net is the one that remains if
    // setBrut derives another.
    for (int l = 1; l <= 8; ++l) {
        m.setBrut(l, brut[l - 1]);
        m.setNet(l, net[l - 1]);
    }
    m.setBox(m.edtRCT, v.RCT);
    m.setBox(m.edtFCSH, v.FCSH);
    // The two boxes together give back PCC. With PCC 1000, an addition of 200 and a deduction of
    // 50, this box gets 850 and the next one 150.
    m.setBox(m.edtCUCF, v.PCC - v.PCCAjout + v.PCCDed);
    m.setBox(m.edtCUCF2, v.PCCAjout - v.PCCDed);
    const double dep[] = { v.PAIR, v.TROUSSEAUX, v.REPAS, v.VERSFORFD };
    for (int r = 1; r <= 4; ++r)
        m.setDepense(r, dep[r - 1]);
    FModifie = true;
    CalcMtBudget();
}

// Works from cheap checks to the save: pending edits, days, amounts, the real-days query, the
// questions, then the writing. An early return before the save stores nothing.
void TfmBudgetTALVO::btnOKClick()
{
    for (int p = 1; p <= 3; ++p) {
        forms::EditGrid* g = jours.periods[size_t(p - 1)].grid;
        // The open cell editor is closed first, otherwise periodValid would check the old text of
        // the cell.
        if ((g->isEditing() && !g->endEdit()) || !periodValid(p))
            return;
    }
    // The checks of the fields run again: a button clicked with the mouse runs after a
    // field that refused its text.
    if (!montants->endEdits() || !fieldsValid())
        return;
    if (!FModifie) {
        closeCompleted(forms::mrOk, btnOK);
        return;
    }
    // Brings the totals in line with the cells just checked, since the year total feeds the credit
    // per day.
    for (int p = 1; p <= 3; ++p)
        daysChanged(p);
    // Past this point creditPerDay receives a day total other than zero.
    if (FNbJoursAnnee == 0) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("DOT_012")));
        pcBudget->setCurrentWidget(tshtNbJour);
        return;
    }
    if (!montants->accountsValid() || !montants->netsValid())
        return;
    const EntryTotals totals = montants->CalcMt();
    const int nbDec = state_.FNbDecimales;
    // The credit is based on the total of the nets, not on the amount left for food.
    const double creditJour = creditPerDay(totals.totalNet, FNbJoursAnnee, nbDec);
    double creditConso = 0;
    TDmBudget& b = *budget_;
    const int reels = rights::OuvreRequeteMsg(b.IBQryJoursReels, QString(), QString());
    if (reels == -1) {
        b.IBQryJoursReels.close();
        forms::showMessage(stock::TexteMessage(QStringLiteral("DOT_013")));
        FModifie = false;
        closeCompleted(forms::mrAbort, btnOK);
        return;
    }
    // Without any real days found, the consumed credit stays at 0.
    if (reels == 1)
        creditConso = consumedCredit(
            b.IBQryJoursReels.field(QStringLiteral("TOT_JOURS")).toInt(), creditJour, nbDec);
    b.IBQryJoursReels.close();
    // Ends the read before the questions below, so no transaction stays open while the user
    // decides.
    if (b.IBTBudget.active())
        b.IBTBudget.rollback(); // a read: nothing to keep

    if (state_.FDebutAnnee == QLatin1String("O"))
        forms::showMessage(QStringLiteral(
            "Le code de valorisation du stock, ainsi que le nombre de décimales ne seront plus "
            "modifiables après la validation de la saisie"));
    if (!forms::confirm(QStringLiteral("Etes-vous sûr de vouloir valider votre saisie ?"))) {
        pcBudget->setCurrentWidget(tshtNbJour);
        jours.periods[0].grid->setFocus();
        return;
    }
    // Deductions may exceed the revenue: 1000 of revenue with 1200 deducted leaves -200, which is
    // refused and sends the user back to the amounts.
    if (totals.nourriture < 0) {
        forms::showMessage(stock::TexteMessage(QStringLiteral("DOT_022")));
        pcBudget->setCurrentWidget(tshtBudget);
        montants->tsgrdMontants->setFocus();
        return;
    }
    // The food amount is tested as rounded: with two decimals, 0.004 counts as zero and asks the
    // question. Answering no still saves the days, but neither the forecast nor the run's flag.
    bool withForecast = true;
    if (totals.totalNet == 0.0 || core::roundHalfEven(totals.nourriture, nbDec) == 0.0)
        withForecast = forms::confirm(
            QStringLiteral("Confirmez-vous la validation des prévisions de recette nulles ?\r\n"));

    TDmBudget::JoursPeriodes days;
    for (int p = 1; p <= 3; ++p) {
        forms::EditGrid* g = jours.periods[size_t(p - 1)].grid;
        for (int r = 1; r <= g->rowCount(); ++r)
            days[size_t(p - 1)].append(g->cell(2, r));
    }
    // Declared outside the lambda because the save is handed its address and reports the commit to
    // it later.
    ForecastSaved flag(state_);
    const forms::SaveOutcome outcome
        = stock::runStockSave({ &dm_.STOCKDatabase }, [&](db::Save& save) {
              // Days and forecast share one save, so a failure cannot leave new days beside an old
              // forecast.
              b.maj_jours(save, days, FJoursExistants);
              if (!withForecast)
                  return;
              storeForecast(save, b, montants->entry(), FPrevisionExistante, state_.dateTravail(),
                  creditJour, creditConso);
              // Reached only when the forecast is written; saving the days alone must not mark the
              // run.
              save.addParticipant(&flag);
          });
    if (outcome != forms::SaveOutcome::Saved)
        return; // nothing stored: the days are not doubled by the next OK
    FModifie = false;
    closeCompleted(forms::mrOk, btnOK);
}

} // namespace budget
