#pragma once
#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace db
{
class Database;
class Save;
} // namespace db

namespace budget
{

class TDmBudget;

// An account of the accounts grid: its number, the amount typed in the dialog and, in the
// realised revenue dialog, the forecast amount it was loaded with. `loaded`: the row came
// from the database (its number is locked); a row without number is not stored.
struct AccountRow {
    QString libelle;
    double montant = 0;
    double montantBudget = 0;
    bool loaded = false;
};

// What both revenue saves store of the entry page.
struct RevenueEntry {
    std::array<double, 8> brut {}; // IIE, DP, PE, CO, RF, VF, ON, AR
    std::array<double, 8> net {};
    double rct = 0, fcsh = 0, cucf = 0, cucf2 = 0;
    std::array<double, 4> depenses {}; // PAIR, TROUSSEAUX, REPAS, VERSFORFD
    std::vector<AccountRow> comptes;
};

// Stores the forecast BUDGET row 0 (inserted, or updated when `existing`) with its accounts
// (rows added in the dialog inserted, loaded rows given their CPT_BUDGET) and the food
// activity's credit per day and consumed credit, in the save. A failing statement throws its
// failure text (forms::SaveFailedWith).
void storeForecast(db::Save& save, TDmBudget& dm, const RevenueEntry& entry, bool existing,
    const QDate& dateTravail, double creditJour, double creditConso);

// Stores the realised revenue RECETTE rows 0 and 9 (row 9 with the nets in the gross
// columns), inserted or, when `existing`, updated; the accounts (added rows inserted with
// their realised amount, loaded rows given both amounts); the food activity's realised net
// revenue and its difference to the forecast.
void storeRealised(db::Save& save, TDmBudget& dm, const RevenueEntry& entry, bool existing,
    double recetteNette, double difference);

// Stores the one-amount forecast of a domain other than food in BUDGET row 0 (its amount
// BUD_MBAR and the working date): updated, or inserted when no workstation has created the row
// yet. A failing statement throws its failure text (forms::SaveFailedWith).
void storeOtherDomainForecast(
    db::Save& save, db::Database& stock, double amount, const QDate& dateTravail);

} // namespace budget
