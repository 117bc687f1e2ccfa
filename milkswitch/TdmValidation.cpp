/*
 * Carries out the final validation and reads what it needs: the decimal count, the old categories
 * still in use and the entry movements for the recomputation. Valide runs all the steps in a
 * single save, each building on the rows left by the one before. AnciennesCategoriesRestantes and
 * remainingCategoriesQuestion serve beforehand, to word the confirmation put to the user.
 */
#include "milkswitch/TdmValidation.h"

#include "milkswitch/TdmStructureBD.h"
#include "milkswitch/VersionStates.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"

namespace milkswitch
{

TdmValidation::TdmValidation(db::Database& database)
    : database_(database)
{
    // Without a row in parametre the callback does not run and nbDec_ stays 0.
    db::readFirstRow(
        database_, QStringLiteral("select par_nbdec from parametre"), {},
        [this](const db::Query& q) { nbDec_ = q.field(0).toInt(); },
        db::TransactionOptions::freshReadNoWait());
}

QStringList TdmValidation::AnciennesCategoriesRestantes()
{
    QStringList codes;
    // Looks at new_lai_id, not lai_id: an article counts when the category it is about to take is
    // itself one of the rows in OLD_ONILAIT. Several articles on one category give its code once.
    db::readEachRow(
        database_,
        QStringLiteral("select distinct O.lai_code from old_onilait O "
                       "join article A on A.new_lai_id = O.lai_id order by 1"),
        {}, [&](const db::Query& q) { codes << q.field(0).toString().trimmed(); },
        db::TransactionOptions::freshReadNoWait());
    return codes;
}

std::vector<EntryRow> TdmValidation::LitMouvements(db::Save& s)
{
    // Keeps entries that have no parent movement and corrections of entries, as long as both the
    // movement and its article carry milk data. The sort makes rows of the same category, date and
    // mvt_onilait follow one another. Fields are read below by position, so the select list and
    // the indexes must change together.
    db::Query q(s.transaction(),
        QStringLiteral(
            "select A.lai_id, M.mvt_date, M.mvt_onilait, M.mvt_quantite, M.mvt_pu, M.mvt_puttc, "
            "M.mvt_tva, M.mvt_taxep, M.mvt_taxem, M.mvt_rrr, M.mvt_escompte, M.mvt_sanstaxe, "
            "A.art_eqm, O.lai_montant "
            "from mouvement M join article A on A.art_id = M.art_id "
            "join onilait O on O.lai_id = A.lai_id "
            "where ((M.mvt_type = 'E' and M.mvt_mvt_id is null) "
            "or (M.mvt_type = 'C' and M.mvt_typecorr = 'E')) "
            "and M.mvt_onilait is not null and A.lai_id is not null "
            "order by A.lai_id, M.mvt_date, M.mvt_onilait"),
        QStringLiteral("qrMouvements"));
    std::vector<EntryRow> rows;
    for (q.open(); !q.eof(); q.next()) {
        EntryRow r;
        r.laiId = q.field(0).toInt();
        r.date = q.field(1).toDate();
        r.kind = q.field(2).toString().trimmed();
        r.quantite = q.field(3).toDouble();
        r.pu = q.field(4).toDouble();
        r.puTtc = q.field(5).toDouble();
        r.tva = q.field(6).toDouble();
        r.taxeP = q.field(7).toDouble();
        r.taxeM = q.field(8).toDouble();
        r.rrr = q.field(9).toDouble();
        r.escompte = q.field(10).toDouble();
        r.sansTaxe = q.field(11).toString().trimmed();
        r.eqm = q.field(12).toDouble();
        r.montant = q.field(13).toDouble();
        rows.push_back(r);
    }
    return rows;
}

void TdmValidation::Valide()
{
    db::runRecovering(
        { &database_ },
        [this](db::Save& save) {
            MajArticles(save);
            MajMouvements(save);
            SupprimeAnciennesCategories(save);
            // Has to follow MajArticles: LitMouvements takes the category, the equivalence and the
            // amount through the article's current lai_id and art_eqm, which must already be the
            // new ones.
            CalculeCumuls(save);
            // Written in the same save as the data, so the finished state cannot be recorded for a
            // validation that was rolled back.
            EcritVersion(save, kVersionFinished);
            // Comes last because it drops OLD_ONILAIT and the work columns that hold the new
            // category and equivalence of the articles.
            TdmStructureBD::SupprimeObjetsTravail(save);
        },
        QStringLiteral("trMaj"));
}

// Expects at least one code; an empty list would give the singular heading with nothing after it.
QString remainingCategoriesQuestion(const QStringList& codes)
{
    const QString head = codes.size() > 1
        ? QStringLiteral("Il reste des articles associés aux catégories : ")
        : QStringLiteral("Il reste des articles associés à la catégorie : ");
    return head + codes.join(QStringLiteral(", ")) + QStringLiteral("\rConfirmez-vous ?");
}

} // namespace milkswitch
