/*
 * Holds the budget module's SQL and runs the parts that deal with operating days. Reading queries
 * share the IBTBudget transaction, while the write statements belong to no transaction and run
 * inside the save handed in by the caller. Storing the day counts also closes the beginning of the
 * year in PARAMETRE; the object then joins the save as a participant, and the working state in
 * memory follows only once the save is committed. The remaining methods count stored sheets over
 * ranges taken from that working state, or add up the theoretical days, and answer 0 after a
 * message when the query cannot be opened.
 */
#include "budget/data/TDmBudget.h"

#include <stdexcept>

#include "platform/forms/Messages.h"
#include "rights/toolbox/UBOTorvel.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/RevenueLines.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

namespace budget
{
namespace
{

// A day count typed in a grid cell that is not a whole number.
struct NotAWholeNumber : std::runtime_error {
    NotAWholeNumber()
        : std::runtime_error("not a whole number")
    {
    }
};

// Reads a grid cell strictly, apart from surrounding spaces: " 21 " gives 21, while an empty cell
// or "21,5" throws. Zero is a valid count, so a failed conversion must not be passed on as the 0
// that toLongLong returns.
qint64 wholeNumber(const QString& cell)
{
    bool ok = false;
    const qint64 n = cell.trimmed().toLongLong(&ok);
    if (!ok)
        throw NotAWholeNumber();
    return n;
}

} // namespace

// IBTBudget is handed to every reading query, so the class must declare it before them: members
// are initialised in declaration order, whatever the order here. In IBQryBudget the account's
// BUD_NUM is renamed because both tables have that column, and the outer join still returns a
// budget that has no account. The updates of COMPTE and ACTIVITE use COALESCE, so a NULL parameter
// keeps the stored value; the TALVO updates of BUDGET and RECETTE have no such guard and overwrite
// their columns. Those tables' CUCFDED columns are written as 0.
TDmBudget::TDmBudget(stock::TdmMain& dmMain, stock::WorkingState& state)
    : IBTBudget(
        dmMain.STOCKDatabase, db::TransactionOptions::stableRead(), QStringLiteral("IBTBudget"))
    , IBQryParam(
          IBTBudget, QStringLiteral("SELECT * FROM PARAMETRE "), QStringLiteral("IBQryParam"))
    , IBQryJours(IBTBudget,
          QStringLiteral("SELECT * FROM JOURSTHEORIQUES ORDER BY JTF_NUMPER, JTF_NUMMOIS"),
          QStringLiteral("IBQryJours"))
    , IBQryJoursReels(IBTBudget,
          QStringLiteral("SELECT SUM(JRF_NBJRMOIS) AS TOT_JOURS FROM JOURSREELS WHERE ACT_ID = 1"),
          QStringLiteral("IBQryJoursReels"))
    , IBQryJoursRecette(IBTBudget,
          QStringLiteral(
              "SELECT * FROM JOURSREELS WHERE ACT_ID = 1 ORDER BY JRF_NUMPER, JRF_NUMMOIS"),
          QStringLiteral("IBQryJoursRecette"))
    , IBQryBudget(IBTBudget,
          QStringLiteral(
              "SELECT BUDGET.*, COMPTE.BUD_NUM AS BUD_NUM1, COMPTE.CPT_LIBELLE, COMPTE.CPT_BUDGET, "
              "COMPTE.CPT_RECETTE FROM BUDGET LEFT OUTER JOIN COMPTE ON BUDGET.BUD_NUM = "
              "COMPTE.BUD_NUM WHERE BUDGET.BUD_NUM = :P_BUDNUM ORDER BY COMPTE.CPT_LIBELLE"),
          QStringLiteral("IBQryBudget"))
    , IBQryRecette(IBTBudget, stock::kRevenueLinesSql, QStringLiteral("IBQryRecette"))
    , IBQryTotalBudget(IBTBudget, QStringLiteral("SELECT * FROM BUDGET WHERE BUD_NUM = 0"),
          QStringLiteral("IBQryTotalBudget"))
    , IBQryTotalRecette(IBTBudget,
          QStringLiteral(
              "SELECT SUM(RCP_MTIIE) AS TOT_MTIIE, SUM(RCP_MTDP) AS TOT_MTDP, SUM(RCP_MTPE) AS "
              "TOT_MTPE, "
              "SUM(RCP_MTCO) AS TOT_MTCO, SUM(RCP_MTRF) AS TOT_MTRF, SUM(RCP_MTVF) AS TOT_MTVF, "
              "SUM(RCP_MTON) AS TOT_MTON, SUM(RCP_MTAR) AS TOT_MTAR, SUM(RCP_MNIIE) AS TOT_MNIIE, "
              "SUM(RCP_MNDP) AS TOT_MNDP, SUM(RCP_MNPE) AS TOT_MNPE, SUM(RCP_MNCO) AS TOT_MNCO, "
              "SUM(RCP_MNRF) AS TOT_MNRF, SUM(RCP_MNVF) AS TOT_MNVF, SUM(RCP_MNON) AS TOT_MNON, "
              "SUM(RCP_MNAR) AS TOT_MNAR, SUM(RCP_RCT) AS TOT_RCT, SUM(RCP_FCSH) AS TOT_FCSH, "
              "SUM(RCP_CUCF) AS TOT_CUCF, SUM(RCP_CUCFAJOUT) AS TOT_CUCF2, SUM(RCP_PAIR) AS "
              "TOT_PAIR, "
              "SUM(RCP_TROUSSEAUX) AS TOT_TROUSSEAUX, SUM(RCP_REPAS) AS TOT_REPAS, "
              "SUM(RCP_VERSFORFD) AS TOT_VERSFORFD FROM RECETTE WHERE RCP_NUMPER = 0"),
          QStringLiteral("IBQryTotalRecette"))
    , IBQryTotalComptes(IBTBudget,
          QStringLiteral(
              "SELECT SUM(CPT_BUDGET) AS TOT_CPTBUDGET, SUM(CPT_RECETTE) AS TOT_CPTRECETTE "
              "FROM COMPTE WHERE BUD_NUM = 0"),
          QStringLiteral("IBQryTotalComptes"))
    , IBQryNbFCJ(IBTBudget,
          QStringLiteral(
              "SELECT COUNT(*) FROM FCJ WHERE FCJ_DATE >= :P_DATEDEBUT AND FCJ_DATE <= :P_DATEFIN"),
          QStringLiteral("IBQryNbFCJ"))
    , IBQryNbJours(IBTBudget, QStringLiteral("SELECT SUM(JTF_NBJTMOIS) FROM JOURSTHEORIQUES"),
          QStringLiteral("IBQryNbJours"))
    , IBQryMajJours(QStringLiteral("IBQryMajJours"),
          QStringLiteral("update JOURSTHEORIQUES set JTF_NBJTMOIS = :P_NBJTMOIS "
                         "where JTF_NUMPER = :P_NUMPER and JTF_NUMMOIS = :P_NUMMOIS"))
    , IBQryInsJours(QStringLiteral("IBQryInsJours"),
          QStringLiteral("INSERT INTO JOURSTHEORIQUES (JTF_NUMPER, JTF_NUMMOIS, JTF_NBJTMOIS) "
                         "VALUES (:P_NUMPER, :P_NUMMOIS, :P_NBJTMOIS)"))
    , IBQryInsJoursReels(QStringLiteral("IBQryInsJoursReels"),
          QStringLiteral("INSERT INTO JOURSREELS (JRF_NUMMOIS, ACT_ID, JRF_NUMPER, JRF_NBJRMOIS) "
                         "VALUES ( :P_NUMMOIS, 1, :P_NUMPER, 0)"))
    , IBQryMajParam(QStringLiteral("IBQryMajParam"),
          QStringLiteral("UPDATE PARAMETRE SET PAR_DEBUTANNEE = 'N'"))
    , IBQryInsBudgetTALVO(QStringLiteral("IBQryInsBudgetTALVO"),
          QStringLiteral(
              "INSERT INTO BUDGET (BUD_NUM, BUD_MBIIE, BUD_MBDP, BUD_MBPE, BUD_MBCO, BUD_MBON, "
              "BUD_MBRF, BUD_MBVF, BUD_MBAR, BUD_RCT, BUD_FCSH, BUD_CUCF, BUD_CUCFAJOUT, "
              "BUD_CUCFDED, BUD_MNIIE, BUD_MNDP, BUD_MNPE, BUD_MNCO, BUD_MNRF, BUD_MNVF, BUD_DATE, "
              "BUD_PAIR, "
              "BUD_TROUSSEAUX, BUD_REPAS, BUD_VERSFORFD) VALUES (:P_NUM, :P_MBIIE, :P_MBDP, "
              ":P_MBPE, :P_MBCO, :P_MBON, :P_MBRF, :P_MBVF, :P_MBAR, :P_RCT, :P_FCSH, :P_CUCF, "
              ":P_CUCF2, 0, :P_MNIIE, :P_MNDP, :P_MNPE, :P_MNCO, :P_MNRF, :P_MNVF, :P_DATE, "
              ":P_PAIR, :P_TROUSSEAUX, :P_REPAS, :P_VERSFORFD)"))
    , IBQryMajBudgetTALVO(QStringLiteral("IBQryMajBudgetTALVO"),
          QStringLiteral(
              "UPDATE BUDGET SET BUD_NUM = :P_NUM, BUD_MBIIE = :P_MBIIE, BUD_MBDP = :P_MBDP, "
              "BUD_MBPE = :P_MBPE, BUD_MBCO = :P_MBCO, BUD_MBON = :P_MBON, BUD_MBRF = :P_MBRF, "
              "BUD_MBVF = :P_MBVF, BUD_MBAR = :P_MBAR, BUD_RCT = :P_RCT, BUD_FCSH = :P_FCSH, "
              "BUD_CUCF = :P_CUCF, BUD_CUCFAJOUT = :P_CUCF2, BUD_CUCFDED = 0, BUD_MNIIE = "
              ":P_MNIIE, "
              "BUD_MNDP = :P_MNDP, BUD_MNPE = :P_MNPE, BUD_MNCO = :P_MNCO, BUD_MNRF = :P_MNRF, "
              "BUD_MNVF = :P_MNVF, BUD_DATE = :P_DATE, BUD_PAIR = :P_PAIR, "
              "BUD_TROUSSEAUX = :P_TROUSSEAUX, BUD_REPAS = :P_REPAS, "
              "BUD_VERSFORFD = :P_VERSFORFD WHERE BUD_NUM = 0"))
    , IBQryInsComptes(QStringLiteral("IBQryInsComptes"),
          QStringLiteral("INSERT INTO COMPTE (BUD_NUM,CPT_LIBELLE,CPT_BUDGET,CPT_RECETTE) "
                         "VALUES (:P_NUM, :P_LIBELLE,  :P_BUDGET, :P_RECETTE)"))
    , IBQryMajCompteTALVO(QStringLiteral("IBQryMajCompteTALVO"),
          QStringLiteral("UPDATE COMPTE SET CPT_BUDGET = COALESCE(:P_BUDGET, CPT_BUDGET), "
                         "CPT_RECETTE = COALESCE(:P_RECETTE, CPT_RECETTE) "
                         "WHERE BUD_NUM = 0 AND CPT_LIBELLE = :P_LIBELLE"))
    , IBQryInsRecetteTALVO(QStringLiteral("IBQryInsRecetteTALVO"),
          QStringLiteral(
              "INSERT INTO RECETTE (RCP_NUMPER, RCP_MTIIE, RCP_MTDP, RCP_MTPE, RCP_MTCO, "
              "RCP_MTRF, RCP_MTVF, RCP_MTON, RCP_MTAR, RCP_MNIIE, RCP_MNDP, RCP_MNPE, RCP_MNCO, "
              "RCP_MNRF, RCP_MNVF, RCP_MNON, RCP_MNAR, RCP_RCT, RCP_FCSH, RCP_CUCF, "
              "RCP_CUCFAJOUT, RCP_CUCFDED, RCP_PAIR, RCP_TROUSSEAUX, RCP_REPAS, RCP_VERSFORFD) "
              "VALUES "
              "(:P_NUMPER, :P_MTIIE, :P_MTDP, :P_MTPE, :P_MTCO, :P_MTRF, :P_MTVF, :P_MTON, "
              ":P_MTAR, :P_MNIIE, :P_MNDP, :P_MNPE, :P_MNCO, :P_MNRF, :P_MNVF, :P_MNON, "
              ":P_MNAR, :P_RCT, :P_FCSH, :P_CUCF, :P_CUCF2, 0, :P_PAIR, :P_TROUSSEAUX, :P_REPAS, "
              ":P_VERSFORFD)"))
    , IBQryMajRecetteTALVO(QStringLiteral("IBQryMajRecetteTALVO"),
          QStringLiteral(
              "UPDATE RECETTE SET RCP_MTIIE = :P_MTIIE, RCP_MTDP = :P_MTDP, RCP_MTPE = :P_MTPE, "
              "RCP_MTCO = :P_MTCO, RCP_MTRF = :P_MTRF, RCP_MTVF = :P_MTVF, RCP_MTON = :P_MTON, "
              "RCP_MTAR = :P_MTAR, RCP_MNIIE = :P_MNIIE, RCP_MNDP = :P_MNDP, "
              "RCP_MNPE = :P_MNPE, RCP_MNCO = :P_MNCO, RCP_MNRF = :P_MNRF, RCP_MNVF = :P_MNVF, "
              "RCP_MNON = :P_MNON, RCP_MNAR = :P_MNAR, RCP_RCT = :P_RCT, RCP_FCSH = :P_FCSH, "
              "RCP_CUCF = :P_CUCF, RCP_CUCFAJOUT = :P_CUCF2, RCP_CUCFDED = 0, RCP_PAIR = :P_PAIR, "
              "RCP_TROUSSEAUX = :P_TROUSSEAUX, RCP_REPAS = :P_REPAS, "
              "RCP_VERSFORFD = :P_VERSFORFD WHERE RCP_NUMPER = :P_NUMPER"))
    , IBQryMajAct(QStringLiteral("IBQryMajAct"),
          QStringLiteral(
              "UPDATE ACTIVITE SET ACT_BUDNOUJOUR = COALESCE(:P_CREDITJOUR, ACT_BUDNOUJOUR), "
              "ACT_CREDITBUDNET = COALESCE(:P_CREDITCONSO, ACT_CREDITBUDNET), "
              "ACT_RECETTENET = COALESCE(:P_RECETTENET, ACT_RECETTENET), "
              "ACT_DIFFBUDREC = COALESCE(:P_DIFFBUDREC, ACT_DIFFBUDREC) WHERE ACT_ID = 1"))
    , state_(state)
{
}

TDmBudget::~TDmBudget() = default;

// Stores the operating days of the three periods: with maj set it updates existing rows, otherwise
// it creates them together with their real-day counters. It neither opens nor commits the save, so
// the caller decides when the rows become final. Every failure leaves by an exception, which skips
// the registration at the end.
void TDmBudget::maj_jours(db::Save& save, const JoursPeriodes& jours, bool maj)
{
    // Runs one statement; a failure other than a conflict abandons the save with its text.
    auto run = [&](const db::WriteStatement& statement, const db::WriteStatement::Params& params,
                   const QString& failureText) {
        forms::runReporting(failureText, [&] { statement.execute(save, params); });
    };
    // Periods are stored as 1 to 3, the array index plus one. The month number is built the same
    // way from the position in the period's list, so it is a rank within the period and not a
    // calendar month.
    auto number = [](int p) { return db::Value(p + 1); };

    // Cells are converted while the parameters are being built, before run is entered. A bad cell
    // therefore arrives here as NotAWholeNumber and is not reported with the failure text of the
    // table.
    try {
        if (maj) {
            // Rows are matched on period and rank, so the lists must keep the order in which they
            // were first created.
            for (int p = 0; p < 3; ++p)
                for (int i = 0; i < jours[size_t(p)].size(); ++i)
                    run(IBQryMajJours,
                        { { QStringLiteral("P_NUMPER"), number(p) },
                            { QStringLiteral("P_NUMMOIS"), i + 1 },
                            { QStringLiteral("P_NBJTMOIS"), wholeNumber(jours[size_t(p)][i]) } },
                        QStringLiteral("Problème de mise à jour de la table JOURSTHEORIQUES"));
        } else {
            for (int p = 0; p < 3; ++p)
                for (int i = 0; i < jours[size_t(p)].size(); ++i)
                    run(IBQryInsJours,
                        { { QStringLiteral("P_NUMPER"), number(p) },
                            { QStringLiteral("P_NUMMOIS"), i + 1 },
                            { QStringLiteral("P_NBJTMOIS"), wholeNumber(jours[size_t(p)][i]) } },
                        QStringLiteral("Problème de création dans la table JOURSTHEORIQUES"));
            // One counter per period and rank for activity 1, starting at 0 through the statement
            // itself, so that there is a row to count real days in. The update branch leaves these
            // rows alone, since they may already hold counted days.
            for (int p = 0; p < 3; ++p)
                for (int i = 0; i < jours[size_t(p)].size(); ++i)
                    run(IBQryInsJoursReels,
                        { { QStringLiteral("P_NUMPER"), number(p) },
                            { QStringLiteral("P_NUMMOIS"), i + 1 } },
                        QStringLiteral("Problème de création dans la table JOURSREELS"));
        }
        // The year has begun: written in the same save as the days, so that both are
        // stored or neither.
        run(IBQryMajParam, {}, QStringLiteral("Problème de mise à jour de la table PARAMETRE"));
    } catch (const NotAWholeNumber&) {
        // A bad cell may be found after earlier rows were written, for example in period 2 when
        // period 1 is done. Refusing the save, rather than returning, lets the caller drop those
        // rows as well.
        throw forms::SaveRefused(stock::TexteMessage(QStringLiteral("DOT_007")));
    }
    // Reached only when all statements have succeeded. The flag records that this save carries the
    // change to PARAMETRE, and registering lets the save report its end here. The object is
    // registered by pointer, so it has to outlive the save.
    debutAnneeWritten_ = true;
    save.addParticipant(this);
}

// The working state changes only now, so that it does not announce a begun year that the database
// has not kept. Clearing the flag stops a later save from applying the change again on its behalf.
void TDmBudget::saveCommitted()
{
    if (debutAnneeWritten_)
        state_.FDebutAnnee = QStringLiteral("N");
    debutAnneeWritten_ = false;
}

// PARAMETRE keeps its old value when the save is dropped, so FDebutAnnee is left as it was and
// only the pending flag is cleared.
void TDmBudget::saveAbandoned()
{
    debutAnneeWritten_ = false;
}

// Counts the FCJ rows between two dates, both included; the three methods below differ only in the
// range they pass. A query that cannot be opened shows DOT_005 and gives 0, so a caller cannot
// tell that result from a range without sheets.
int TDmBudget::countSheets(const QDate& from, const QDate& to)
{
    // A successful call leaves the query open with its result, so it is closed here before new
    // dates are set.
    IBQryNbFCJ.close();
    IBQryNbFCJ.setParams(
        { { QStringLiteral("P_DATEDEBUT"), from }, { QStringLiteral("P_DATEFIN"), to } });
    if (rights::OuvreRequeteMsg(IBQryNbFCJ, QString(), QString()) != 1) {
        IBQryNbFCJ.close();
        forms::showMessage(stock::TexteMessage(QStringLiteral("DOT_005")));
        return 0;
    }
    // The SQL gives the count no alias; COUNT is the name Firebird assigns to the column.
    return IBQryNbFCJ.field(QStringLiteral("COUNT")).toInt();
}

// Sheets from the first of the working month up to the working date: for 12/03/2026, from 1 to 12
// March. An invalid working date gives an invalid start as well, instead of a date put together
// from meaningless parts.
int TDmBudget::RechNbJoursMois()
{
    const QDate travail = state_.dateTravail();
    return countSheets(
        travail.isValid() ? QDate(travail.year(), travail.month(), 1) : QDate(), travail);
}

// The whole exercise year, from the first day of period 1 to the last day of period 3, whatever
// the working date; sheets dated after it count too.
int TDmBudget::RechNbJoursAnnee()
{
    return countSheets(state_.periode1Debut(), state_.periode3Fin());
}

// Same start as the yearly count but stopping at the working date, which is itself included.
int TDmBudget::RechNbJoursDateTravail()
{
    return countSheets(state_.periode1Debut(), state_.dateTravail());
}

// Adds up the planned days of all periods and months in JOURSTHEORIQUES, not the days that have a
// sheet. As with the sheet counts, 0 may also mean that the query could not be opened, in which
// case DOT_006 has been shown.
int TDmBudget::RechNbJoursFonc()
{
    if (rights::OuvreRequeteMsg(IBQryNbJours, QString(), QString()) != 1) {
        IBQryNbJours.close();
        forms::showMessage(stock::TexteMessage(QStringLiteral("DOT_006")));
        return 0;
    }
    // Without any row the sum is empty: no operating day.
    return IBQryNbJours.field(QStringLiteral("SUM")).toInt();
}

} // namespace budget
