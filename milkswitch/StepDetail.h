#pragma once
#include <functional>

#include "milkswitch/kit/ModeleDetail.h"

class QBoxLayout;

namespace db
{
class Save;
}

namespace milkswitch
{

class StepList;

// What the detail dialogs of steps 1 and 2 share: the list whose current row they show,
// the row's key, and the buttons "OK + Suivant" (save, then the next row; after the last
// one the dialog closes), OK, Annuler and Aide.
class StepDetail : public TfrmModeleDetail
{
public:
    // The key of the row shown (the list's first column).
    int Cle = -1;
    int Mode = 0;

    // Shows the list's current row.
    virtual void AfficheLigne() = 0;
    // Saves the row; false (the dialog stays open) when it was refused or failed.
    virtual bool BtOkClick() = 0;
    void BtAppliquerClick();

    QPushButton* BtAppliquer = nullptr;
    QPushButton* BtOk = nullptr;
    QPushButton* BoutonAnnuler1 = nullptr;
    QPushButton* BoutonAide1 = nullptr;

protected:
    StepDetail(StepList& list, QWidget* parent);
    // The row of buttons at the foot of `layout`; `okName` names the OK button.
    void addButtons(QBoxLayout* layout, const char* okName);
    // Runs the writes in a save of their own; a failure is shown and gives false.
    bool save(const std::function<void(db::Save&)>& writes);
    // Where the focus goes once the next row is shown.
    virtual QWidget* firstField() const = 0;

    StepList& list_;
};

// Shows the detail dialog of the row `id` modally (mode 1: modify; other modes show
// nothing).
void ouvreDetail(StepDetail& dialog, const QString& caption, int mode, int id);

} // namespace milkswitch
