#pragma once
#include "milkswitch/kit/ModeleDetail.h"

class QCheckBox;
class QLineEdit;

namespace milkswitch
{

class CategoryCombo;
class TNumberEdit;
class TfrmVisuBasculeArticle;

// Step 2's detail: one article, whether it stays in the milk subsidy, its new category and
// its new measure equivalence. "OK + Suivant" saves and goes on to the next article.
class TfrmDetailArticle : public TfrmModeleDetail
{
public:
    TfrmDetailArticle(TfrmVisuBasculeArticle& list, QWidget* parent = nullptr);

    int Mode = 0;
    int ArticleId = -1;

    // Shows the list's current row.
    void AfficheArticle();
    // Enables and fills the new assignment after the state of "Onilait".
    void AppliqueCase();
    // Saves the article; false (the dialog stays open) when it was refused or failed.
    bool BtOkClick();
    void BtAppliquerClick();

    QLineEdit* edCode = nullptr;
    QLineEdit* EdLibelle = nullptr;
    QLineEdit* EdUnite = nullptr;
    QLineEdit* EdOldCodeOnilait = nullptr;
    TNumberEdit* edOldMesure = nullptr;
    QCheckBox* ChOnilait = nullptr;
    CategoryCombo* cbNewcode = nullptr;
    QLineEdit* EdNewUniteOnilait = nullptr;
    TNumberEdit* edNewMesure = nullptr;
    QPushButton* BtAppliquer = nullptr;
    QPushButton* BtOK = nullptr;
    QPushButton* BoutonAnnuler1 = nullptr;
    QPushButton* BoutonAide1 = nullptr;

private:
    void selectionChanged();
    void edNewMesureChange();
    TfrmVisuBasculeArticle& list_;
};

// Opens the detail of the article `id` (mode 1: modify).
void OuvreDetailArticle(const QString& caption, int mode, TfrmVisuBasculeArticle& list, int id);

} // namespace milkswitch
