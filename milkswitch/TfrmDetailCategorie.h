#pragma once
#include "milkswitch/StepDetail.h"

class QLineEdit;

namespace milkswitch
{

class CategoryCombo;
class TNumberEdit;
class TfrmVisuBasculeCategorie;

// Step 1's detail: the old category of the list's current row and the category it is
// mapped onto, chosen in the combo. "OK + Suivant" saves and goes on to the next row.
class TfrmDetailCategorie : public StepDetail
{
public:
    TfrmDetailCategorie(TfrmVisuBasculeCategorie& list, QWidget* parent = nullptr);

    // The old category shown (its LAI_ID in OLD_ONILAIT).
    int& IdAncien = Cle;

    void AfficheLigne() override;
    // Saves the mapping.
    bool BtOkClick() override;

    QLineEdit* edOldCode = nullptr;
    QLineEdit* edOldUnite = nullptr;
    TNumberEdit* edOldMontant = nullptr;
    CategoryCombo* cbNewCode = nullptr;
    QLineEdit* edNewUnite = nullptr;
    TNumberEdit* edNewMontant = nullptr;

protected:
    QWidget* firstField() const override;

private:
    void selectionChanged();
};

// Opens the detail of the old category `id` (mode 1: modify).
void OuvreDetailCategorie(const QString& caption, int mode, TfrmVisuBasculeCategorie& list, int id);

} // namespace milkswitch
