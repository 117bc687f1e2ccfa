#pragma once
#include <QString>

#include <memory>
#include <optional>

#include "platform/forms/Form.h"
#include "purchasing/engine/Movement.h"
#include "purchasing/movements/MovementFields.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace forms
{
class DateEdit;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// How the exits list opened the exit dialog (the button or pop-up item clicked).
enum class ExitMode { Creation, Modification, View };

// One stock exit created, modified or viewed ("Création d'une sortie", "Modification d'une
// sortie", "Visualisation d'une sortie"): its article, date, food or other exit with its
// nature, quantity and observation, its value at its unit price with the taxes shown. OK and
// "OK + Suivant" save it in one save; "OK + Suivant" asks the list for the next creation.
class TfmModifierSortie : public forms::Form
{
public:
    // `exitId` names the exit modified or viewed.
    TfmModifierSortie(WorkingState& state, TdmMain& dm, ExitMode mode,
        std::optional<qint64> exitId = std::nullopt, QWidget* parent = nullptr);
    ~TfmModifierSortie() override;

    // Creation preset by an opener (the entries list after an entry): the article and the
    // quantity; the article's rule runs.
    void preset(qint64 articleId, double quantity);
    // Closed by "OK + Suivant" after a save: the list opens the next creation.
    bool suivant() const { return suivant_; }
    // The exit saved, nothing when none was.
    std::optional<qint64> saved() const { return saved_; }

    QGroupBox* grpArticle;
    QComboBox* rxdblkcmbCodeArt;
    QComboBox* rxdblkcmbLibelleArt;
    QGroupBox* grpSortie;
    QLabel* lblMvtNum;
    QLabel* dbtextMvtNum;
    forms::DateEdit* mskDate;
    QPushButton* spdDate;
    QRadioButton* rdbSortieAlimentaire;
    QRadioButton* rdbSortieAutre;
    QLineEdit* dbedtNatureSortie;
    QPushButton* spdNatureSortie;
    QListWidget* dbgrdNatureSortie;
    QLineEdit* dbedtQuantite;
    QLabel* dbtextUniteMesure;
    QLabel* lblStock2;
    QLabel* lblNouvStock2;
    QLabel* lblTVA2;
    QLabel* lblTaxe2;
    QLabel* lblTaxeM2;
    QLabel* lblTVA3;
    QLabel* lblTaxe3;
    QLabel* lblTaxeM3;
    QLabel* dbtextPU;
    QLabel* lblTotTTC2;
    QLineEdit* dbedtObservation;
    QPushButton* btnSuivant;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    void btnOKClick();
    void btnSuivantClick();
    void btnAnnulerClick();
    void btnAideClick();
    void ChangementArticle();
    void Calcul();
    void spdDateClick();
    void mskDateExit();
    void rdbSortieAlimentaireClick();
    void rdbSortieAutreClick();
    void dbedtQuantiteChange();
    void dbedtQuantiteExit();
    void spdNatureSortieClick();

protected:
    void FormCreate();
    void FormShow() override;

private:
    void build();
    void save(QPushButton* button);
    bool foodExitType() const;
    // The exit's stock figure: the opening article's stock before as kept at opening, any
    // other article's stock as read.
    double stockBefore() const;
    void showRates();

    WorkingState& state_;
    TdmMain& dm_;
    ExitMode mode_;
    std::unique_ptr<ArticleLists> articles_;
    std::optional<ArticleFacts> article_;
    purchasing::Movement opening_; // the exit as stored, in modification and view
    double unitPrice_ = 0;
    TaxRates rates_;
    bool suivant_ = false;
    std::optional<qint64> saved_;
};

} // namespace stock
