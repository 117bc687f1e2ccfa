#pragma once
// The purchases planned under a contract: read, saved and deleted in the save of the user
// action, with the rules that keep one line per article and contract and one contract per
// article on any day.
#include <QDate>
#include <QString>

#include <vector>

#include "purchasing/contracts/ContractWrites.h"

namespace stock
{

struct PlannedPurchase {
    qint64 artId = 0; // 0: a new line
    qint64 fouId = 0;
    double prevu = 0; // PAA_PAA
    double prix = 0; // PAA_PU
    double cumulQte = 0;
    double cumulVal = 0;
    qint64 fou2 = 0; // replacement supplier, 0: none
    QDate dateFou2;
    QString artLibelle, artCode, unite, fouLibelle, fou2Libelle;

    bool used() const { return cumulQte != 0; }
};

// The lines of contract `marId`, by article label, or by supplier name then article label.
std::vector<PlannedPurchase> readPlannedPurchases(
    db::Transaction& transaction, db::Database& stock, qint64 marId, bool bySupplier);

// Saves `edited` as a line of `contract` (a new line when `read.artId` is 0, else over the
// line of article `read.artId`). Refuses the save (forms::SaveRefused) with MAR_018 for an article
// already planned in the contract, MAR_013 for an article planned in another contract of an
// overlapping period, MAR_011 for a used line whose article or supplier changed or that is
// gone; a line changed by another workstation meanwhile is a conflict.
void savePlannedPurchase(db::Save& save, db::Database& stock, const ContractRow& contract,
    const PlannedPurchase& read, const PlannedPurchase& edited);

// Deletes the line of article `artId` of contract `marId`; a used line refuses the save with
// MAR_011.
void deletePlannedPurchase(db::Save& save, db::Database& stock, qint64 marId, qint64 artId);

} // namespace stock
