#pragma once
#include "milkswitch/StepDetail.h"

class QCheckBox;
class QLineEdit;

namespace milkswitch
{

class CategoryCombo;
class TNumberEdit;
class TfrmVisuBasculeArticle;

// Step 2's detail: one article, whether it stays in the milk subsidy, its new category and
// its new measure equivalence. "OK + Suivant" saves and goes on to the next article.
class TfrmDetailArticle : public StepDetail
{
public:
    TfrmDetailArticle(TfrmVisuBasculeArticle& list, QWidget* parent = nullptr);

    // The article shown.
    int& ArticleId = Cle;

    // Shows the list's current row.
    void AfficheLigne() override;
    // Enables and fills the new assignment after the state of "Onilait".
    void AppliqueCase();
    // Saves the article.
    bool BtOkClick() override;

    QLineEdit* edCode = nullptr;
    QLineEdit* EdLibelle = nullptr;
    QLineEdit* EdUnite = nullptr;
    QLineEdit* EdOldCodeOnilait = nullptr;
    TNumberEdit* edOldMesure = nullptr;
    QCheckBox* ChOnilait = nullptr;
    CategoryCombo* cbNewcode = nullptr;
    QLineEdit* EdNewUniteOnilait = nullptr;
    TNumberEdit* edNewMesure = nullptr;

protected:
    QWidget* firstField() const override;

private:
    void selectionChanged();
    void edNewMesureChange();
};

// Opens the detail of the article `id` (mode 1: modify).
void OuvreDetailArticle(const QString& caption, int mode, TfrmVisuBasculeArticle& list, int id);

} // namespace milkswitch
