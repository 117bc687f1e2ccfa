#pragma once
#include <QString>

#include <memory>

#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"
#include "purchasing/engine/Movement.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QWidget;

namespace forms
{
class DBGrid;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// The exits of the current activity ("Gestion des sorties"), under the filters "SORTIES"
// (not printed, printed, all), "SORTIES CORRIGEES" and "TOUTES": from here exits are added
// ("OK + Suivant" chains the next), modified, viewed, corrected when already on a confirmed
// sheet, and removed with what they did (a day's last food exit takes its daily sheet).
class TfmSorties : public forms::Form
{
public:
    TfmSorties(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmSorties() override;

    QLabel* lblTitre1;
    forms::DBGrid* tsDBgrdSorties;
    QStackedWidget* ntbDetail;
    QWidget* PageSortie;
    QWidget* PageCorrection;
    QGroupBox* grpDetail;
    QGroupBox* grpDetail2;
    QLabel* lblCorrigeArticle;
    QLabel* lblCorrigeQuantite;
    QLabel* lblCorrigePU;
    QGroupBox* grpSelection;
    QRadioButton* rdbSorties;
    QRadioButton* rdbCorrectionsSorties;
    QRadioButton* rdbEetEC;
    QWidget* pnlOptions;
    QRadioButton* rdbNoneditees;
    QRadioButton* rdbEditees;
    QRadioButton* rdbToutes;
    QPushButton* btnAjouter;
    QPushButton* btnCorriger;
    QPushButton* btnModifier;
    QPushButton* btnVisualiser;
    QPushButton* btnSupprimer;
    QPushButton* btnFermer;
    QPushButton* BtnAide;
    QMenu* mnuSorties;
    QAction* Ajouter;
    QAction* Corriger;
    QAction* Modifier;
    QAction* Visualiser;
    QAction* Supprimer;

    // The list's own movements.
    db::Transaction ibtMvt2;
    db::DataSet ibdsMvt2;

    void btnAjouterClick();
    void btnModifierClick();
    void btnVisualiserClick();
    void btnCorrigerClick();
    void btnSupprimerClick();
    void btnFermerClick();
    void BtnAideClick();
    void rdbSortiesClick();
    void rdbCorrectionsSortiesClick();
    void rdbEetECClick();
    void tsDBgrdSortiesHeadingClick(int column);
    void tsDBgrdSortiesRowChanged();
    void SelectVide();

protected:
    void FormCreate();
    void FormClose() override;

private:
    void build();
    QWidget* buildDetail();
    // Reads the list again with the current filter and sort, on the movement `id` when it is
    // still listed, else on the last row.
    bool reread(qint64 id = 0);
    QString condition() const;
    void offer(bool add, bool modify, bool view, bool correct, bool remove);

    WorkingState& state_;
    TdmMain& dm_;
    forms::DataSource dsMvt2_;
    std::unique_ptr<forms::RowFollower> follower_;
    int sortColumn_ = 1;
};

} // namespace stock
