#pragma once
#include <vector>

#include "platform/forms/Form.h"
#include "platform/forms/ListCommands.h"
#include "purchasing/contracts/PlannedPurchaseWrites.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace stock
{

class TdmMain;
struct WorkingState;

// The purchases planned under a contract ("Liste des prévisions d'achats pour le marché"),
// by article or by supplier; lines are added, modified and deleted (each in one save) through
// the line dialog, or only viewed once the contract has expired.
class TfmLigneMarche : public forms::Form
{
public:
    TfmLigneMarche(
        WorkingState& state, TdmMain& dm, const ContractRow& contract, QWidget* parent = nullptr);
    ~TfmLigneMarche() override;

    // "A" new line, "M" existing line.
    QString FModeLigne;
    // The supplier picked in the supplier box (its FOU_ID as text), offered to a new line.
    QString FFournisseurChoisi;

    QLabel* lblMarche;
    QLabel* lblEchu;
    QRadioButton* Rdbtnarticle;
    QRadioButton* Rdbtnfournisseur;
    QComboBox* cmbFournisseur;
    QTableWidget* grdPaa;
    QPushButton* btnAjouter;
    QPushButton* btnModifier;
    QPushButton* btnSupprimer;
    QPushButton* btnVisualiser;
    QPushButton* btnFermer;
    QPushButton* btnAide;
    QMenu* mnuPaa;
    QAction* Ajouter1;
    QAction* Modifier1;
    QAction* Supprimer1;
    QAction* Visualiser1;

    void btnAjouterClick();
    void btnModifierClick();
    void btnSupprimerClick();
    void btnVisualiserClick();
    void RdbtnarticleClick();
    void RdbtnfournisseurClick();
    void btnFermerClick();
    void btnAideClick();

    const std::vector<PlannedPurchase>& lines() const { return lines_; }

protected:
    void FormCreate();

private:
    void reload(qint64 currentArtId = 0);
    int currentLine() const;
    void openLine(int index, bool view);

    WorkingState& state_;
    TdmMain& dm_;
    ContractRow contract_;
    bool expired_ = false;
    std::vector<PlannedPurchase> lines_;
    forms::ListCommands commands_;
};

} // namespace stock
