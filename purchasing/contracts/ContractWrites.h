#pragma once
// The reads and writes of the contracts and their planned purchases, in the save of the user
// action.
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

#include "purchasing/contracts/ContractChecks.h"

namespace db
{
class Database;
class Save;
class Transaction;
} // namespace db

namespace stock
{

// One contract row.
struct ContractRow {
    qint64 id = 0;
    QString code;
    QString libelle;
    QString type; // "GC" or "AM"
    QDate debut;
    QDate fin;
};

// The contracts of family `code` by MAR_ID.
std::vector<ContractPeriod> familyPeriods(
    db::Transaction& transaction, db::Database& stock, const QString& code);
// The same in `save`, their rows locked by increasing MAR_ID in the save's lock order (the
// save of a new period of the family waits for another workstation's).
std::vector<ContractPeriod> lockedFamilyPeriods(
    db::Save& save, db::Database& stock, const QString& code);
// The contract `id`, read again (id 0 when it is gone).
ContractRow readContract(db::Transaction& transaction, db::Database& stock, qint64 id);
// Whether a contract bears `code`.
bool contractCodeTaken(db::Transaction& transaction, db::Database& stock, const QString& code);

// A new contract (MAR_ED "N"); returns the MAR_ID its insert drew.
qint64 insertContract(db::Save& save, db::Database& stock, const ContractRow& row);
// The contract `read.id` as the dialog read it, changed into `row` (MAR_ED "N"); a row
// changed or deleted meanwhile by another workstation is a conflict.
void updateContract(
    db::Save& save, db::Database& stock, const ContractRow& read, const ContractRow& row);

// Copies the planned purchases of contract `fromId` into the renewed contract `to`: supplier,
// planned quantity and indicative price kept, nothing bought yet, no replacement supplier and
// no supplier reference. An article planned in another contract whose period shares a day
// with `to` is left out: the labels of those articles are returned, by article label.
QStringList copyPlannedPurchases(
    db::Save& save, db::Database& stock, qint64 fromId, const ContractRow& to);

// Whether contract `id` has a planned purchase with a planned or bought quantity.
bool contractInUse(db::Transaction& transaction, db::Database& stock, qint64 id);
// Deletes contract `id` and every planned purchase of it.
void deleteContract(db::Save& save, db::Database& stock, qint64 id);

// The periods of the contracts other than `marId` that plan article `artId`.
std::vector<ContractPeriod> articleContracts(
    db::Transaction& transaction, db::Database& stock, qint64 marId, qint64 artId);

} // namespace stock
