/*
 * Reads, writes and deletes rows of table paa, one per contract and article. Reads run in a
 * transaction given by the caller. The two writers work inside the caller's save: they lock the
 * rows concerned through lockedLine, test the locked values and only then send their SQL. A broken
 * rule is thrown as SaveRefused and a row changed since it was read as ModifiedElsewhere, so the
 * write is not reached.
 */
#include "purchasing/contracts/PlannedPurchaseWrites.h"

#include "platform/db/Error.h"
#include "platform/db/NullValues.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/RunningFigureLocks.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// The bought quantity of a line, locked; nothing when there is no such line.
std::optional<double> lockedLine(db::Save& save, db::Database& stock, qint64 marId, qint64 artId)
{
    // An empty result means no such row, while a row whose quantity is null gives 0.0. Callers
    // that only ask whether the row exists test the optional itself, so a row with 0.0 still
    // counts as present.
    const std::optional<LockedRow> line = RunningFigureLocks(save, stock).ligneMarche(marId, artId);
    if (!line)
        return std::nullopt;
    const db::Value cumul = line->value(QStringLiteral("PAA_CUMULQTE"));
    return cumul.isNull() ? 0.0 : cumul.toDouble();
}

} // namespace

std::vector<PlannedPurchase> readPlannedPurchases(
    db::Transaction& transaction, db::Database& stock, qint64 marId, bool bySupplier)
{
    // The outer joins keep a line whose article has no unit, or that has no supplier or
    // replacement supplier. Fields are read below by position, so the select list and the indexes
    // must change together.
    db::Query q(transaction, stock,
        QStringLiteral("select p.art_id, p.fou_id, p.paa_paa, p.paa_pu, p.paa_cumulqte, "
                       "p.paa_cumulval, p.paa_idfou2, p.paa_datefou2, a.art_libelle, a.art_code, "
                       "u.uni_libelle, f.fou_libelle, f2.fou_libelle from paa p "
                       "join article a on (a.art_id = p.art_id) "
                       "left outer join unite u on (u.uni_id = a.uni_id) "
                       "left outer join fournisseur f on (f.fou_id = p.fou_id) "
                       "left outer join fournisseur f2 on (f2.fou_id = p.paa_idfou2) "
                       "where p.mar_id = :id order by ")
            + (bySupplier ? QStringLiteral("f.fou_libelle collate PXW_INTL, ") : QString())
            + QStringLiteral("a.art_libelle collate PXW_INTL"));
    q.setParam(QStringLiteral("id"), db::Value(marId));
    std::vector<PlannedPurchase> lines;
    for (q.open(); !q.eof(); q.next()) {
        PlannedPurchase p;
        p.artId = q.field(0).toInt64();
        p.fouId = q.field(1).toInt64();
        p.prevu = q.field(2).toDouble();
        p.prix = q.field(3).toDouble();
        p.cumulQte = q.field(4).toDouble();
        p.cumulVal = q.field(5).toDouble();
        p.fou2 = q.field(6).toInt64();
        p.dateFou2 = q.field(7).toDate();
        p.artLibelle = q.field(8).toString();
        p.artCode = q.field(9).toString();
        p.unite = q.field(10).toString();
        p.fouLibelle = q.field(11).toString();
        p.fou2Libelle = q.field(12).toString();
        lines.push_back(p);
    }
    return lines;
}

void savePlannedPurchase(db::Save& save, db::Database& stock, const ContractRow& contract,
    const PlannedPurchase& read, const PlannedPurchase& edited)
{
    // Moving a line from article 12 to 7 locks 7 and then 12, and moving one from 7 to 12 does the
    // same, so two such saves cannot each hold the row the other waits for. When the article is
    // unchanged the target is not looked up, since it would be found as the line itself.
    const bool creation = read.artId == 0;
    // Both lines locked by increasing article (the save's lock order): the line edited and
    // the one of the article it moves to.
    if (!creation && edited.artId != read.artId && edited.artId < read.artId
        && lockedLine(save, stock, contract.id, edited.artId))
        throw forms::SaveRefused(TexteMessage(QStringLiteral("MAR_018")));
    if (!creation) {
        // A line that has gone and a line whose quantity moved since it was read both end as a
        // conflict. Past this test read.cumulQte equals the locked value, so read.used() below
        // speaks for the current row.
        const std::optional<double> cumul = lockedLine(save, stock, contract.id, read.artId);
        if (!cumul || *cumul != read.cumulQte)
            throw db::Error(db::Error::ModifiedElsewhere, 0,
                QStringLiteral("PAA : la prévision a été modifiée par un autre poste"));
        if (read.used() && (edited.artId != read.artId || edited.fouId != read.fouId))
            throw forms::SaveRefused(TexteMessage(QStringLiteral("MAR_011")));
    }
    if ((creation || edited.artId > read.artId)
        && lockedLine(save, stock, contract.id, edited.artId))
        throw forms::SaveRefused(TexteMessage(QStringLiteral("MAR_018")));
    if (plannedElsewhere(articleContracts(save.transaction(), stock, contract.id, edited.artId),
            contract.debut, contract.fin))
        throw forms::SaveRefused(TexteMessage(QStringLiteral("MAR_013")));
    // The update leaves both running totals alone, and finds the row by its old article because
    // art_id itself may change.
    db::Query q(save.transaction(), stock,
        creation ? QStringLiteral("insert into paa (mar_id, art_id, fou_id, paa_paa, paa_pu, "
                                  "paa_cumulqte, paa_cumulval, paa_idfou2, paa_datefou2) values "
                                  "(:mar, :art, :fou, :paa, :pu, 0, 0, :fou2, :dat2)")
                 : QStringLiteral("update paa set art_id = :art, fou_id = :fou, paa_paa = :paa, "
                                  "paa_pu = :pu, paa_idfou2 = :fou2, paa_datefou2 = :dat2 "
                                  "where mar_id = :mar and art_id = :oldart"));
    // Without a replacement supplier the entered date is dropped too, so it is not kept on its
    // own.
    db::Query::Params params { { QStringLiteral("mar"), db::Value(contract.id) },
        { QStringLiteral("art"), db::Value(edited.artId) },
        { QStringLiteral("fou"), db::Value(edited.fouId) },
        { QStringLiteral("paa"), db::Value(edited.prevu) },
        { QStringLiteral("pu"), db::Value(edited.prix) },
        { QStringLiteral("fou2"), db::keyOrNull(edited.fou2) },
        { QStringLiteral("dat2"), db::Value(edited.fou2 ? edited.dateFou2 : QDate()) } };
    if (!creation)
        params.emplace_back(QStringLiteral("oldart"), read.artId);
    q.setParams(params);
    q.execute();
}

void deletePlannedPurchase(db::Save& save, db::Database& stock, qint64 marId, qint64 artId)
{
    // A line already gone counts as deleted. The use test reads the locked quantity, not the one
    // the list showed, which may be older.
    const std::optional<double> cumul = lockedLine(save, stock, marId, artId);
    if (!cumul)
        return;
    if (*cumul != 0)
        throw forms::SaveRefused(TexteMessage(QStringLiteral("MAR_011")));
    db::Query q(save.transaction(), stock,
        QStringLiteral("delete from paa where mar_id = :mar and art_id = :art"));
    q.setParams({ { QStringLiteral("mar"), db::Value(marId) },
        { QStringLiteral("art"), db::Value(artId) } });
    q.execute();
}

} // namespace stock
