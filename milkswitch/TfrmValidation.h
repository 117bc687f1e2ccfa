#pragma once
#include <functional>

#include "milkswitch/kit/ModeleDetail.h"

class QLabel;

namespace db
{
class Database;
}

namespace milkswitch
{

// Step 3: the warning, then the validation of the whole switch-over in one save.
class TfrmValidation : public TfrmModeleDetail
{
public:
    // `refusal` is asked right before the validation: a text when the database must not be
    // changed now (another program is attached), which is shown instead; empty to go on.
    TfrmValidation(
        db::Database& database, std::function<QString()> refusal = {}, QWidget* parent = nullptr);

    void btValiderClick();
    // The switch-over is finished: the program ends once the dialog has closed.
    bool finished() const { return finished_; }

    QWidget* pnAvertissement = nullptr;
    QWidget* pnEnCours = nullptr;
    QPushButton* btValider = nullptr;
    QPushButton* BoutonAnnuler1 = nullptr;
    QPushButton* BoutonAide1 = nullptr;

private:
    bool ConfirmeAnciennesCategories();
    db::Database& database_;
    std::function<QString()> refusal_;
    bool finished_ = false;
};

// Shows the validation dialog; true when the switch-over is finished.
bool OuvreValidation(db::Database& database, std::function<QString()> refusal = {});

} // namespace milkswitch
