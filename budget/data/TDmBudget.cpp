#include "budget/data/TDmBudget.h"

#include <stdexcept>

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

db::TransactionOptions reading()
{
    return { db::Isolation::Snapshot, true, -1, true };
}

// A day count typed in a grid cell that is not a whole number.
struct NotAWholeNumber : std::runtime_error {
    NotAWholeNumber()
        : std::runtime_error("not a whole number")
    {
    }
};

qint64 wholeNumber(const QString& cell)
{
    bool ok = false;
    const qint64 n = cell.trimmed().toLongLong(&ok);
    if (!ok)
        throw NotAWholeNumber();
    return n;
}

} // namespace

TDmBudget::TDmBudget(stock::TdmMain& dmMain, stock::WorkingState& state)
    : IBTBudget(dmMain.STOCKDatabase, reading(), QStringLiteral("IBTBudget"))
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
    , IBQryRecette(IBTBudget,
          QStringLiteral("SELECT * FROM RECETTE WHERE RCP_NUMPER <> 9 ORDER BY RCP_NUMPER"),
          QStringLiteral("IBQryRecette"))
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
    , state_(state)
{
}

TDmBudget::~TDmBudget() = default;

void TDmBudget::maj_jours(db::Save& save, const JoursPeriodes& jours, bool maj)
{
    // Runs one statement; a failure other than a conflict abandons the save with its text.
    auto run = [&](const db::WriteStatement& statement, const db::WriteStatement::Params& params,
                   const QString& failureText) {
        stock::runReporting(failureText, [&] { statement.execute(save, params); });
    };
    auto number = [](int p) { return db::Value(p + 1); };

    try {
        if (maj) {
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
        throw stock::SaveRefused(stock::TexteMessage(QStringLiteral("DOT_007")));
    }
    debutAnneeWritten_ = true;
    save.addParticipant(this);
}

void TDmBudget::saveCommitted()
{
    if (debutAnneeWritten_)
        state_.FDebutAnnee = QStringLiteral("N");
    debutAnneeWritten_ = false;
}

void TDmBudget::saveAbandoned()
{
    debutAnneeWritten_ = false;
}

int TDmBudget::countSheets(const QDate& from, const QDate& to)
{
    IBQryNbFCJ.close();
    IBQryNbFCJ.setParams(
        { { QStringLiteral("P_DATEDEBUT"), from }, { QStringLiteral("P_DATEFIN"), to } });
    if (rights::OuvreRequeteMsg(IBQryNbFCJ, QString(), QString()) != 1) {
        IBQryNbFCJ.close();
        forms::showMessage(stock::TexteMessage(QStringLiteral("DOT_005")));
        return 0;
    }
    return IBQryNbFCJ.field(QStringLiteral("COUNT")).toInt();
}

int TDmBudget::RechNbJoursMois()
{
    const QDate travail = state_.dateTravail();
    return countSheets(
        travail.isValid() ? QDate(travail.year(), travail.month(), 1) : QDate(), travail);
}

int TDmBudget::RechNbJoursAnnee()
{
    return countSheets(state_.periode1Debut(), state_.periode3Fin());
}

int TDmBudget::RechNbJoursDateTravail()
{
    return countSheets(state_.periode1Debut(), state_.dateTravail());
}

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
