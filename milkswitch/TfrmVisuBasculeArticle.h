#pragma once
#include "milkswitch/StepList.h"

namespace milkswitch
{

// Step 2: the articles that had an old category, by label, with the category and
// equivalence they will have; "Modifier" reviews one. Opening it records the state "9.3".
class TfrmVisuBasculeArticle : public StepList
{
public:
    explicit TfrmVisuBasculeArticle(db::Database& database, QWidget* parent = nullptr);

    void Modifie() override;
};

} // namespace milkswitch
