#pragma once
#include <QString>

#include <optional>

#include "platform/forms/Form.h"
#include "purchasing/movements/MovementWrites.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace stock
{

struct WorkingState;

// "Correction du prix moyen pondéré": after the correction of an entry moved the weighted
// average prices, the user confirms or changes them before the correction's save commits.
// The prices are shown and read at the precision of unit prices (one decimal more than the
// amounts, none when the amounts have none), so that OK without a change keeps them exactly.
// With the same article corrected and chosen, only the second price is edited.
class TfmModifierPMP : public forms::Form
{
public:
    // `corrected` and `chosen`: the code and label of each article.
    TfmModifierPMP(WorkingState& state, const purchasing::PriceCheck& check,
        const std::pair<QString, QString>& corrected, const std::pair<QString, QString>& chosen,
        QWidget* parent = nullptr);

    // The prices confirmed by OK; nothing after Annuler or a close without saving.
    std::optional<purchasing::ConfirmedPrices> confirmed() const { return confirmed_; }

    QGroupBox* grpACorriger;
    QGroupBox* grpCorrection;
    QLabel* lblCodeArticleACorriger;
    QLabel* lblLibelleArticleACorriger;
    QLabel* lblcodeArticle;
    QLabel* lblLibelleArticle;
    QLineEdit* edtPMP;
    QLineEdit* edtPMP2;
    QPushButton* btnOK;
    QPushButton* BtnAnnuler;
    QPushButton* btnAide;

    void btnOKClick();
    void BtnAnnulerClick();
    void btnAideClick();
    void edtPMPExit() { priceExit(edtPMP); }
    void edtPMP2Exit() { priceExit(edtPMP2); }

private:
    void priceExit(QLineEdit* edit);
    double price(const QLineEdit* edit) const;

    WorkingState& state_;
    std::optional<purchasing::ConfirmedPrices> confirmed_;
};

} // namespace stock
