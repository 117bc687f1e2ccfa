/*
 * Reads an order with its lines, and saves, deletes or validates orders inside a db::Save that the
 * caller opens, so the writes of one user action share its transaction. Saving and deleting start
 * by locking the header row and checking it, because the order may have changed since it was
 * shown. Saving an existing order then compares its lines with those first read before it replaces
 * them. A refusal leaves by an exception, so the statements after it do not run. Validation takes
 * no such lock: its updates carry the expected state in their where clause.
 */
#include "purchasing/orders/OrderWrites.h"

#include <algorithm>
#include <set>

#include "platform/db/Error.h"
#include "platform/db/NullValues.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "purchasing/orders/TrbBonCommande.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/RunningFigureLocks.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// Does not return: the checks that call it rely on the throw to stop the save before the next
// write.
void modifiedElsewhere()
{
    throw db::Error(db::Error::ModifiedElsewhere, 0,
        QStringLiteral("COMMANDE : la commande a été modifiée par un autre poste"));
}

// The order's header, its row locked (cdeId 0 when it is gone).
struct Header {
    qint64 cdeId = 0;
    qint64 fouId = 0;
    QString etat;
    db::Value compte1, compte2;
};
// When the row is not found the Header keeps its defaults, cdeId 0 and an empty etat. saveOrder
// tests the first and deleteOrder the second to notice that the order is gone.
Header lockedHeader(db::Save& save, db::Database& stock, qint64 cdeId)
{
    Header h;
    if (const std::optional<LockedRow> row = RunningFigureLocks(save, stock).commande(cdeId))
        h = { cdeId, row->value(QStringLiteral("FOU_ID")).toInt64(),
            row->value(QStringLiteral("CDE_ETAT")).toString(),
            row->value(QStringLiteral("CDE_COMPTE1")), row->value(QStringLiteral("CDE_COMPTE2")) };
    return h;
}

// Compares the lines pair by pair in their order, so both lists must be sorted alike, as readOrder
// sorts them; lists of different lengths are unequal. Quantities and prices are compared exactly,
// without a tolerance, which works because both sides are read from the same columns by the same
// code.
bool sameLines(const std::vector<OrderLine>& a, const std::vector<OrderLine>& b)
{
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(), [](const OrderLine& x, const OrderLine& y) {
            return x.artId == y.artId && x.date == y.date && x.quantite == y.quantite
                && x.prix == y.prix && x.livree == y.livree && x.etat == y.etat
                && x.observation == y.observation && x.reffou == y.reffou;
        });
}

// Null is kept apart from zero: null and null are equal, null and 0 differ, and the numbers are
// compared only when both values are present.
bool sameValue(const db::Value& a, const db::Value& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.toInt64() == b.toInt64();
}

// Deletes the lines whatever their state; the callers have locked the header and found it pending
// before they come here.
void deleteLines(db::Save& save, db::Database& stock, qint64 cdeId)
{
    db::Query q(
        save.transaction(), stock, QStringLiteral("delete from lignecde where cde_id = :cde"));
    q.setParam(QStringLiteral("cde"), db::Value(cdeId));
    q.execute();
}

} // namespace

QString duplicateOrderLineText()
{
    return QStringLiteral(
        "LIGNE DE COMMANDE DEJA EXISTANTE POUR CET ARTICLE ET CETTE DATE DE LIVRAISON");
}

