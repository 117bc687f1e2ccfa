// The categories' writes: the new category of each old one, the articles moved onto them.
#include "milkswitch/Failure.h"
#include "milkswitch/Statements.h"
#include "milkswitch/TdmBasculeOnilait.h"
#include "milkswitch/VersionStates.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"

namespace milkswitch
{

// Works inside the caller's save, so the mapping and the version state are written in the same
// transaction. An `ancien` that matches no row changes no mapping, yet the state is still written.
void MajNouvelleCategorie(db::Save& save, int ancien, int nouveau)
{
    try {
        db::Query q(save.transaction(),
            QStringLiteral("update OLD_ONILAIT set new_onilait = :nouveau where lai_id = :ancien"),
            QStringLiteral("qrMAJ"));
        q.setParams({ { "NOUVEAU", nouveau }, { "ANCIEN", ancien } });
        q.execute();
        EcritVersion(save, kVersionMappingEntered);
    } catch (const std::exception& e) {
        throw Failure(
            QStringLiteral("Erreur lors de la maj de la nouvelle catégorie ONILAIT : "), e);
    }
}

// Gives each article the new category of its old one. This also replaces a category set earlier by
// MajArticle where the article's old category is in the grid; new_art_eqm is left alone.
void ValideCategories(db::Save& save)
{
    try {
        db::Query grid(save.transaction(), kGrilleCategoriesSql, QStringLiteral("qrGrilleVisu"));
        std::vector<std::pair<int, int>> mapping;
        for (grid.open(); !grid.eof(); grid.next())
            mapping.emplace_back(grid.field(QStringLiteral("IDOLD")).toInt(),
                grid.field(QStringLiteral("NEW_ONILAIT")).toInt());
        // The mapping is read in full and the grid closed before the first update, so no update
        // runs under an open cursor.
        grid.close();
        db::Query q(save.transaction(),
            QStringLiteral("update Article set new_lai_id = :newlai_id where lai_id = :oldlai_id"),
            QStringLiteral("qrMAJ"));
        // The updates select on lai_id and write new_lai_id, so they cannot feed each other: with
        // 1 to 2 and 2 to 1, an article of category 1 gets 2 and is not picked up by the second
        // update.
        for (const auto& [oldId, newId] : mapping) {
            q.setParams({ { "NEWLAI_ID", newId }, { "OLDLAI_ID", oldId } });
            q.execute();
        }
        EcritVersion(save, kVersionMappingValidated);
    } catch (const std::exception& e) {
        throw Failure(
            QStringLiteral("Erreur lors de la validation des nouvelles catégories ONILAIT :  "), e);
    }
}

// Without a category the article gets an empty one and the equivalence "0", whatever `equivalence`
// holds. Unlike the two writes above, this one leaves the version state as it is.
void MajArticle(
    db::Save& save, int articleId, std::optional<int> categorie, const QString& equivalence)
{
    try {
        db::Query q(save.transaction(),
            QStringLiteral("update Article set new_lai_id = :newlai_id, new_art_eqm = :NewArtEqm "
                           "where art_id = :articleid"),
            QStringLiteral("qrMAJ"));
        q.setParam("ARTICLEID", articleId);
        q.setParam("NEWLAI_ID", categorie ? db::Value(*categorie) : db::Value());
        q.setParam("NEWARTEQM", categorie ? equivalence : QStringLiteral("0"));
        q.execute();
    } catch (const std::exception& e) {
        throw Failure(QStringLiteral(
                          "Erreur lors de la maj de la nouvelle catégorie ONILAIT d'un article : "),
            e);
    }
}

} // namespace milkswitch
