/*
 * Reads and writes contract rows (marche) and their planned purchases (paa) inside a transaction
 * or save that the caller owns; nothing here commits. To add a period, the caller locks the
 * family, checks it with familyOverlap(), then inserts or updates. A renewal inserts the new
 * contract first, then copies the purchases under its new id. Changes made by another workstation
 * surface as a ModifiedElsewhere error when a write finds no matching row.
 */
#include "purchasing/contracts/ContractWrites.h"

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "stockcore/base/RunningFigureLocks.h"

namespace stock
{
namespace
{

// Shared by the update and the delete, which both learn of a conflict from a row count of zero.
// The throw leaves the save unfinished, for the caller to abandon.
void modifiedElsewhere()
{
    throw db::Error(db::Error::ModifiedElsewhere, 0,
        QStringLiteral("MARCHE : le marché a été modifié par un autre poste"));
}

// Fields are fetched by name, so a query passed here must select MAR_ID, MAR_DEBUT and MAR_FIN, in
// whatever order.
std::vector<ContractPeriod> periods(db::Query& q)
{
    std::vector<ContractPeriod> list;
    for (q.open(); !q.eof(); q.next())
        list.push_back({ q.field(QStringLiteral("MAR_ID")).toInt64(),
            q.field(QStringLiteral("MAR_DEBUT")).toDate(),
            q.field(QStringLiteral("MAR_FIN")).toDate() });
    q.close();
    return list;
}

} // namespace

std::vector<ContractPeriod> familyPeriods(
    db::Transaction& transaction, db::Database& stock, const QString& code)
{
    db::Query q(transaction, stock,
        QStringLiteral("select mar_id, mar_debut, mar_fin from marche where mar_code = :marcod "
                       "order by mar_id"));
    q.setParam(QStringLiteral("marcod"), db::Value(code));
    return periods(q);
}

std::vector<ContractPeriod> lockedFamilyPeriods(
    db::Save& save, db::Database& stock, const QString& code)
{
    std::vector<qint64> ids;
    // This first read takes no lock and serves only to learn which ids to lock.
    for (const ContractPeriod& p : familyPeriods(save.transaction(), stock, code))
        ids.push_back(p.id);
    std::vector<ContractPeriod> locked;
    // The dates are taken from the locked rows and not from the first read, because another
    // workstation may have moved a period in between. An overlap check made on this result
    // therefore holds against those rows until the save ends.
    for (const LockedRow& row : RunningFigureLocks(save, stock).marches(ids))
        // A row whose code changed meanwhile has left the family.
        if (row.value(QStringLiteral("MAR_CODE")).toString() == code)
            locked.push_back({ row.value(QStringLiteral("MAR_ID")).toInt64(),
                row.value(QStringLiteral("MAR_DEBUT")).toDate(),
                row.value(QStringLiteral("MAR_FIN")).toDate() });
    return locked;
}

ContractRow readContract(db::Transaction& transaction, db::Database& stock, qint64 id)
{
    db::Query q(transaction, stock, QStringLiteral("select * from marche where mar_id = :id"));
    q.setParam(QStringLiteral("id"), db::Value(id));
    q.open();
    ContractRow row;
    // When the row is gone the defaults stay, and id 0 tells the caller so.
    if (!q.eof()) {
        row.id = id;
        row.code = q.field(QStringLiteral("MAR_CODE")).toString();
        row.libelle = q.field(QStringLiteral("MAR_LIBELLE")).toString();
        row.type = q.field(QStringLiteral("MAR_TYPE")).toString();
        row.debut = q.field(QStringLiteral("MAR_DEBUT")).toDate();
        row.fin = q.field(QStringLiteral("MAR_FIN")).toDate();
    }
    q.close();
    return row;
}

// Reads every code and compares in C++, because an SQL "=" ignores trailing blanks and follows the
// column's collation. Here "ab1" and "AB1" are two different codes.
bool contractCodeTaken(db::Transaction& transaction, db::Database& stock, const QString& code)
{
    // Compared exactly, as typed.
    db::Query q(transaction, stock, QStringLiteral("select mar_code from marche order by mar_id"));
    for (q.open(); !q.eof(); q.next())
        if (q.field(0).toString() == code)
            return true;
    return false;
}

qint64 insertContract(db::Save& save, db::Database& stock, const ContractRow& row)
{
    // row.id is not used: the database draws the number, and the caller must put the returned one
    // in its row before passing it to copyPlannedPurchases().
    db::Query q(save.transaction(), stock,
        QStringLiteral("insert into marche (mar_code, mar_libelle, mar_type, mar_debut, mar_fin, "
                       "mar_ed) values (:code, :libelle, :type, :debut, :fin, 'N') "
                       "returning mar_id"));
    q.setParams({ { QStringLiteral("code"), db::Value(row.code) },
        { QStringLiteral("libelle"), db::Value(row.libelle) },
        { QStringLiteral("type"), db::Value(row.type) },
        { QStringLiteral("debut"), db::Value(row.debut) },
        { QStringLiteral("fin"), db::Value(row.fin) } });
    // Opened like a select because RETURNING gives a row, which has to be read before the query
    // closes.
    q.open();
    const qint64 id = q.field(0).toInt64();
    q.close();
    return id;
}

void updateContract(
    db::Save& save, db::Database& stock, const ContractRow& read, const ContractRow& row)
{
    // The values the dialog first read are part of the condition, so the update finds its row only
    // if nobody has changed them. If the dialog read an end of 31 December and another workstation
    // has since saved 30 November, no row matches and a conflict is raised instead of overwriting
    // that date. The code is neither written nor compared: row.code has no effect.
    db::Query q(save.transaction(), stock,
        QStringLiteral("update marche set mar_libelle = :libelle, mar_type = :type, "
                       "mar_debut = :debut, mar_fin = :fin, mar_ed = 'N' "
                       "where mar_id = :id and mar_libelle = :oldlibelle and mar_type = :oldtype "
                       "and mar_debut = :olddebut and mar_fin = :oldfin"));
    q.setParams({ { QStringLiteral("libelle"), db::Value(row.libelle) },
        { QStringLiteral("type"), db::Value(row.type) },
        { QStringLiteral("debut"), db::Value(row.debut) },
        { QStringLiteral("fin"), db::Value(row.fin) }, { QStringLiteral("id"), db::Value(read.id) },
        { QStringLiteral("oldlibelle"), db::Value(read.libelle) },
        { QStringLiteral("oldtype"), db::Value(read.type) },
        { QStringLiteral("olddebut"), db::Value(read.debut) },
        { QStringLiteral("oldfin"), db::Value(read.fin) } });
    q.execute();
    if (q.rowsAffected() == 0)
        modifiedElsewhere();
}

std::vector<ContractPeriod> articleContracts(
    db::Transaction& transaction, db::Database& stock, qint64 marId, qint64 artId)
{
    // One period comes back for each planned line of the article, `marId` itself left out so that
    // a contract never conflicts with its own lines.
    db::Query q(transaction, stock,
        QStringLiteral("select m.mar_id, m.mar_debut, m.mar_fin from paa p "
                       "join marche m on (m.mar_id = p.mar_id) "
                       "where p.mar_id <> :mar and p.art_id = :art"));
    q.setParams({ { QStringLiteral("mar"), db::Value(marId) },
        { QStringLiteral("art"), db::Value(artId) } });
    return periods(q);
}

// Needs `to` to be inserted already, since its id goes into each new line. Refused articles do not
// stop the copy: the others are still inserted, and the caller decides what to do with the labels
// returned.
QStringList copyPlannedPurchases(
    db::Save& save, db::Database& stock, qint64 fromId, const ContractRow& to)
{
    struct Line {
        qint64 artId;
        QString libelle;
        db::Value fouId, paa, pu;
    };
    // The lines are read in full and the query closed before the first insert, because the loop
    // below writes to the table being read.
    std::vector<Line> lines;
    db::Query read(save.transaction(), stock,
        QStringLiteral("select p.art_id, a.art_libelle, p.fou_id, p.paa_paa, p.paa_pu from paa p "
                       "join article a on (a.art_id = p.art_id) where p.mar_id = :id "
                       "order by a.art_libelle"));
    read.setParam(QStringLiteral("id"), db::Value(fromId));
    for (read.open(); !read.eof(); read.next())
        lines.push_back({ read.field(0).toInt64(), read.field(1).toString(), read.field(2),
            read.field(3), read.field(4) });
    read.close();

    QStringList refused;
    db::Query insert(save.transaction(), stock,
        QStringLiteral("insert into paa (mar_id, art_id, fou_id, paa_paa, paa_pu, paa_cumulqte, "
                       "paa_cumulval) values (:mar, :art, :fou, :paa, :pu, 0, 0)"));
    for (const Line& line : lines) {
        // The source contract is among those tested, since only `to` is left out. If it ends on 31
        // December and `to` starts that same day, every line is refused; with a start on 1 January
        // it no longer stands in the way.
        if (plannedElsewhere(
                articleContracts(save.transaction(), stock, to.id, line.artId), to.debut, to.fin)) {
            refused << line.libelle;
            continue;
        }
        // The one insert query is run again with new values for each line. A missing planned
        // quantity becomes 0, while a missing supplier or price stays NULL.
        insert.setParams({ { QStringLiteral("mar"), db::Value(to.id) },
            { QStringLiteral("art"), db::Value(line.artId) }, { QStringLiteral("fou"), line.fouId },
            { QStringLiteral("paa"), line.paa.isNull() ? db::Value(0.0) : line.paa },
            { QStringLiteral("pu"), line.pu } });
        insert.execute();
    }
    return refused;
}

bool contractInUse(db::Transaction& transaction, db::Database& stock, qint64 id)
{
    // One matching line is enough, so the search stops at the first. A line planned at 0 but with
    // 5 bought counts as use; lines with both at 0 or NULL do not, and deleteContract() would
    // remove them with the contract.
    db::Query q(transaction, stock,
        QStringLiteral("select first 1 art_id from paa where mar_id = :mar and "
                       "(paa_paa <> 0 or paa_cumulqte <> 0)"));
    q.setParam(QStringLiteral("mar"), db::Value(id));
    q.open();
    const bool used = !q.eof();
    q.close();
    return used;
}

// Does not ask contractInUse() itself: a caller that must keep contracts in use has to check
// first, in the same save.
void deleteContract(db::Save& save, db::Database& stock, qint64 id)
{
    // The lines go first, so that none is ever left pointing to a deleted contract. Their count is
    // not checked, as a contract may have none.
    db::Query lines(
        save.transaction(), stock, QStringLiteral("delete from paa where mar_id = :mar"));
    lines.setParam(QStringLiteral("mar"), db::Value(id));
    lines.execute();
    db::Query contract(
        save.transaction(), stock, QStringLiteral("delete from marche where mar_id = :mar"));
    contract.setParam(QStringLiteral("mar"), db::Value(id));
    contract.execute();
    // The contract was already gone. The lines were deleted above in the same save, so the caller
    // must not commit it after this error.
    if (contract.rowsAffected() == 0)
        modifiedElsewhere();
}

} // namespace stock
