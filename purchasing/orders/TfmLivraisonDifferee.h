#pragma once
#include <QDate>

#include <optional>

#include "platform/forms/Form.h"

class QPushButton;

namespace forms
{
class DateEdit;
} // namespace forms

namespace stock
{

struct WorkingState;

// "Saisie de la date de la prochaine livraison pour la cde entière": the next delivery date
// of every open line of an order, between the 1st of January of this year and the 31st of
// December of the next; today at opening.
class TfmLivraisonDifferee : public forms::Form
{
public:
    explicit TfmLivraisonDifferee(WorkingState& state, QWidget* parent = nullptr);
    ~TfmLivraisonDifferee() override;

    // Shows the dialog; the date confirmed by OK, nothing after Annuler or a close.
    static std::optional<QDate> ask(WorkingState& state, QWidget* parent = nullptr);

    // The date typed (two-digit years read as 20yy).
    std::optional<QDate> date() const;

    forms::DateEdit* mskDateLivraison;
    QPushButton* spdDateLivraison;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;
    QPushButton* btnAide;

    bool mskDateLivraisonExit();
    void spdDateLivraisonClick();
    void btnOKClick();
    void btnAnnulerClick();
    void btnAideClick();

protected:
    void FormCreate();

private:
    QDate today() const;

    WorkingState& state_;
};

} // namespace stock
