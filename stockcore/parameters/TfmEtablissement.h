#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/Query.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/Form.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace forms
{
class DBComboBox;
class DBEdit;
class DBLookupComboBox;
} // namespace forms

namespace stock
{

class TdmMain;
class TdmProfils;
struct WorkingState;

// The establishment's parameters in one place (menu Paramètres > Etablissement): its
// identity in the profiles database (ETAB) and its stock settings in the stock database
// (ETABLISSEMENT, PARAMETRE). OK saves the three rows in one save over both databases, then,
// only once it has committed, brings the working state (decimals and formats, activity,
// valuation) and the identity globals up to date and calls `refreshMain` (caption and the
// Dotations menus that follow the activity). The dialog holds its own profiles data module
// while it is open.
class TfmEtablissement : public forms::Form
{
public:
    TfmEtablissement(WorkingState& state, TdmMain& dm, std::function<void()> refreshMain = {},
        QWidget* parent = nullptr);
    ~TfmEtablissement() override;

    QLabel* LblNumRNE;
    forms::DBLookupComboBox* rxdblkcmbSigle;
    forms::DBLookupComboBox* rxdblkcmbAcademie;
    QTabWidget* pcEtablissement;
    QWidget* tshtEtablissement;
    QWidget* tshtStock;
    QWidget* tshtApprovisionnements;
    QWidget* tshtCompte3;
    QWidget* tshtPetitDejeuner;

    forms::DBEdit* dbedtLibelle;
    forms::DBEdit* dbedtAdresse;
    forms::DBEdit* dbedtAdresse2;
    forms::DBEdit* dbedtCodePostal;
    forms::DBEdit* dbedtVille;
    forms::DBEdit* dbedtTelephone;
    forms::DBEdit* dbedtFax;
    forms::DBEdit* dbedtMail;
    forms::DBEdit* dbedtOrdonnateur;
    forms::DBEdit* dbedtTOrdonnateur;
    forms::DBEdit* dbedtComptable;
    forms::DBEdit* dbedtTComptable;
    forms::DBEdit* dbedtGestionnaire;
    forms::DBEdit* dbedtTGestionnaire;

    QRadioButton* rbPMP;
    QRadioButton* rdbDP;
    forms::DBComboBox* dbcmbNbdec;
    QComboBox* cbtva;
    QLabel* lblActivite;
    forms::DBLookupComboBox* RxdblkActivite;

    forms::DBEdit* dbedtDiffusion;
    forms::DBEdit* dbedtLivraison;
    forms::DBEdit* dbedtNbFac;
    forms::DBEdit* dbedtChapitre;
    forms::DBEdit* dbedtCompte;
    std::vector<forms::DBEdit*> dbedtHoraires; // Lundi to Dimanche
    forms::DBEdit* dbedtNumCpt3;
    forms::DBEdit* dbedtLibelleCpt3;
    std::vector<forms::DBEdit*> dbedtPetitDej; // lines 1 to 6

    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    // The TAXE row of one label (:ta), on the main data module's look-up transaction.
    db::Query ibqryTaxe;

    TdmProfils& dmProfils() { return *profils_; }

    void FormCreate();
    void btnOKClick();
    void btnAnnulerClick();
    void btnAideClick();
    void rxdblkcmbAcademieChange();

    // The item of the VAT list for a rate's label: the label without its surrounding blanks,
    // padded with blanks to 11 characters (one at least), then the rate with two decimals.
    static QString itemTva(const QString& libelle, double taux);

protected:
    void FormClose() override;

private:
    bool openAll();
    void fillTva();
    void applyTelephoneMask();
    void closeAll();
    void afterSave();

    WorkingState& state_;
    TdmMain& dm_;
    std::function<void()> refreshMain_;
    std::unique_ptr<TdmProfils> profils_;
    forms::DataSource dsEtabProfils_;
    forms::DataSource dsSigle_;
    forms::DataSource dsAca_;
    forms::DataSource dsEtablissement_;
    forms::DataSource dsParam_;
    forms::DataSource dsActivite_;
};

} // namespace stock
