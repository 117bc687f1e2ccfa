#include "milkswitch/TdmValidation.h"

#include "milkswitch/Failure.h"
#include "milkswitch/Statements.h"
#include "milkswitch/TdmStructureBD.h"
#include "milkswitch/VersionStates.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"

namespace milkswitch
{

namespace
{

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

TdmValidation::TdmValidation(db::Database& database)
    : database_(database)
{
    db::Transaction read(database_, db::TransactionOptions::freshReadNoWait(), "trLecture");
    db::Query q(
        read, QStringLiteral("select par_nbdec from parametre"), QStringLiteral("qrTravail"));
    q.open();
    nbDec_ = q.eof() ? 0 : q.field(0).toInt();
}

QStringList TdmValidation::AnciennesCategoriesRestantes()
{
    db::Transaction read(database_, db::TransactionOptions::freshReadNoWait(), "trLecture");
    db::Query q(read,
        QStringLiteral("select distinct O.lai_code from old_onilait O "
                       "join article A on A.new_lai_id = O.lai_id order by 1"),
        QStringLiteral("qrOldCategories"));
    QStringList codes;
    for (q.open(); !q.eof(); q.next())
        codes << q.field(0).toString().trimmed();
    return codes;
}

void TdmValidation::MajArticles(db::Save& s)
{
    prefixed(QStringLiteral("Erreur lors de la mise à jour des articles : "), [&] {
        run(s,
            "update article set lai_id = new_lai_id, art_eqm = new_art_eqm "
            "where lai_id is not null");
        run(s, "update article set art_qtelait = 0 where lai_id is null");
    });
}

void TdmValidation::MajMouvements(db::Save& s)
{
    prefixed(QStringLiteral("Erreur lors de la mise à jour des mouvements : "), [&] {
        run(s,
            "update mouvement set mvt_onilait = null "
            "where art_id in (select art_id from article where lai_id is null)");
    });
}

void TdmValidation::SupprimeAnciennesCategories(db::Save& s)
{
    prefixed(QStringLiteral("Erreur lors de la suppression des anciennes catégories : "), [&] {
        run(s,
            "delete from onilait where lai_id in (select lai_id from old_onilait) "
            "and lai_id not in (select lai_id from article where lai_id is not null)");
    });
}

void TdmValidation::RazCumuls(db::Save& s)
{
    prefixed(QStringLiteral("Erreur lors de la reinitialisation des cumuls Onilait : "), [&] {
        run(s,
            "update onilait set lai_qtetp1 = 0, lai_qtebp1 = 0, lai_qterp1 = 0, "
            "lai_qtetp2 = 0, lai_qtebp2 = 0, lai_qterp2 = 0, "
            "lai_qtetp3 = 0, lai_qtebp3 = 0, lai_qterp3 = 0");
    });
}

std::vector<EntryRow> TdmValidation::LitMouvements(db::Save& s)
{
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
        for (const CategoryTotals& t : milkswitch::CalculeCumuls(LitMouvements(s), nbDec_))
            MajCumuls(s, t);
    });
}

void TdmValidation::Valide()
{
    db::runRecovering(
        { &database_ },
        [this](db::Save& save) {
            MajArticles(save);
            MajMouvements(save);
            SupprimeAnciennesCategories(save);
            CalculeCumuls(save);
            EcritVersion(save, kVersionFinished);
            TdmStructureBD::SupprimeObjetsTravail(save);
        },
        QStringLiteral("trMaj"));
}

QString remainingCategoriesQuestion(const QStringList& codes)
{
    const QString head = codes.size() > 1
        ? QStringLiteral("Il reste des articles associés aux catégories : ")
        : QStringLiteral("Il reste des articles associés à la catégorie : ");
    return head + codes.join(QStringLiteral(", ")) + QStringLiteral("\rConfirmez-vous ?");
}

} // namespace milkswitch
