#pragma once
#include <QString>

#include <functional>
#include <vector>

namespace db
{
class Database;
class Save;
} // namespace db

// The schema change of the milk-subsidy switch-over: the preparation of the three steps,
// the switch-over at once of a database whose articles have no category, and the removal
// of the work objects once the steps are validated.
namespace milkswitch
{

// One category of the new list.
struct NewCategory {
    QString code;
    QString libelle;
    double montant;
    QString unite;
};
const std::vector<NewCategory>& nouvellesCategories();

// Runs before each schema change; throws when the database must not be changed now (another
// program is attached to it).
using SchemaGuard = std::function<void()>;

class TdmStructureBD
{
public:
    explicit TdmStructureBD(db::Database& database, SchemaGuard guard = {});

    // Whether an article has a category.
    bool ExisteArticleOnilait();
    // Prepares the three steps: the version table, OLD_ONILAIT, the work columns of
    // ARTICLE, the longer codes and five-decimal amounts of ONILAIT with the new categories;
    // the state becomes "9.0". Each group of statements is one transaction; a failure rolls
    // the group in progress back and throws (the groups before stay, and the state then
    // reads "III" or "XXX").
    void InitialiseBascule();
    // The whole switch-over of a database without categorised articles: the old categories
    // give way to the new ones; the state becomes "5.0". Failures as InitialiseBascule.
    void BasculeAutomatique();

    // Inserts the eighteen new categories, in the save.
    static void InsereNouvellesCategories(db::Save& save);
    // Drops OLD_ONILAIT and the work columns of ARTICLE, in the save. Throws
    // "Erreur lors de la mise à jour de la B.D. : ...".
    static void SupprimeObjetsTravail(db::Save& save);

private:
    // Runs one group of statements in a save of its own, after the guard. The switch-over
    // changes the schema: a table or column a group creates exists for the next group only
    // once the group has committed, so it commits group by group (the version states say how
    // far a failed switch-over went).
    void group(const std::function<void(db::Save&)>& statements);

    db::Database& database_;
    SchemaGuard guard_;
};

} // namespace milkswitch
