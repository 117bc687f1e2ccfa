#pragma once
#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "platform/db/Transaction.h"
#include "platform/forms/Form.h"
#include "purchasing/movements/EntryEditors.h"
#include "purchasing/movements/MovementWrites.h"

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace forms
{
class DateEdit;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// The three modes of the entry dialog, given by its opener.
enum class EntryMode { Creation, Modification, View };

// An order line being delivered through the entry dialog (the deliveries window).
struct DeliveredLine {
    qint64 orderId = 0; // CDE_ID
    qint64 articleId = 0;
    qint64 supplierId = 0;
    double quantity = 0; // preset quantity
    double unitPrice = 0; // preset price
    QString supplierReference; // LIG_REFFOU
    QDate nextDelivery; // LIG_DATE2
};

// What a delivery's entry recorded, handed to the deliveries window's writes in its save.
struct DeliveryRecorded {
    qint64 entryId = 0;
    double quantity = 0;
    std::optional<QDate> nextDelivery; // empty when the field holds no date
};
using DeliveryWrites = std::function<void(db::Save&, const DeliveryRecorded&)>;

// What the entries list (or the deliveries window) hands the entry dialog.
struct EntryOpening {
    EntryMode mode = EntryMode::Creation;
    qint64 movementId = 0; // the entry modified or viewed
    std::optional<DeliveredLine> delivery;
    // Writes of the opener run in the entry's save, after the engine's.
    purchasing::EntryExtraWrites extraWrites;
    // A delivery: its writes, after extraWrites; whether "OK + Suivant" is offered.
    DeliveryWrites deliveryWrites;
    bool offerNext = true;
};

// The stock entry dialog ("Création d'une entrée", "Modification d'une entrée",
// "Visualisation d'une entrée"): one line of a delivery note. OK checks the entry in the
// order the catalogue's messages are given, then saves it in one save through the movement
// engine (purchasing::saveEntry): its effects on the article, the establishment, the
// supplier, the contract, the milk subsidy and the order, the running stock of the
// article's later movements, and the opener's writes. "OK + Suivant" does the same and asks
// the list for the next entry.
class TfmModifierEntree : public forms::Form
{
public:
    TfmModifierEntree(
        WorkingState& state, TdmMain& dm, const EntryOpening& opening, QWidget* parent = nullptr);
    ~TfmModifierEntree() override;

    // After the dialog: saved with "OK + Suivant"; the chained exit asked; the entry saved.
    bool suivant() const { return suivant_; }
    bool enchainement() const { return enchainement_; }
    qint64 entreeEnregistree() const { return savedId_; }
    qint64 articleEnregistre() const { return savedArticle_; }
    double quantiteEnregistree() const { return savedQuantity_; }
    // The next delivery date the field holds (a delivery only), when it is one the field
    // accepts; kept by the deliveries window even when the entry is given up.
    std::optional<QDate> prochaineLivraison() const;

    purchasing::EntryEditors& editors() { return *editors_; }

    QLabel* dbtextMvtNum;
    forms::DateEdit* mskDate;
    QPushButton* spdDate;
    QPushButton* btnAjoutarticle;
    QPushButton* btnAjoutFournisseur;
    QTabWidget* pcArticle;
    QWidget* tshtStock;
    QWidget* tshtParametre;
    QGroupBox* grpArticle;
    QGroupBox* grpFournisseur;
    QGroupBox* grpMarche;
    QLabel* lblPUMarche;
    QLabel* lblPUMarche2;
    QGroupBox* grpLivraison;
    forms::DateEdit* mskLivraison;
    QPushButton* spdLivraison;
    QCheckBox* chkSortie;
    QLineEdit* dbedtObservation;
    QPlainTextEdit* dbmemCommentaire;
    QPushButton* btnOK;
    QPushButton* btnSuivant;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    void btnOKClick(QAbstractButton* button);
    void btnAnnulerClick();
    void btnAideClick();
    void spdDateClick();
    bool mskDateExit();
    bool mskLivraisonExit();
    void spdLivraisonClick();
    void btnAjoutarticleClick();
    void btnAjoutFournisseurClick();

protected:
    void FormCreate();
    void FormShow() override;

private:
    void buildStockPage();
    void buildParametersPage();
    void showContractPrice();
    // The checks of the save, in their order; false after a refusal or a No.
    bool checksPass();
    std::optional<QString> supplierReference();
    std::optional<purchasing::OrderLineKey> chooseOrderLine(const purchasing::Movement& m);

    WorkingState& state_;
    TdmMain& dm_;
    EntryOpening opening_;
    EntryMode mode_;
    db::Transaction reads_;
    std::unique_ptr<purchasing::EntryEditors> editors_;
    std::optional<purchasing::Movement> stored_;
    std::optional<stock::ArticleFacts> openingArticle_;
    bool suivant_ = false;
    bool enchainement_ = false;
    qint64 savedId_ = 0;
    qint64 savedArticle_ = 0;
    double savedQuantity_ = 0;
};

} // namespace stock
