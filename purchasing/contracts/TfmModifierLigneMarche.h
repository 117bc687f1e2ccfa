#pragma once
#include <QDate>

#include <vector>

#include "platform/forms/Form.h"
#include "purchasing/contracts/PlannedPurchaseWrites.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace forms
{
class DateEdit;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// The line dialog of a contract's planned purchases ("Prévisions d'achats de l'article"):
// the article and supplier (by code or name, "+" to create either), the planned quantity and
// the indicative price, what was bought so far and its share of the plan, and an optional
// replacement supplier from a date. OK saves the line in one save after its checks; a planned
// quantity of 0 asks whether the incomplete line goes.
class TfmModifierLigneMarche : public forms::Form
{
public:
    enum class Mode { Creation, Modification, View };

    TfmModifierLigneMarche(WorkingState& state, TdmMain& dm, const ContractRow& contract, Mode mode,
        const PlannedPurchase& line, qint64 fournisseurChoisi = 0, QWidget* parent = nullptr);
    ~TfmModifierLigneMarche() override;

    QComboBox* cmbCodeArt;
    QComboBox* cmbLibelleArt;
    QPushButton* btnAjoutArticle;
    QComboBox* cmbCodeFou;
    QComboBox* cmbLibelleFou;
    QPushButton* btnAjoutFou;
    QLineEdit* edtPrevision;
    QLabel* lblUnite;
    QLineEdit* edtPU;
    QLabel* lblQteAchats;
    QLabel* lblValAchats;
    QLabel* lblPourcentage;
    QCheckBox* chkRemplacement;
    QGroupBox* grpRemplacement;
    QComboBox* cmbCodeFou2;
    QComboBox* cmbLibelleFou2;
    forms::DateEdit* mskDateFou2;
    QPushButton* spdDateFou2;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnFermer;
    QPushButton* btnAide;

    void btnOKClick();
    void btnAnnulerClick();
    void btnAideClick();
    void btnAjoutArticleClick();
    void btnAjoutFouClick();
    void spdDateFou2Click();
    void chkRemplacementClick();
    void edtPrevisionExit();

    // The line saved by OK (its article), 0 when none.
    qint64 savedArticle() const { return saved_; }

protected:
    void FormCreate();

private:
    void readLists();
    qint64 chosen(const QComboBox* box) const;
    void choose(QComboBox* code, QComboBox* name, qint64 id);
    void link(QComboBox* code, QComboBox* name, std::function<void()> changed = {});
    void fillReplacements();
    void updateReplacement();
    void showPercentage();

    WorkingState& state_;
    TdmMain& dm_;
    ContractRow contract_;
    Mode mode_;
    PlannedPurchase read_;
    qint64 saved_ = 0;
    std::vector<std::pair<qint64, QString>> suppliers_;
    std::vector<std::pair<qint64, QString>> units_; // article id, unit label
};

} // namespace stock
