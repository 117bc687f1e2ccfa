#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "platform/db/WriteStatement.h"

namespace stock
{
class TdmMain;
struct WorkingState;
} // namespace stock

namespace budget
{

// The statements of the stock program on the budget tables of the stock database
// (BUDGET, COMPTE, RECETTE, RECETTEMENSUELLE, JOURSTHEORIQUES, JOURSREELS), on the main
// data module's connection, and the operations on the operating days.
//
// Whoever needs it creates one instance and frees it when done. IBTBudget is for reading (a
// read-only snapshot that waits on locks): the user ends it (commit or rollback) to read fresh
// data. The writes run in the save of the user action; a save that received writes from this module
// must end before the module.
class TDmBudget : public db::SaveParticipant
{
public:
    TDmBudget(stock::TdmMain& dmMain, stock::WorkingState& state);
    ~TDmBudget();
    TDmBudget(const TDmBudget&) = delete;
    TDmBudget& operator=(const TDmBudget&) = delete;

    // The operating days of the three periods as the forecast dialog's grids hold them:
    // one text per month of the period, in calendar order (month 1 first).
    using JoursPeriodes = std::array<QStringList, 3>;

    // Stores the theoretical operating days in the save: with `maj` it updates the
    // existing JOURSTHEORIQUES rows (a month without a row is skipped); without, it creates
    // them, then the real-days rows of activity 1 with 0 days. Then PAR_DEBUTANNEE := "N".
    // Runs in the save of the user action (stock::runStockSave): the working state's FDebutAnnee
    // becomes "N" once the save has committed. A statement that fails throws its failure
    // text (forms::SaveFailedWith), a conflict its db::Error, and a day that is not a whole
    // number refuses the save with DOT_007 (forms::SaveRefused): the save runner rolls the save
    // back and shows why, nothing is stored.
    void maj_jours(db::Save& save, const JoursPeriodes& jours, bool maj);

    // Numbers of daily consumption sheets (FCJ rows) dated, both bounds included: from the
    // first day of the working date's month to the working date; from the start of period
    // 1 to the end of period 3; from the start of period 1 to the working date. The dates
    // come from the working state; a date that is not set counts no sheet. A read failure
    // shows DOT_005 and gives 0.
    int RechNbJoursMois();
    int RechNbJoursAnnee();
    int RechNbJoursDateTravail();
    // Total of the theoretical operating days of the year (0 without any row); a read
    // failure shows DOT_006 and gives 0.
    int RechNbJoursFonc();

    db::Transaction IBTBudget;

    db::Query IBQryParam;
    db::Query IBQryJours;
    db::Query IBQryJoursReels; // field TOT_JOURS
    db::Query IBQryJoursRecette;
    db::Query IBQryBudget; // :P_BUDNUM; the account's BUD_NUM arrives as BUD_NUM1
    db::Query IBQryRecette;
    db::Query IBQryTotalBudget;
    db::Query
        IBQryTotalRecette; // TOT_MTIIE ... TOT_MNAR, TOT_RCT, TOT_FCSH, TOT_CUCF, TOT_CUCF2, ...
    db::Query IBQryTotalComptes; // TOT_CPTBUDGET, TOT_CPTRECETTE
    db::Query IBQryNbFCJ; // :P_DATEDEBUT, :P_DATEFIN; field COUNT
    db::Query IBQryNbJours; // field SUM

    db::WriteStatement IBQryMajJours; // :P_NBJTMOIS, :P_NUMPER, :P_NUMMOIS
    db::WriteStatement IBQryInsJours; // :P_NUMPER, :P_NUMMOIS, :P_NBJTMOIS
    db::WriteStatement IBQryInsJoursReels; // :P_NUMMOIS, :P_NUMPER
    db::WriteStatement IBQryMajParam;

    // The writes of the forecast (BUDGET row 0, its accounts) and of the realised revenue
    // (RECETTE rows 0 and 9). A NULL parameter of IBQryMajCompteTALVO or IBQryMajAct keeps
    // the stored value: the forecast save writes only the accounts' CPT_BUDGET and its two
    // ACTIVITE columns, the realised save its own two. The "Autres CUCF" a dialog shows is
    // CUCFAJOUT less CUCFDED: the saves store the value shown in CUCFAJOUT with CUCFDED at 0,
    // so that what is shown again is what was saved.
    db::WriteStatement IBQryInsBudgetTALVO; // :P_NUM, :P_MBIIE ... :P_VERSFORFD
    db::WriteStatement IBQryMajBudgetTALVO; // the same, where BUD_NUM = 0
    db::WriteStatement IBQryInsComptes; // :P_NUM, :P_LIBELLE, :P_BUDGET, :P_RECETTE
    db::WriteStatement IBQryMajCompteTALVO; // :P_BUDGET, :P_RECETTE, :P_LIBELLE
    db::WriteStatement IBQryInsRecetteTALVO; // :P_NUMPER, :P_MTIIE ... :P_VERSFORFD
    db::WriteStatement IBQryMajRecetteTALVO; // the same, where RCP_NUMPER = :P_NUMPER
    db::WriteStatement IBQryMajAct; // :P_CREDITJOUR, :P_CREDITCONSO, :P_RECETTENET, ...

    void saveCommitted() override;
    void saveAbandoned() override;

private:
    int countSheets(const QDate& from, const QDate& to);

    stock::WorkingState& state_;
    bool debutAnneeWritten_ = false;
};

} // namespace budget
