#pragma once
#include <QString>

#include <memory>
#include <optional>

#include "platform/db/Transaction.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListCommands.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace forms
{
class DBGrid;
class DBText;
} // namespace forms

namespace stock
{

class TdmMain;
struct WorkingState;

// The list of the articles ("Gestion des articles"), from which they are created, modified
// and deleted: a grid of codes and labels in label order, the detail of the current article,
// two jump lists (codes, labels), "Ajou&ter", "&Modifier" (default), "&Supprimer",
// "&Fermer", help and the grid's pop-up menu. Escape closes it.
//
// The dialogs of the other folders create an article without leaving their own dialog
// through ajouterArticle().
class TfmArticles : public forms::Form
{
public:
    TfmArticles(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmArticles() override;

    // The published add action, for the "+" buttons of the stock entry, order line and
    // contract line dialogs: a hidden list runs its add action (the article dialog in
    // creation). Returns the ART_ID that the created article received, nothing when none was
    // created (globale::gSignetArticle is then empty; otherwise it holds {ART_ID}).
    //
    // The caller selects the article by this key, never by its position (another
    // workstation may have added an article meanwhile), and leaves its own choice as it was
    // when nothing came back. Afterwards the article dataset ibdsArticles is open in label
    // order, and the units, locations, milk-subsidy codes and suppliers datasets are closed:
    // the caller opens again those it shows.
    static std::optional<qint64> ajouterArticle(WorkingState& state, TdmMain& dm, QWidget* owner);

    // The key of the article created by the last add action, nothing when it was cancelled.
    std::optional<qint64> articleAjoute() const { return added_; }

    forms::DBGrid* RxdbgrdArticles;
    QComboBox* cmbCodes;
    QComboBox* cmbLibelles;
    QGroupBox* grpDetail;
    forms::DBText* dbtextUnite;
    forms::DBText* dbtextStockMini;
    forms::DBText* dbtextPMP;
    forms::DBText* dbtextDP;
    forms::DBText* dbtextStock;
    QLabel* lblResteALivrer;
    QPushButton* btnAjouter;
    QPushButton* btnModifier;
    QPushButton* btnSupprimer;
    QPushButton* btnFermer;
    QPushButton* btnAide;
    QMenu* mnuArticles;
    QAction* Ajouter;
    QAction* Modifier;
    QAction* Supprimer;

    void btnAjouterClick();
    void btnModifierClick();
    void btnSupprimerClick();
    void btnFermerClick();
    void btnAideClick();
    void RxdbgrdArticlesTitleClick(int column);
    void cmbCodesChange();
    void cmbLibellesChange();
    void RemplitListesArticles();
    void CalculeResteALivrer();

protected:
    void FormCreate();
    void FormClose() override;

private:
    void followCurrentRow();
    // Reads the units and the articles again, on the article of `at` when it is still there.
    void rereadArticles(const db::Bookmark& at);

    WorkingState& state_;
    TdmMain& dm_;
    forms::DataSource dsArticles_;
    forms::ListCommands commands_;
    std::unique_ptr<forms::RowFollower> follower_;
    db::Transaction queries_; // the list's own reads
    std::optional<qint64> added_;
    double reste_ = 0;
};

} // namespace stock
