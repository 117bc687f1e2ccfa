#pragma once
#include <memory>

#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListCommands.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace forms
{
class DBGrid;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// The stock adjustments of the current activity ("Ajustement du stock d'un article"): plus
// adjustments add to an article's stock, minus adjustments take from it as a food exit.
// They are added through TfmAjouterAjustement and removed here; they cannot be modified.
class TfmAjustements : public forms::Form
{
public:
    TfmAjustements(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmAjustements() override;

    forms::DBGrid* tsDBgrdCorrectionsStock;
    QLabel* lblSigne;
    QLabel* lblStockApres2;
    QPushButton* btnAjouter;
    QPushButton* btnSupprimer;
    QPushButton* btnFermer;
    QPushButton* btnAide;
    QMenu* mnuAjustements;
    QAction* Ajouter;
    QAction* Supprimer;

    db::Transaction ibtMvt2;
    db::DataSet ibdsMvt2;

    void btnAjouterClick();
    void btnSupprimerClick();
    void btnFermerClick();
    void btnAideClick();
    void tsDBgrdCorrectionsStockHeadingClick(int column);
    void tsDBgrdCorrectionsStockRowChanged();

protected:
    void FormCreate();
    void FormClose() override;

private:
    bool reread(qint64 id = 0);

    WorkingState& state_;
    TdmMain& dm_;
    forms::DataSource dsMvt2_;
    forms::ListCommands commands_;
    std::unique_ptr<forms::RowFollower> follower_;
    int sortColumn_ = 1;
};

} // namespace stock
