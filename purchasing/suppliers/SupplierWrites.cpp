/*
 * Looks for what still refers to a supplier and deletes the supplier, both on the transaction of
 * the caller's save, so that check and deletion belong together. The caller asks for the
 * references first and deletes only when no code comes back. Either step throws ModifiedElsewhere
 * when the supplier's row is already gone.
 */
#include "purchasing/suppliers/SupplierWrites.h"

#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "stockcore/base/RunningFigureLocks.h"

namespace stock
{
namespace
{

// Tells whether the query returns at least one row. The SQL must contain the :fou parameter; the
// column selected does not matter.
bool found(db::Save& save, db::Database& stock, const QString& sql, qint64 fouId)
{
    db::Query q(save.transaction(), stock, sql);
    q.setParam(QStringLiteral("fou"), db::Value(fouId));
    q.open();
    const bool any = !q.eof();
    q.close();
    return any;
}

} // namespace

QStringList supplierReferences(db::Save& save, db::Database& stock, qint64 fouId)
{
    QStringList codes;
    const std::optional<LockedRow> supplier = RunningFigureLocks(save, stock).fournisseur(fouId);
    const db::Value turnover = supplier ? supplier->value(QStringLiteral("FOU_CAHT")) : db::Value();
    // A null turnover counts as 0 and so does not prevent the deletion.
    const double caht = turnover.isNull() ? 0.0 : turnover.toDouble();
    if (!supplier)
        throw db::Error(db::Error::ModifiedElsewhere, 0,
            QStringLiteral("FOURNISSEUR : le fournisseur a été supprimé par un autre poste"));

    if (found(save, stock,
            QStringLiteral("select first 1 mvt_id from mouvement where fou_id = :fou"), fouId))
        codes << QStringLiteral("FOU_004");
    if (caht != 0.0)
        codes << QStringLiteral("FOU_002");
    if (found(save, stock,
            QStringLiteral(
                "select first 1 mar_id from paa where fou_id = :fou or paa_idfou2 = :fou"),
            fouId))
        codes << QStringLiteral("FOU_003");
    if (found(save, stock,
            QStringLiteral("select first 1 cde_id from commande where fou_id = :fou"), fouId))
        codes << QStringLiteral("FOU_007");
    return codes;
}

void deleteSupplier(db::Save& save, db::Database& stock, qint64 fouId)
{
    // The articles are detached before the delete, so that none names a supplier already removed.
    db::Query articles(save.transaction(), stock,
        QStringLiteral("update article set fou_id = null where fou_id = :fou"));
    articles.setParam(QStringLiteral("fou"), db::Value(fouId));
    articles.execute();
    db::Query supplier(
        save.transaction(), stock, QStringLiteral("delete from fournisseur where fou_id = :fou"));
    supplier.setParam(QStringLiteral("fou"), db::Value(fouId));
    supplier.execute();
    // Only this count is checked: a supplier without articles is normal, a supplier without a row
    // is not.
    if (supplier.rowsAffected() == 0)
        throw db::Error(db::Error::ModifiedElsewhere, 0,
            QStringLiteral("FOURNISSEUR : le fournisseur a été supprimé par un autre poste"));
}

} // namespace stock
