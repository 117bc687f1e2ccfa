#pragma once
#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "platform/db/DataSet.h"
#include "platform/db/Transaction.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"
#include "purchasing/movements/TfmModifierEntree.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace forms
{
class DBGrid;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// "Gestion des entrées": the stock entries of the year, from which entries are added,
// modified, viewed, corrected and removed (the entry dialog, the correction dialog). Its
// views: the entries not on a sheet yet (the default of the food domain), those on a sheet,
// all entries, the corrections, everything. The list is read again after each dialog and
// each removal.
//
// The deliveries window creates it hidden and records an order line's delivery through
// ajouterLivraison().
class TfmEntrees : public forms::Form
{
public:
    TfmEntrees(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmEntrees() override;

    // Records one delivery through the entry dialog in creation: `line` presets it, `writes`
    // run in its save after the engine's. Returns the dialog's outcome for the caller to
    // read (quantity saved, next delivery date as the dialog left it, saved or not, series).
    struct DeliveryOutcome {
        bool saved = false;
        bool suivant = false;
        double quantity = 0;
        std::optional<QDate> nextDelivery;
    };
    DeliveryOutcome ajouterLivraison(
        const DeliveredLine& line, const purchasing::EntryExtraWrites& writes);
    // The same for the deliveries window: "OK + Suivant" shown only when `offerNext`;
    // `writes` get the entry's quantity and next delivery date.
    DeliveryOutcome ajouterLivraison(
        const DeliveredLine& line, bool offerNext, const DeliveryWrites& writes);

    // The number of the current row, 0 without one.
    qint64 currentId() const;

    forms::DBGrid* tsDBgrdEntrees;
    QGroupBox* grpOptions;
    QRadioButton* rdbEntrees;
    QRadioButton* rdbToutes;
    QRadioButton* rdbEditees;
    QRadioButton* rdbNonediteees;
    QRadioButton* rdbCorrectionsentrees;
    QRadioButton* rdbEetEC;
    QLabel* lblTitre;
    QStackedWidget* pcDetail;
    QWidget* PageEntree;
    QWidget* PageCorrection;
    QGroupBox* grpDetail;
    QLabel* lblArticle;
    QLabel* lblFournisseur;
    QLabel* lblQuantite;
    QLabel* lblReferences;
    QLabel* lblPU;
    QLabel* lblArticleC1;
    QLabel* lblArticleC2;
    QLabel* lblFournisseurC1;
    QLabel* lblFournisseurC2;
    QLabel* lblQuantiteC1;
    QLabel* lblQuantiteC2;
    QLabel* lblPUC1;
    QLabel* lblPUC2;
    QPushButton* btnAjouter;
    QPushButton* btnModifier;
    QPushButton* btnCorriger;
    QPushButton* btnVisualiser;
    QPushButton* btnSupprimer;
    QPushButton* btnFermer;
    QPushButton* btnAide;
    QMenu* mnuEntrees;
    QAction* Ajouter;
    QAction* Corriger;
    QAction* Modifier;
    QAction* Visualiser;
    QAction* Supprimer;

    void btnAjouterClick();
    void btnModifierClick();
    void btnVisualiserClick();
    void btnCorrigerClick();
    void btnSupprimerClick();
    void btnFermerClick();
    void BtnAideClick();
    void rdbEntreesClick();
    void rdbToutesClick();
    void rdbEditeesClick();
    void rdbNonediteesClick();
    void rdbCorrectionsentreesClick();
    void rdbEetECClick();
    void tsDBgrdEntreesHeadingClick(int column);
    void tsDBgrdEntreesRowChanged();
    void SelectVide();

protected:
    void FormCreate();
    void FormClose() override;

private:
    QString whereClause() const;
    // Reads the list again in the current view and sort, on the movement `at` when it is
    // still listed, else on the last row.
    bool reread(qint64 at = 0);
    void showButtons(bool add, bool modify, bool correct, bool view, bool remove);
    void showDetail();
    // The entry dialog on the entry `id`, in `mode`.
    void openEntry(EntryMode mode, qint64 id);
    // The refusals of a removal, shown; true when the row may go.
    bool removalAllowed(const purchasing::Movement& row);
    void EnchainementSortie(qint64 articleId, double quantity);
    DeliveryOutcome deliver(EntryOpening opening);

    WorkingState& state_;
    TdmMain& dm_;
    db::Transaction ibtMvt2_;
    db::DataSet ibdsMvt2_;
    forms::DataSource dsMvt2_;
    std::unique_ptr<forms::RowFollower> follower_;
    int sortColumn_ = 1;
};

} // namespace stock
