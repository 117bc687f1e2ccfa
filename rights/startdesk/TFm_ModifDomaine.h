#pragma once
#include "platform/forms/Form.h"

class QLineEdit;
class QPushButton;

namespace startdesk
{

class TDm_Chargement;

// The renaming of the domain gDomaineId (named gNomDomaine). A domain name is a fixed
// head (characters 1 to 13), three blanks and a free part of at most 20 characters; only
// the free part is edited. On close gNouveauNomDomaine holds the name the domain has.
class TFm_ModifDomaine : public forms::Form
{
public:
    explicit TFm_ModifDomaine(TDm_Chargement& dm, QWidget* parent = nullptr);

    void btbValiderClick();
    void btbAnnulerClick();
    bool modifie() const { return FModifie; }

    QLineEdit* LblActuel;
    QLineEdit* EdtNouveau1;
    QLineEdit* EdtNouveau2;
    QPushButton* btbValider;
    QPushButton* btbAnnuler;
    QPushButton* btbAide;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    bool closeQuestionNeeded() const override { return FModifie; }

private:
    void FormCreate();

    TDm_Chargement& dm_;
    bool FModifie = false;
};

} // namespace startdesk
