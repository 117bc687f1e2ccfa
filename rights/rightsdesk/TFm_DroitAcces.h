#pragma once
// The users window: the users of the establishment and, for the one selected, the
// profiles the user holds here.
#include "rights/rightsdesk/UOutils.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace forms
{
class EditGrid;
}

namespace rightsdesk
{

class Tfm_Main;

class TFm_DroitAcces : public FenetreFille
{
public:
    explicit TFm_DroitAcces(Tfm_Main& main);

    // Loads the lists; false (the reason shown) when the window must not open.
    bool FormCreate();

    forms::EditGrid* tsUtils;
    forms::EditGrid* tsProfils;
    QRadioButton* rbNom;
    QRadioButton* rbLogin;
    QLabel* lblRecherche;
    QLineEdit* edtRecherche;
    QPushButton* btnCreer;
    QPushButton* btnModifier;
    QPushButton* btnSupprimer;
    QPushButton* btnTous;
    QPushButton* btnAucun;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;

    void btnCreerClick();
    void btnModifierClick();
    void btnSupprimerClick();
    void btnTousClick();
    void btnAucunClick();
    void btnOKClick();
    void btnAnnulerClick();
    void rbTriClick();
    void edtRechercheChange();
    void tsProfilsClick(int row);

    // The profiles window changed the profiles: the list again, ticks kept.
    void rechargeProfils();
    // The user of the current row (0 without one).
    int utilisateurCourant() const;

protected:
    bool nonEnregistre() const override;

private:
    bool chargeUtilisateurs();
    bool chargeProfils();
    void cocheProfils(int utilisateur);
    bool questionModifies(int row, bool changementTri = false);
    void modifie(bool on);
    void activeUtilisateurs(bool on);
    void lanceDialogue(int utilisateur);

    Tfm_Main& main_;
    bool changeEnCours_ = false;
};

} // namespace rightsdesk
