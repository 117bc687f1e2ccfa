#pragma once
#include "platform/db/LockOrder.h"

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
// The mechanism (asking out of order, rereading a row held) is db::LockOrder's; the movement
// rows are its unkeyed stage. A locker that comes back to a row the save holds already (each
// operation of the engine reads the establishment and its articles again) rereads it with
// askOrReread. So a save runs a dialog's totals (establishment, article) before the engine,
// which finds both held; the other way round the totals would ask the establishment last.
enum class LockStage {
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

class LockOrder final : public db::StagedLockOrder<LockStage>
{
public:
    // The lock order of `save`, made at its first use and ended with the save. Throws
    // std::logic_error for a save already committed.
    static LockOrder& of(db::Save& save) { return db::LockOrder::of<LockOrder>(save); }

    LockOrder()
        : StagedLockOrder({ Stage::Movement })
    {
    }
};

} // namespace stock
