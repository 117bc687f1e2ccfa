/*
 * Seeds the purchasing side of the demo in one pass: supplier, contract with its planned purchase,
 * then a pending order. Each step needs the keys obtained before it, and the article must already
 * exist. The contract code marks the seed as done, so a later run stops before writing anything.
 */
#include "stock/demo/DemoPurchasing.h"

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "purchasing/contracts/ContractWrites.h"
#include "purchasing/orders/OrderWrites.h"
#include "stockcore/base/TdmMain.h"

namespace stock::demo
{
void seedDemoPurchasing(TdmMain& dm, const QString& articleCode, const QDate& today)
{
    db::Database& stock = dm.STOCKDatabase;
    {
        const bool seeded = !db::firstValue(stock,
            QStringLiteral("SELECT MAR_ID FROM MARCHE WHERE MAR_CODE = :C"),
            { { QStringLiteral("C"), db::Value(kDemoContract) } })
                                 .isNull();
        // A step of 0 reads the generator without advancing it, and RDB$DATABASE supplies exactly
        // one row.
        const qint64 numbers = db::firstValue(
            stock, QStringLiteral("SELECT GEN_ID(GEN_COMMANDE_ID, 0) FROM RDB$DATABASE"))
                                   .toInt64();
        if (seeded)
            return;
        // For 2024 the floor is 202400000. A higher value is kept, as lowering it could hand out
        // numbers already used. Generators ignore transactions, so a rollback of the save below
        // does not undo this.
        if (numbers < qint64(today.year()) * 100000)
            dm.ibqryGenCdeid.set(qint64(today.year()) * 100000);
    }

    db::Save save(stock);
    const qint64 artId = db::firstValue(save.transaction(),
        QStringLiteral("SELECT ART_ID FROM ARTICLE WHERE ART_CODE = :C"),
        { { QStringLiteral("C"), db::Value(articleCode) } })
                             .toInt64();
    // 0 stands for no such supplier. The stock seed normally creates it under the same name, and
    // the insert covers the case where it is missing.
    qint64 fouId = db::firstValue(save.transaction(),
        QStringLiteral("SELECT FOU_ID FROM FOURNISSEUR WHERE FOU_LIBELLE = :L"),
        { { QStringLiteral("L"), db::Value(kDemoSupplier) } })
                       .toInt64();
    if (fouId == 0)
        fouId = db::firstValue(save.transaction(),
            QStringLiteral("INSERT INTO FOURNISSEUR (FOU_LIBELLE, FOU_CAHT, FOU_CATTC) "
                           "VALUES (:L, 0, 0) RETURNING FOU_ID"),
            { { QStringLiteral("L"), db::Value(kDemoSupplier) } })
                    .toInt64();
    // Runs for a found supplier as well as a new one, overwriting its address fields.
    db::Query address(save.transaction(), stock,
        QStringLiteral("UPDATE FOURNISSEUR SET FOU_ADRESSE = '12 QUAI DES HALLES', "
                       "FOU_CODEPOSTAL = 74000, FOU_VILLE = 'ANNECY', "
                       "FOU_TELEPHONE = '04 50 00 00 00', FOU_NOCLIENT = 'CL-042' "
                       "WHERE FOU_ID = :F"));
    address.setParams({ { QStringLiteral("F"), db::Value(fouId) } });
    address.execute();
    db::Query usual(save.transaction(), stock,
        QStringLiteral("UPDATE ARTICLE SET FOU_ID = :F WHERE ART_ID = :A"));
    usual.setParams(
        { { QStringLiteral("F"), db::Value(fouId) }, { QStringLiteral("A"), db::Value(artId) } });
    usual.execute();

    ContractRow contract;
    contract.code = kDemoContract;
    contract.libelle = QStringLiteral("FRUITS ET LEGUMES");
    contract.type = QStringLiteral("GC");
    contract.debut = QDate(today.year(), 1, 1);
    contract.fin = QDate(today.year(), 12, 31);
    // The contract goes in first because the planned purchase refers to its key.
    contract.id = insertContract(save, stock, contract);
    db::Query planned(save.transaction(), stock,
        QStringLiteral("INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA, PAA_PU, PAA_CUMULQTE, "
                       "PAA_CUMULVAL) VALUES (:M, :A, :F, 500, 2.1, 0, 0)"));
    planned.setParams({ { QStringLiteral("M"), db::Value(contract.id) },
        { QStringLiteral("A"), db::Value(artId) }, { QStringLiteral("F"), db::Value(fouId) } });
    planned.execute();

    Order order;
    order.fouId = fouId;
    order.date = today;
    // Week 1 orders 20 for today + 7 days, week 2 orders 40 for today + 14, both at the planned
    // price of 2.1.
    for (int week : { 1, 2 }) {
        OrderLine line;
        line.artId = artId;
        line.quantite = 20.0 * week;
        line.prix = 2.1;
        line.date = today.addDays(7 * week);
        line.observation = QStringLiteral("LIVRAISON AVANT 8H");
        order.lines.push_back(line);
    }
    saveOrder(save, stock, Order(), order);
    // One commit for everything: were the contract committed alone, the next run would find it and
    // never add the rest.
    save.commit();
}

} // namespace stock::demo