// Runs inside the caller's transaction, so saveOrder can use it to read the lines again within its
// own save. The outer join on the supplier keeps an order whose supplier is not found, with an
// empty label.
Order readOrder(db::Transaction& transaction, db::Database& stock, qint64 cdeId)
{
    Order order;
    db::Query head(transaction, stock,
        QStringLiteral("select c.*, f.fou_libelle from commande c left outer join fournisseur f "
                       "on (f.fou_id = c.fou_id) where c.cde_id = :cde"));
    head.setParam(QStringLiteral("cde"), db::Value(cdeId));
    head.open();
    if (head.eof())
        return order;
    // Set only once the header row is found: the early return above leaves 0, which tells the
    // caller that the order is gone.
    order.cdeId = cdeId;
    order.fouId = head.field(QStringLiteral("FOU_ID")).toInt64();
    order.fouLibelle = head.field(QStringLiteral("FOU_LIBELLE")).toString();
    order.etat = head.field(QStringLiteral("CDE_ETAT")).toString();
    order.date = head.field(QStringLiteral("CDE_DATE")).toDate();
    order.compte1 = head.field(QStringLiteral("CDE_COMPTE1"));
    order.compte2 = head.field(QStringLiteral("CDE_COMPTE2"));
    head.close();

    // The outer join on the unit keeps the line of an article without one. The sort matters beyond
    // display, since sameLines compares by position.
    db::Query lines(transaction, stock,
        QStringLiteral("select l.*, a.art_code, a.art_libelle, u.uni_libelle from lignecde l "
                       "join article a on (a.art_id = l.art_id) "
                       "left outer join unite u on (u.uni_id = a.uni_id) "
                       "where l.cde_id = :cde order by l.lig_date, a.art_libelle"));
    lines.setParam(QStringLiteral("cde"), db::Value(cdeId));
    for (lines.open(); !lines.eof(); lines.next()) {
        OrderLine l;
        l.artId = lines.field(QStringLiteral("ART_ID")).toInt64();
        l.artCode = lines.field(QStringLiteral("ART_CODE")).toString();
        l.artLibelle = lines.field(QStringLiteral("ART_LIBELLE")).toString();
        l.uniLibelle = lines.field(QStringLiteral("UNI_LIBELLE")).toString();
        l.quantite = lines.field(QStringLiteral("LIG_QTECDE")).toDouble();
        l.prix = lines.field(QStringLiteral("LIG_PU")).toDouble();
        l.livree = lines.field(QStringLiteral("LIG_QTELIVREE")).toDouble();
        l.date = lines.field(QStringLiteral("LIG_DATE")).toDate();
        l.date2 = lines.field(QStringLiteral("LIG_DATE2")).toDate();
        l.etat = lines.field(QStringLiteral("LIG_ETAT")).toString();
        l.observation = lines.field(QStringLiteral("LIG_OBSERVATION")).toString();
        l.reffou = lines.field(QStringLiteral("LIG_REFFOU")).toString();
        order.lines.push_back(l);
    }
    return order;
}

