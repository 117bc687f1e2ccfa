/*
 * Reads rows with a record lock inside a save's transaction. The single-row methods hand their
 * stage, key and statement to one private routine, which has the save's LockOrder check the turn
 * before the database is asked. The row is copied into a LockedRow, which stays readable after the
 * query closes, while the lock lasts as long as the transaction. The methods for several rows sort
 * the ids and go through the single-row methods, so they obey the same order.
 */
#include "stockcore/base/RunningFigureLocks.h"

#include <algorithm>

#include "platform/db/Error.h"
#include "platform/db/Query.h"

namespace stock
{
namespace
{

// The rows of `ids` (any order, repeats allowed) locked one by one by increasing key; the rows
// come back in that order, missing ones left out.
template <typename Lock> std::vector<LockedRow> byIncreasingKey(std::vector<qint64> ids, Lock lock)
{
    // The sort gives the increasing order that the locks need, and it brings repeats together,
    // since unique drops only neighbours: 7, 3, 7 becomes 3, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<LockedRow> rows;
    for (qint64 id : ids)
        if (std::optional<LockedRow> r = lock(id))
            rows.push_back(std::move(*r));
    return rows;
}

} // namespace

LockedRow::LockedRow(QStringList names, std::vector<db::Value> values)
    : names_(std::move(names))
    , values_(std::move(values))
{
}

db::Value LockedRow::value(const QString& name) const
{
    // The name asked is put in upper case and the stored names are not, so a column is found only
    // if its stored name is in upper case.
    const qsizetype i = names_.indexOf(name.toUpper());
    if (i < 0)
        db::fail(db::Error::UnknownField, QStringLiteral("champ inconnu %1").arg(name));
    return values_[size_t(i)];
}

RunningFigureLocks::RunningFigureLocks(db::Save& save)
    : RunningFigureLocks(save, save.transaction().database())
{
}

// The LockOrder is held by reference, so two objects built on the same save share one order. The
// save and the database must outlive this object.
RunningFigureLocks::RunningFigureLocks(db::Save& save, db::Database& stock)
    : save_(save)
    , stock_(stock)
    , order_(LockOrder::of(save))
{
}

std::optional<LockedRow> RunningFigureLocks::lock(LockOrder::Stage stage, const LockOrder::Key& key,
    const QString& sql, const std::vector<std::pair<QString, db::Value>>& params)
{
    // The turn is checked before the query is built, so a request out of order throws without
    // having locked a row.
    order_.ask(stage, key);
    db::Query q(save_.transaction(), stock_, sql, QStringLiteral("RunningFigureLocks"));
    for (const auto& [name, value] : params)
        q.setParam(name, value);
    q.open();
    // An absent row leaves nothing locked, so the empty answer is no hold on that key.
    if (q.eof())
        return std::nullopt;
    // Names and values are copied in the same column order, which lets LockedRow::value() use one
    // index for both, and this is done before the query is closed.
    QStringList names;
    for (const db::Column& c : q.columns())
        names << c.name;
    LockedRow row(names, q.row());
    q.close();
    return row;
}

std::optional<LockedRow> RunningFigureLocks::etablissement()
{
    // There is no WHERE and only the first row is taken, so the key stays empty: the table is
    // expected to hold one establishment.
    return lock(LockOrder::Stage::Establishment, {},
        QStringLiteral("SELECT * FROM ETABLISSEMENT WITH LOCK"), {});
}

std::optional<LockedRow> RunningFigureLocks::activite(qint64 actId)
{
    return lock(LockOrder::Stage::Activity, { actId },
        QStringLiteral("SELECT * FROM ACTIVITE WHERE ACT_ID = :ACT_ID WITH LOCK"),
        { { QStringLiteral("ACT_ID"), actId } });
}

std::optional<LockedRow> RunningFigureLocks::article(qint64 artId)
{
    return lock(LockOrder::Stage::Article, { artId },
        QStringLiteral("SELECT * FROM ARTICLE WHERE ART_ID = :ART_ID WITH LOCK"),
        { { QStringLiteral("ART_ID"), artId } });
}

std::vector<LockedRow> RunningFigureLocks::articles(std::vector<qint64> artIds)
{
    return byIncreasingKey(std::move(artIds), [this](qint64 id) { return article(id); });
}

std::optional<LockedRow> RunningFigureLocks::fournisseur(qint64 fouId)
{
    return lock(LockOrder::Stage::Supplier, { fouId },
        QStringLiteral("SELECT * FROM FOURNISSEUR WHERE FOU_ID = :FOU_ID WITH LOCK"),
        { { QStringLiteral("FOU_ID"), fouId } });
}

std::optional<LockedRow> RunningFigureLocks::marche(qint64 marId)
{
    return lock(LockOrder::Stage::Contract, { marId },
        QStringLiteral("SELECT * FROM MARCHE WHERE MAR_ID = :MAR_ID WITH LOCK"),
        { { QStringLiteral("MAR_ID"), marId } });
}

std::vector<LockedRow> RunningFigureLocks::marches(std::vector<qint64> marIds)
{
    return byIncreasingKey(std::move(marIds), [this](qint64 id) { return marche(id); });
}

std::optional<LockedRow> RunningFigureLocks::ligneMarche(qint64 marId, qint64 artId)
{
    return lock(LockOrder::Stage::ContractLine, { marId, artId },
        QStringLiteral("SELECT * FROM PAA WHERE MAR_ID = :MAR_ID AND ART_ID = :ART_ID WITH LOCK"),
        { { QStringLiteral("MAR_ID"), marId }, { QStringLiteral("ART_ID"), artId } });
}

std::optional<LockedRow> RunningFigureLocks::onilait(qint64 laiId)
{
    return lock(LockOrder::Stage::Milk, { laiId },
        QStringLiteral("SELECT * FROM ONILAIT WHERE LAI_ID = :LAI_ID WITH LOCK"),
        { { QStringLiteral("LAI_ID"), laiId } });
}

std::optional<LockedRow> RunningFigureLocks::ligneCommande(
    qint64 cdeId, qint64 artId, const QDateTime& ligDate)
{
    // The date joins the key as a count of milliseconds, a number like the other two parts, so
    // lines of the same order and article are ranked by LIG_DATE.
    return lock(LockOrder::Stage::OrderLine, { cdeId, artId, ligDate.toMSecsSinceEpoch() },
        QStringLiteral("SELECT * FROM LIGNECDE WHERE CDE_ID = :CDE_ID AND ART_ID = :ART_ID "
                       "AND LIG_DATE = :LIG_DATE WITH LOCK"),
        { { QStringLiteral("CDE_ID"), cdeId }, { QStringLiteral("ART_ID"), artId },
            { QStringLiteral("LIG_DATE"), ligDate } });
}

std::optional<LockedRow> RunningFigureLocks::commande(qint64 cdeId)
{
    return lock(LockOrder::Stage::Order, { cdeId },
        QStringLiteral("SELECT * FROM COMMANDE WHERE CDE_ID = :CDE_ID WITH LOCK"),
        { { QStringLiteral("CDE_ID"), cdeId } });
}

std::optional<LockedRow> RunningFigureLocks::feuilleJour(const QDate& day)
{
    // The Julian day grows by one each day, so the sheet of an earlier date has the smaller key.
    return lock(LockOrder::Stage::Sheet, { day.toJulianDay() },
        QStringLiteral("SELECT * FROM FCJ WHERE FCJ_DATE = :FCJ_DATE WITH LOCK"),
        { { QStringLiteral("FCJ_DATE"), day } });
}

std::optional<LockedRow> RunningFigureLocks::joursReels(qint64 actId, int period, int month)
{
    // The period stands before the month in the key: for one activity, month 12 of period 1 comes
    // before month 3 of period 2.
    return lock(LockOrder::Stage::RealDays, { actId, period, month },
        QStringLiteral("SELECT * FROM JOURSREELS WHERE ACT_ID = :ACT_ID AND JRF_NUMPER = :PER "
                       "AND JRF_NUMMOIS = :MOI WITH LOCK"),
        { { QStringLiteral("ACT_ID"), actId }, { QStringLiteral("PER"), period },
            { QStringLiteral("MOI"), month } });
}

} // namespace stock
