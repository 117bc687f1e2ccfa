#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "platform/db/Save.h"
#include "platform/db/Value.h"
#include "stockcore/base/LockOrder.h"

namespace stock
{

// One row read with a lock: its columns by name.
class LockedRow
{
public:
    LockedRow(QStringList names, std::vector<db::Value> values);
    db::Value value(const QString& name) const; // throws db::Error for an unknown column
    const QStringList& names() const { return names_; }

private:
    QStringList names_;
    std::vector<db::Value> values_;
};

// The rows that hold running figures (stock quantity, weighted average price, totals,
// counters), read with "SELECT ... WITH LOCK" in the save that is going to change them,
// before they are changed. Another workstation's save that wants the same row waits for
// this one to end (up to the lock timeout) and then fails with a conflict
// (db::Error::isLockConflict()): it never overwrites this save's figures with stale ones.
//
// Every save locks its rows in one order, the save's LockOrder (LockOrder.h), which the
// movement engine of the same save shares: the establishment, activities by ACT_ID, articles
// by ART_ID, suppliers by FOU_ID, contracts (MARCHE) by MAR_ID, contract lines (PAA) by
// MAR_ID, ART_ID, milk-subsidy rows (ONILAIT) by LAI_ID, order lines (LIGNECDE) by CDE_ID,
// ART_ID, LIG_DATE, orders (COMMANDE) by CDE_ID, the daily sheet (FCJ) of a date, the real
// operating days (JOURSREELS) of a month.
// A lock asked out of that order is a programming error (std::logic_error); reading the row
// last locked again is allowed. A row that does not exist gives nothing.
class RunningFigureLocks
{
public:
    // Locks in the save's transaction, on `stock` (the save's first database by default).
    explicit RunningFigureLocks(db::Save& save);
    RunningFigureLocks(db::Save& save, db::Database& stock);

    std::optional<LockedRow> etablissement();
    std::optional<LockedRow> activite(qint64 actId);
    std::optional<LockedRow> article(qint64 artId);
    // The articles of `artIds` (any order, repeats allowed), locked by increasing ART_ID;
    // the rows come back in that order, missing articles left out.
    std::vector<LockedRow> articles(std::vector<qint64> artIds);
    std::optional<LockedRow> fournisseur(qint64 fouId);
    std::optional<LockedRow> marche(qint64 marId);
    // The contracts `marIds` (any order), locked by increasing MAR_ID; missing ones left out.
    std::vector<LockedRow> marches(std::vector<qint64> marIds);
    std::optional<LockedRow> ligneMarche(qint64 marId, qint64 artId);
    std::optional<LockedRow> onilait(qint64 laiId);
    std::optional<LockedRow> ligneCommande(qint64 cdeId, qint64 artId, const QDateTime& ligDate);
    // The order (COMMANDE), after its lines.
    std::optional<LockedRow> commande(qint64 cdeId);
    // The daily sheet (FCJ) of `day`, after the orders.
    std::optional<LockedRow> feuilleJour(const QDate& day);
    // The real operating days (JOURSREELS) of a month of a period, after the daily sheet.
    std::optional<LockedRow> joursReels(qint64 actId, int period, int month);

private:
    std::optional<LockedRow> lock(LockOrder::Stage stage, const LockOrder::Key& key,
        const QString& sql, const std::vector<std::pair<QString, db::Value>>& params);

    db::Save& save_;
    db::Database& stock_;
    LockOrder& order_;
};

} // namespace stock
