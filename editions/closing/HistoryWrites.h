#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/db/Value.h"

namespace db
{
class Query;
class Save;
class Transaction;
} // namespace db

// The archived movements (HISTORIQUE) of one activity that a selection names: a period, a
// kind of movement, the milk-subsidy ones only, one supplier, one article. The list, its
// sorts and the purge all take the rows of the same condition, every chosen value bound
// as a parameter.
namespace stock
{

enum class HistoryKind { All = 0, Entries = 1, Exits = 2 };

struct HistorySelection {
    int actId = 1;
    QDate start;
    QDate end;
    HistoryKind kind = HistoryKind::All;
    bool onilaitOnly = false;
    QString supplier; // HIS_FOU, empty: every supplier
    QString article; // HIS_ARTLIBELLE, empty: every article
};

// The fields of HISTORIQUE a column may be sorted on, in the grid's order.
const QStringList& historyColumns();

// "WHERE ..." of the selection, with the parameters bindHistory() gives.
QString historyWhere(const HistorySelection& s);
void bindHistory(db::Query& q, const HistorySelection& s);

// The rows of the selection ordered by `orderField` (one of historyColumns(); HIS_NUMMVT
// when empty), each holding the values of historyColumns() in that order.
std::vector<std::vector<db::Value>> readHistory(
    db::Transaction& t, const HistorySelection& s, const QString& orderField = {});

// Deletes exactly the rows of the selection; returns how many.
qint64 purgeHistory(db::Save& save, const HistorySelection& s);

// The archive years of an activity, earliest first.
QList<int> historyYears(db::Transaction& t, int actId);

} // namespace stock