// `read` chooses between insert and update and is the state the database must still hold; the
// values written come from `edited`, except that a new order starts in state 'A'. The order date
// is written on insert only, so a date changed in `edited` has no effect on an existing order.
qint64 saveOrder(db::Save& save, db::Database& stock, const Order& read, const Order& edited)
{
    qint64 cdeId = read.cdeId;
    if (cdeId == 0) {
        db::Query insert(save.transaction(), stock,
            QStringLiteral("insert into commande (cde_id, fou_id, cde_etat, cde_date, cde_compte1, "
                           "cde_compte2) values (gen_id(gen_commande_id, 1), :fou, 'A', :dat, "
                           ":c1, :c2) returning cde_id"));
        insert.setParams({ { QStringLiteral("fou"), db::Value(edited.fouId) },
            { QStringLiteral("dat"), db::Value(edited.date) },
            { QStringLiteral("c1"), edited.compte1 }, { QStringLiteral("c2"), edited.compte2 } });
        // Opened rather than executed because the returning clause gives back a row, which holds
        // the number just drawn; the lines below need it.
        insert.open();
        cdeId = insert.field(0).toInt64();
        insert.close();
    } else {
        // The lock comes before the comparison, otherwise another workstation could change the
        // header between the check and the update.
        const Header h = lockedHeader(save, stock, cdeId);
        // The cdeId test catches a deleted order and the state test one validated meanwhile. An
        // account read as null that now holds 5 is a conflict too.
        if (h.cdeId == 0 || h.etat != QLatin1String("A") || h.fouId != read.fouId
            || !sameValue(h.compte1, read.compte1) || !sameValue(h.compte2, read.compte2))
            modifiedElsewhere();
        db::Query update(save.transaction(), stock,
            QStringLiteral("update commande set fou_id = :fou, cde_compte1 = :c1, cde_compte2 = "
                           ":c2 where cde_id = :cde"));
        update.setParams({ { QStringLiteral("fou"), db::Value(edited.fouId) },
            { QStringLiteral("c1"), edited.compte1 }, { QStringLiteral("c2"), edited.compte2 },
            { QStringLiteral("cde"), db::Value(cdeId) } });
        update.execute();
        // The lines as the dialog read them: another workstation's change meanwhile is a
        // conflict, not lost.
        if (!sameLines(readOrder(save.transaction(), stock, cdeId).lines, read.lines))
            modifiedElsewhere();
        // The old lines go only after the comparison above, which needs them, and before the
        // inserts, which would otherwise collide with the unchanged lines.
        deleteLines(save, stock, cdeId);
    }
    db::Query line(save.transaction(), stock,
        QStringLiteral("insert into lignecde (cde_id, art_id, lig_qtecde, lig_date, lig_pu, "
                       "lig_qtelivree, lig_date2, lig_etat, lig_observation, lig_reffou) values "
                       "(:cde, :art, :qte, :dat, :pu, :livree, :dat2, :etat, :obs, :ref)"));
    // The inserts run inside refuseDuplicate so that a repeated article and delivery date reaches
    // the user as the given text.
    forms::refuseDuplicate(duplicateOrderLineText(), [&] {
        for (const OrderLine& l : edited.lines) {
            // A line without a valid next delivery date repeats its delivery date there: a line
            // due 10 March with no date2 stores 10 March in both columns.
            line.setParams({ { QStringLiteral("cde"), db::Value(cdeId) },
                { QStringLiteral("art"), db::Value(l.artId) },
                { QStringLiteral("qte"), db::Value(l.quantite) },
                { QStringLiteral("dat"), db::Value(l.date) },
                { QStringLiteral("pu"), db::Value(l.prix) },
                { QStringLiteral("livree"), db::Value(l.livree) },
                { QStringLiteral("dat2"), db::dateOrNull(l.date2.isValid() ? l.date2 : l.date) },
                { QStringLiteral("etat"), db::Value(l.etat) },
                { QStringLiteral("obs"), db::Value(l.observation) },
                { QStringLiteral("ref"), db::Value(l.reffou) } });
            line.execute();
        }
    });
    return cdeId;
}

void deleteOrder(db::Save& save, db::Database& stock, qint64 cdeId)
{
    const QString etat = lockedHeader(save, stock, cdeId).etat;
    // Tested before the state: an empty etat also differs from 'A', so in the other order a
    // vanished order would be reported as one no longer pending.
    if (etat.isEmpty())
        modifiedElsewhere();
    if (etat != QLatin1String("A"))
        throw forms::SaveRefused(TexteMessage(QStringLiteral("CDE_003")));
    // The lines go before the header, so no line is left pointing to an order that has been
    // deleted.
    deleteLines(save, stock, cdeId);
    db::Query q(
        save.transaction(), stock, QStringLiteral("delete from commande where cde_id = :cde"));
    q.setParam(QStringLiteral("cde"), db::Value(cdeId));
    q.execute();
}

// The state test in both updates makes a row already validated a plain no-match, not an error, so
// running this twice on the same lines changes nothing more.
void validatePrintedOrders(
    db::Save& save, db::Database& stock, const std::vector<PrintedLine>& lines)
{
    db::Query line(save.transaction(), stock,
        QStringLiteral("update lignecde set lig_etat = 'V' where cde_id = :cde and art_id = :art "
                       "and lig_date = :dat and lig_etat = 'A'"));
    // Collects each order once: printed lines of orders 12, 12 and 15 give three line updates but
    // only two order updates.
    std::set<qint64> orders;
    for (const PrintedLine& l : lines) {
        line.setParams({ { QStringLiteral("cde"), db::Value(l.cdeId) },
            { QStringLiteral("art"), db::Value(l.artId) },
            { QStringLiteral("dat"), db::Value(l.ligDate) } });
        line.execute();
        orders.insert(l.cdeId);
    }
    db::Query order(save.transaction(), stock,
        QStringLiteral(
            "update commande set cde_etat = 'V' where cde_id = :cde and cde_etat = 'A'"));
    for (qint64 cdeId : orders) {
        order.setParam(QStringLiteral("cde"), db::Value(cdeId));
        order.execute();
    }
}

} // namespace stock
