#pragma once
#include "milkswitch/kit/ModeleDetail.h"

class QLineEdit;

namespace milkswitch
{

class CategoryCombo;
class TNumberEdit;
class TfrmVisuBasculeCategorie;

// Step 1's detail: the old category of the list's current row and the category it is
// mapped onto, chosen in the combo. "OK + Suivant" saves and goes on to the next row.
class TfrmDetailCategorie : public TfrmModeleDetail
{
public:
    TfrmDetailCategorie(TfrmVisuBasculeCategorie& list, QWidget* parent = nullptr);

    int Mode = 0;
    int IdAncien = -1;

    // Shows the list's current row.
    void AfficheLigne();
    // Saves the mapping; false (the dialog stays open) when it could not be saved.
    bool BtOkClick();
    void BtAppliquerClick();

    QLineEdit* edOldCode = nullptr;
    QLineEdit* edOldUnite = nullptr;
    TNumberEdit* edOldMontant = nullptr;
    CategoryCombo* cbNewCode = nullptr;
    QLineEdit* edNewUnite = nullptr;
    TNumberEdit* edNewMontant = nullptr;
    QPushButton* BtAppliquer = nullptr;
    QPushButton* BtOk = nullptr;
    QPushButton* BoutonAnnuler1 = nullptr;
    QPushButton* BoutonAide1 = nullptr;

private:
    void selectionChanged();
    TfrmVisuBasculeCategorie& list_;
};

// Opens the detail of the old category `id` (mode 1: modify).
void OuvreDetailCategorie(const QString& caption, int mode, TfrmVisuBasculeCategorie& list, int id);

} // namespace milkswitch
