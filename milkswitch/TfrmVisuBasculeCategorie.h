#pragma once
#include "milkswitch/StepList.h"

namespace milkswitch
{

// Step 1: the old categories with the category each is mapped onto; "Modifier" changes a
// mapping, "Valider les catégories" applies the mapping to the articles.
class TfrmVisuBasculeCategorie : public StepList
{
public:
    explicit TfrmVisuBasculeCategorie(db::Database& database, QWidget* parent = nullptr);

    void Modifie() override;
    void ActionValiderExecute();

    QAction* ActionValider = nullptr;
};

} // namespace milkswitch
