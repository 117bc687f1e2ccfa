/*
 * Declares the child window in which a profile is chosen and the menu rights of its domains are
 * changed. The main window constructs it, calls FormCreate() and adds it to its MDI area only when
 * that returned true. The profile selected, the domain selected and the menu tree are kept as
 * members between events.
 */
#pragma once
// The profiles window: the profiles of the establishment with their domains, and for the
// profile selected, the menu rights of each of its domains.
#include "rights/rightsdesk/UOutils.h"

#include <vector>

#include "rights/rightsdesk/MenuTree.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace forms
{
class EditGrid;
}

namespace rightsdesk
{

class Tfm_Main;

class TFm_GesProfil : public FenetreFille
{
public:
    explicit TFm_GesProfil(Tfm_Main& main);

    // Comes after the constructor and before the window is shown; on false the caller deletes the
    // window instead of keeping it.
    bool FormCreate();

    QTabWidget* pcProfils;
    forms::EditGrid* tsProEtab;
    forms::EditGrid* tsModulesAsso;
    forms::EditGrid* tsModulesProfil;
    forms::EditGrid* tsMenus;
    QLineEdit* edtRecherche;
    QLabel* lblProfil;
    QLabel* lblDomaines;
    QLabel* lblFonctionnalites;
    QLabel* lblNonModifiable;
    QPushButton* btnCreer;
    QPushButton* btnModifier;
    QPushButton* btnSupprimer;
    QPushButton* btnTousDroits;
    QPushButton* btnAucunDroit;
    QPushButton* btnOK;
    QPushButton* btnAnnuler;

    void btnCreerClick();
    void btnModifierClick();
    void btnSupprimerClick();
    void btnOKClick();
    void btnAnnulerClick();
    void tsMenusClick(int row);
    void toutCocher(int value);

    int profilSel() const { return profilSel_; }
    // Hands out a reference to the member, not a copy, so it must not be kept beyond the window's
    // life.
    const std::vector<MenuTreeRow>& arbre() const { return arbre_; }

protected:
    bool nonEnregistre() const override;

private:
    bool chargeProfils();
    void selectionneProfil();
    void pageChangee(int page);
    void entreDroits();
    void choisitDomaine();
    void afficheArbre();
    void chargeDroits();
    bool sauveDroits();
    void marqueDroitsDefinis(int row);
    void modifie(bool on);
    void lanceDialogue(int profil);
    void droitsModifiables(bool on, const QString& raison);
    bool estAdministrateur() const;

    Tfm_Main& main_;
    int profilSel_ = -1;
    QString nomProfil_;
    int domaineSel_ = 0;
    std::vector<MenuTreeRow> arbre_;
    bool lectureSeule_ = false;
    int page_ = 0;
    bool charge_ = false;
};

} // namespace rightsdesk
