#pragma once
#include <QtGlobal>

#include <set>
#include <vector>

namespace db
{
class Save;
} // namespace db

namespace stock
{

// The one order in which a save locks the rows that hold running figures (SELECT ... WITH
// LOCK), whoever locks them: RunningFigureLocks (the dialogs' totals) and the movement engine
// ask every lock of a save through the same LockOrder, so that a save that uses both (the
// totals of an article dialog, then a movement) keeps one order, and two saves of two
// workstations cannot each hold a row the other waits for.
//
// The stages, in order, each by increasing key:
//   1. the establishment (ETABLISSEMENT, one row);
//   2. movement rows (MOUVEMENT), in the order the operation reaches them: the row it
//      names, the row that one corrects, that row's reversal;
//   3. activities by ACT_ID;
//   4. articles by ART_ID;
//   5. suppliers by FOU_ID;
//   6. contracts (MARCHE) by MAR_ID;
//   7. contract lines (PAA) by MAR_ID, ART_ID;
//   8. milk-subsidy rows (ONILAIT) by LAI_ID;
//   9. the parameters (PARAMETRE, one row);
//  10. order lines (LIGNECDE) by CDE_ID, ART_ID, LIG_DATE;
//  11. orders (COMMANDE) by CDE_ID;
//  12. daily sheets (FCJ) by FCJ_DATE (its Julian day);
//  13. real operating days (JOURSREELS) by ACT_ID, JRF_NUMPER, JRF_NUMMOIS.
// The order lines and orders come late so that the writes that follow an engine's operation
// in its save (a delivery's line and order) may still lock them; the daily sheet's rows
// last, after the establishment that a confirmation holds while it marks movements.
// RunningFigureLocks takes every stage but the movement rows and the parameters, the engine
// stages 1 to 11; the writes of the purchasing features and of the daily sheet lock through
// RunningFigureLocks. Only the movement rows are not taken by key: their keys are known only
// by reading one another, and every save that locks or marks a movement row (the engine, a
// sheet's confirmation) holds the establishment first, which keeps two of them apart.
//
// Asking a row that comes before the last row asked is a programming error
// (std::logic_error); asking the last row again is allowed. A locker that comes back to a row
// the save already holds (each operation of the engine reads the establishment and its
// articles again) rereads it with askOrReread, in any order: its lock is held and nobody is
// waited for. So a save runs a dialog's totals (establishment, article) before the engine,
// which finds both held; the other way round the totals would ask the establishment last.
class LockOrder
{
public:
    enum class Stage {
        Establishment,
        Movement,
        Activity,
        Article,
        Supplier,
        Contract,
        ContractLine,
        Milk,
        Parameters,
        OrderLine,
        Order,
        Sheet,
        RealDays,
    };
    using Key = std::vector<qint64>;

    // The lock order of `save`, made at its first use and ended with the save (committed,
    // rolled back or destroyed): one per save, whoever asks. Throws std::logic_error for a
    // save already committed.
    static LockOrder& of(db::Save& save);

    // Before the row `key` of `stage` is read WITH LOCK. A movement row found by another
    // column than its key is asked with an empty key.
    void ask(Stage stage, const Key& key = {});
    // A row the save holds already is read again without asking; any other row is asked.
    void askOrReread(Stage stage, const Key& key = {});
    bool holds(Stage stage, const Key& key = {}) const;

private:
    std::vector<qint64> last_; // the stage, then the key, of the last row asked
    std::set<std::vector<qint64>> held_;
};

} // namespace stock
