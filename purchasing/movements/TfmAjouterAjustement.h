#pragma once
#include <memory>
#include <optional>

#include "platform/forms/Form.h"
#include "purchasing/movements/MovementFields.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace forms
{
class DateEdit;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// A stock adjustment of one article ("Création d'une correction de stock sur un article"):
// its date, article, signed quantity (a minus sign takes from the stock) and justification,
// valued at the article's valuation price. OK saves it in one save.
class TfmAjouterAjustement : public forms::Form
{
public:
    TfmAjouterAjustement(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);
    ~TfmAjouterAjustement() override;

    std::optional<qint64> saved() const { return saved_; }

    forms::DateEdit* mskDate;
    QPushButton* spdDate;
    QComboBox* rxdblkcmbCodeArt;
    QComboBox* rxdblkcmbLibelleArt;
    QLineEdit* dbedtQuantite;
    QLabel* dbtextUniteC;
    QLabel* dbtextPU;
    QLineEdit* dbedtJustificatif;
    QPushButton* spdJustificatif;
    QListWidget* dbgdrJustificatif;
    QLabel* dbtextStockAvant;
    QLabel* lblStockApres2;
    QPushButton* BtnOK;
    QPushButton* BtnAnnuler;
    QPushButton* BtnAide;

    void BtnOKClick();
    void BtnAnnulerClick();
    void BtnAideClick();
    void rxdblkcmbCodeArtChange();
    void dbedtQuantiteChange();
    void dbedtQuantiteExit();
    void mskDateExit();
    void spdDateClick();
    void spdJustificatifClick();

protected:
    void FormCreate();

private:
    WorkingState& state_;
    TdmMain& dm_;
    std::unique_ptr<ArticleLists> articles_;
    std::optional<ArticleFacts> article_;
    double unitPrice_ = 0;
    std::optional<qint64> saved_;
};

} // namespace stock
