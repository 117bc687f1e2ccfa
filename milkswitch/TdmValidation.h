#pragma once
#include <QStringList>

#include "milkswitch/Recomputation.h"

namespace db
{
class Database;
class Save;
} // namespace db

// The final validation of the switch-over: articles take their new category and
// equivalence, articles leaving the milk subsidy lose it with their movements, unused old
// categories go, the quantities are recomputed, the state becomes "5.0" and the work
// objects are dropped.
namespace milkswitch
{

class TdmValidation
{
public:
    // Reads PAR_NBDEC.
    explicit TdmValidation(db::Database& database);

    int NbDec() const { return nbDec_; }
    // The old codes that articles will still carry after the validation, in code order.
    QStringList AnciennesCategoriesRestantes();

    // Each runs in the save and throws Failure with its French prefix.
    static void MajArticles(db::Save& save);
    static void MajMouvements(db::Save& save);
    static void SupprimeAnciennesCategories(db::Save& save);
    static void RazCumuls(db::Save& save);
    static std::vector<EntryRow> LitMouvements(db::Save& save);
    static void MajCumuls(db::Save& save, const CategoryTotals& totals);
    void CalculeCumuls(db::Save& save) const;

    // The whole validation in one save, committed; nothing is written on failure.
    void Valide();

private:
    db::Database& database_;
    int nbDec_ = 0;
};

// "Il reste des articles associés aux catégories : A, B\rConfirmez-vous ?" (the singular
// for one code).
QString remainingCategoriesQuestion(const QStringList& codes);

} // namespace milkswitch
