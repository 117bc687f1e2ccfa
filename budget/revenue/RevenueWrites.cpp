/*
 * Turns the figures of the revenue dialogs into statement parameters and runs the writes inside
 * the save received from the caller; nothing here commits. storeForecast and storeRealised follow
 * the same path: the main row or rows, the accounts to insert, the accounts to update, then the
 * activity. Their statements belong to TDmBudget and go through run, which ties a failure text to
 * each step. storeOtherDomainForecast carries its own SQL and chooses between update and insertion
 * by the number of rows touched.
 */
#include "budget/revenue/RevenueWrites.h"

#include "budget/data/TDmBudget.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "rights/toolbox/UBOTorvel.h"
#include "stockcore/ui/FormRoutines.h"

namespace budget
{
namespace
{

// Paired by index with RevenueEntry::brut and net: changing the order here without changing it
// there would store amounts under the wrong line.
const std::array<const char*, 8> kLignes { "IIE", "DP", "PE", "CO", "RF", "VF", "ON", "AR" };
// Same order as RevenueEntry::depenses, for the same reason.
const std::array<const char*, 4> kDepenses { "P_PAIR", "P_TROUSSEAUX", "P_REPAS", "P_VERSFORFD" };

QString param(const char* prefix, const char* line)
{
    // The prefix and the line make the parameter's name: "MB" and "IIE" give P_MBIIE.
    return QStringLiteral("P_%1%2").arg(QLatin1String(prefix), QLatin1String(line));
}

// The deductions and fixed accounts, common to both saves.
void addCommon(db::WriteStatement::Params& p, const RevenueEntry& e)
{
    p.push_back({ QStringLiteral("P_RCT"), e.rct });
    p.push_back({ QStringLiteral("P_FCSH"), e.fcsh });
    p.push_back({ QStringLiteral("P_CUCF"), e.cucf });
    p.push_back({ QStringLiteral("P_CUCF2"), e.cucf2 });
    for (size_t i = 0; i < 4; ++i)
        p.push_back({ QString::fromLatin1(kDepenses[i]), e.depenses[i] });
}

void run(db::Save& save, const db::WriteStatement& statement,
    const db::WriteStatement::Params& params, const QString& failureText)
{
    // The statement is executed within runReporting so that its failure is reported with the text
    // of the step that was running.
    forms::runReporting(failureText, [&] { statement.execute(save, params); });
}

void storeActivity(db::Save& save, TDmBudget& dm, const db::WriteStatement::Params& params)
{
    // One statement serves both saves with different parameters: the two credits for a forecast,
    // the net revenue and the difference for the realised revenue.
    run(save, dm.IBQryMajAct, params,
        QStringLiteral("Problème de mise à jour de la table ACTIVITE"));
}

} // namespace

void storeForecast(db::Save& save, TDmBudget& dm, const RevenueEntry& e, bool existing,
    const QDate& dateTravail, double creditJour, double creditConso)
{
    db::WriteStatement::Params p;
    p.push_back({ QStringLiteral("P_NUM"), 0 });
    for (size_t i = 0; i < 8; ++i)
        p.push_back({ param("MB", kLignes[i]), e.brut[i] });
    // Only the first six lines have a net parameter here; ON and AR (indexes 6 and 7) are sent as
    // gross amounts alone, whereas storeRealised sends eight nets.
    for (size_t i = 0; i < 6; ++i)
        p.push_back({ param("MN", kLignes[i]), e.net[i] });
    addCommon(p, e);
    p.push_back({ QStringLiteral("P_DATE"), dateTravail });
    if (existing)
        run(save, dm.IBQryMajBudgetTALVO, p,
            QStringLiteral("Problème de mise à jour dans la table BUDGET"));
    else
        run(save, dm.IBQryInsBudgetTALVO, p,
            QStringLiteral("Problème de création dans la table BUDGET - enregistrement 1"));

    // `loaded` decides between insertion and update for each account, while `existing` concerns
    // the BUDGET row and changes only the failure text here. A row without number is skipped by
    // both loops.
    for (const AccountRow& a : e.comptes)
        if (!a.libelle.isEmpty() && !a.loaded)
            run(save, dm.IBQryInsComptes,
                { { QStringLiteral("P_NUM"), 0 }, { QStringLiteral("P_LIBELLE"), a.libelle },
                    { QStringLiteral("P_BUDGET"), a.montant } },
                existing ? QStringLiteral("Problème de création dans la table COMPTE ")
                         : QStringLiteral("Problème de création dans la table COMPTE - "
                                          "enregistrement 1"));
    // Loaded accounts are written again even when their amount has not changed, as nothing here
    // compares it with the former one.
    for (const AccountRow& a : e.comptes)
        if (!a.libelle.isEmpty() && a.loaded)
            run(save, dm.IBQryMajCompteTALVO,
                { { QStringLiteral("P_LIBELLE"), a.libelle },
                    { QStringLiteral("P_BUDGET"), a.montant } },
                QStringLiteral("Problème de mise à jour dans la table COMPTE - Compte ")
                    + a.libelle);

    storeActivity(save, dm,
        { { QStringLiteral("P_CREDITJOUR"), creditJour },
            { QStringLiteral("P_CREDITCONSO"), creditConso } });
}

void storeRealised(db::Save& save, TDmBudget& dm, const RevenueEntry& e, bool existing,
    double recetteNette, double difference)
{
    // Two rows are written from the same entry. For a line with gross 500 and net 450, row 0
    // receives MT 500 and MN 450, row 9 receives 450 in both. The deductions are the same in the
    // two rows.
    for (int numper : { 0, 9 }) {
        db::WriteStatement::Params p;
        p.push_back({ QStringLiteral("P_NUMPER"), numper });
        for (size_t i = 0; i < 8; ++i) {
            p.push_back({ param("MT", kLignes[i]), numper == 9 ? e.net[i] : e.brut[i] });
            p.push_back({ param("MN", kLignes[i]), e.net[i] });
        }
        addCommon(p, e);
        if (existing)
            run(save, dm.IBQryMajRecetteTALVO, p,
                QStringLiteral("Problème de mise à jour dans la table RECETTE"));
        else
            run(save, dm.IBQryInsRecetteTALVO, p,
                QStringLiteral("Problème de création dans la table RECETTE"));
    }
    // In this save `montant` is the realised amount, hence P_RECETTE where storeForecast fills
    // P_BUDGET.
    for (const AccountRow& a : e.comptes)
        if (!a.libelle.isEmpty() && !a.loaded)
            run(save, dm.IBQryInsComptes,
                { { QStringLiteral("P_NUM"), 0 }, { QStringLiteral("P_LIBELLE"), a.libelle },
                    { QStringLiteral("P_RECETTE"), a.montant } },
                QStringLiteral("Problème de création dans la table COMPTE - enregistrement 999"));
    // This is the update statement that storeForecast uses with P_BUDGET alone. Here `montant`
    // goes to P_RECETTE, and the forecast amount the row was loaded with is passed along in
    // P_BUDGET.
    for (const AccountRow& a : e.comptes)
        if (!a.libelle.isEmpty() && a.loaded)
            run(save, dm.IBQryMajCompteTALVO,
                { { QStringLiteral("P_LIBELLE"), a.libelle },
                    { QStringLiteral("P_RECETTE"), a.montant },
                    { QStringLiteral("P_BUDGET"), a.montantBudget } },
                QStringLiteral(
                    "Problème de mise à jour dans la table COMPTE - enregistrement 999 - Compte ")
                    + a.libelle);
    storeActivity(save, dm,
        { { QStringLiteral("P_RECETTENET"), recetteNette },
            { QStringLiteral("P_DIFFBUDREC"), difference } });
}

void storeOtherDomainForecast(
    db::Save& save, db::Database& stock, double amount, const QDate& dateTravail)
{
    // Each statement through ExecRequeteMsg: a failure rolls the whole save back and shows its
    // text once the locks are released.
    const auto execute = [&](const QString& sql, const QString& component,
                             const db::Query::Params& params, const QString& failureText) {
        // Each call builds its query on the save's transaction, so the update and the insertion
        // that may follow succeed or fail together.
        db::Query q(save.transaction(), stock, sql, component);
        q.setParams(params);
        // A negative result is the failure signal. It is turned into an exception so that the
        // remaining statements are not run.
        if (rights::ExecRequeteMsg(q, QString()) < 0)
            throw forms::SaveFailedWith(failureText);
        return q.rowsAffected();
    };
    const db::Query::Params params { { QStringLiteral("P_MBAR"), amount },
        { QStringLiteral("P_DATE"), dateTravail } };
    // The update is tried first and its row count tells whether row 0 exists: 1 ends the work, 0
    // leads to the insertion. The caller thus need not know whether the row has been created
    // meanwhile.
    if (execute(QStringLiteral(
                    "UPDATE BUDGET SET BUD_MBAR = :P_MBAR, BUD_DATE = :P_DATE WHERE BUD_NUM = 0"),
            QStringLiteral("IBQryMAJBudget"), params,
            QStringLiteral("Problème de mise à jour dans la table BUDGET - enregistrement 0"))
        > 0)
        return;
    // P_NUM is added for the insertion only, since the update has the row number in its text.
    db::Query::Params creation = params;
    creation.push_back({ QStringLiteral("P_NUM"), 0 });
    execute(QStringLiteral("INSERT INTO BUDGET (BUD_NUM, BUD_MBAR, BUD_DATE) "
                           "VALUES (:P_NUM, :P_MBAR, :P_DATE)"),
        QStringLiteral("IBQryInsBudget"), creation,
        QStringLiteral("Problème de création dans la table BUDGET - enregistrement 0"));
}

} // namespace budget
