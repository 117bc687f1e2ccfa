#pragma once
#include <QDate>

#include "platform/forms/Form.h"
#include "purchasing/orders/OrderWrites.h"
#include "purchasing/orders/TfmModifierLigneCde.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;

namespace stock
{

class TdmMain;
struct WorkingState;

// The order dialog: the order's supplier and imputation accounts, and its lines, which the
// line dialog adds, modifies or shows. The order and its lines are held here until OK saves
// them together in one save; Annuler, or the close box after its question, leaves the
// database as it was. A new order takes its number from GEN_COMMANDE_ID at that save and is
// handed back in globale::gSignet ({CDE_ID}).
class TfmModifierCommande : public forms::Form
{
public:
    TfmModifierCommande(WorkingState& state, TdmMain& dm, OrderMode mode, qint64 cdeId = 0,
        QWidget* parent = nullptr);
    ~TfmModifierCommande() override;

    QLabel* lblNumero;
    QLabel* lblDate;
    QLabel* lblEtat;
    QGroupBox* grpCdeInfos;
    QComboBox* rxdblkcmbCodeFou;
    QComboBox* rxdblkcmbLibelleFou;
    QPushButton* btnNouveauFou;
    QLineEdit* dbedtCompte1;
    QLineEdit* dbedtCompte2;
    QTableWidget* tsDBgrdLignesCde;
    QMenu* mnuLignes;
    QAction* Ajouter;
    QAction* Modifier;
    QAction* Visualiser;
    QAction* Supprimer;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    void btnOKClick();
    void btnAnnulerClick();
    void btnAideClick();
    void btnNouveauFouClick();
    void rxdblkcmbCodeFouChange(int index);
    void rxdblkcmbLibelleFouChange(int index);
    void AjouterClick();
    void ModifierClick();
    void VisualiserClick();
    void SupprimerClick();

    // The order as the dialog holds it.
    const Order& order() const { return edited_; }

protected:
    void FormCreate();
    void FormShow() override;
    bool closeQuestionNeeded() const override;

private:
    void readSuppliers();
    void selectSupplier(qint64 fouId);
    void showLines(int current);
    void updateLineActions();
    int currentLine() const;
    void openLine(OrderMode mode, int index);
    void sortLines();

    WorkingState& state_;
    TdmMain& dm_;
    OrderMode mode_;
    Order read_;
    Order edited_;
    QDate lastDate_; // the delivery date offered to the next new line
};

} // namespace stock
