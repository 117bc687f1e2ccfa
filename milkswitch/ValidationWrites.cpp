// The validation's writes: the articles and movements on their new categories, the old
// categories removed and the categories' totals computed again, in the validation's save.
#include "milkswitch/Failure.h"
#include "milkswitch/Statements.h"
#include "milkswitch/TdmValidation.h"
#include "platform/db/Error.h"
#include "platform/db/Save.h"

namespace milkswitch
{

namespace
{

// Runs f and turns its exceptions into a Failure that starts with the given prefix, so the message
// tells which step broke. Calls can be nested: an error in RazCumuls is wrapped there and again in
// CalculeCumuls, while a limbo error passes through both levels with its own type, which the
// recovery needs.
template <typename F> void prefixed(const QString& prefix, F&& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        // A row held in limbo goes to the save's recovery as it is.
        if (e.isRecordInLimbo())
            throw;
        throw Failure(prefix, e);
    } catch (const std::exception& e) {
        throw Failure(prefix, e);
    }
}

} // namespace

void TdmValidation::MajArticles(db::Save& s)
{
    prefixed(QStringLiteral("Erreur lors de la mise à jour des articles : "), [&] {
        // An article whose new_lai_id is null loses its category here. The second statement then
        // finds it by its null lai_id and clears its quantity, so the two must stay in this order.
        run(s,
            "update article set lai_id = new_lai_id, art_eqm = new_art_eqm "
            "where lai_id is not null");
        run(s, "update article set art_qtelait = 0 where lai_id is null");
    });
}

void TdmValidation::MajMouvements(db::Save& s)
{
    prefixed(QStringLiteral("Erreur lors de la mise à jour des mouvements : "), [&] {
        // Picks the articles by the lai_id that MajArticles has just written, so it has to run
        // after it; before, articles about to lose their category would be missed.
        run(s,
            "update mouvement set mvt_onilait = null "
            "where art_id in (select art_id from article where lai_id is null)");
    });
}

void TdmValidation::SupprimeAnciennesCategories(db::Save& s)
{
    prefixed(QStringLiteral("Erreur lors de la suppression des anciennes catégories : "), [&] {
        // Removes an old category only when no article uses it any more, which again relies on
        // MajArticles having run. The "is not null" in the subquery matters: in SQL, "not in"
        // against a list holding a null is never true, and nothing would be deleted.
        run(s,
            "delete from onilait where lai_id in (select lai_id from old_onilait) "
            "and lai_id not in (select lai_id from article where lai_id is not null)");
    });
}

void TdmValidation::RazCumuls(db::Save& s)
{
    prefixed(QStringLiteral("Erreur lors de la reinitialisation des cumuls Onilait : "), [&] {
        // Clears all three periods of every category, while MajCumuls fills only p1 and p2. So p3
        // stays at 0, and so does a category for which no totals are computed.
        run(s,
            "update onilait set lai_qtetp1 = 0, lai_qtebp1 = 0, lai_qterp1 = 0, "
            "lai_qtetp2 = 0, lai_qtebp2 = 0, lai_qterp2 = 0, "
            "lai_qtetp3 = 0, lai_qtebp3 = 0, lai_qterp3 = 0");
    });
}

void TdmValidation::MajCumuls(db::Save& s, const CategoryTotals& t)
{
    prefixed(QStringLiteral("Erreur lors de la mise à jour des cumuls Onilait : "), [&] {
        run(s,
            "update onilait set lai_qtetp1 = :lai_qtetp1, lai_qtebp1 = :lai_qtebp1, "
            "lai_qterp1 = :lai_qterp1, lai_qtetp2 = :lai_qtetp2, lai_qtebp2 = :lai_qtebp2, "
            "lai_qterp2 = :lai_qterp2 where lai_id = :lai_id",
            { { "LAI_QTETP1", t.t1 }, { "LAI_QTEBP1", t.b1 }, { "LAI_QTERP1", t.r1 },
                { "LAI_QTETP2", t.t2 }, { "LAI_QTEBP2", t.b2 }, { "LAI_QTERP2", t.r2 },
                { "LAI_ID", t.laiId } });
    });
}

void TdmValidation::CalculeCumuls(db::Save& s) const
{
    prefixed(QStringLiteral("Erreur lors du calcul des cumuls Onilait : "), [&] {
        RazCumuls(s);
        // The namespace is spelled out because the plain name would find this member function
        // instead of the free one that computes the totals. Movements are read through the same
        // save, after the reset and before the first total is written.
        for (const CategoryTotals& t : milkswitch::CalculeCumuls(LitMouvements(s), nbDec_))
            MajCumuls(s, t);
    });
}

} // namespace milkswitch
