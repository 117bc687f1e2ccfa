#pragma once
// The main window of rightsdesk: the menus (their object names are those of the MENU rows
// of the domain PRO), the tool panel, the status bar and the child windows.
#include <QPointer>

#include "platform/forms/MainFrame.h"

class QAction;
class QLabel;
class QMenu;
class QToolButton;

namespace rightsdesk
{

class TDm_Main;
class TFm_DroitAcces;
class TFm_GesProfil;

class Tfm_Main : public forms::MainFrame
{
public:
    explicit Tfm_Main(TDm_Main& dm, QWidget* parent = nullptr);
    ~Tfm_Main() override;

    // The start-up checks (ControleLancement, the help file, the display options); false
    // when the run must end (the reason shown).
    bool FormCreate();

    TDm_Main& dm;

    QMenu* mnuFichier;
    QMenu* mnuAffichage;
    QMenu* mnuFenetre;
    QMenu* mnuAide;
    QAction* Droits_acces;
    QAction* Profils;
    QAction* Quitter;
    QAction* Nommenus;
    QAction* Barredoutils;
    QAction* Barredetat;
    QAction* Options;
    QAction* Cascade;
    QAction* Mosaique;
    QAction* Fermer;
    QAction* Fermertout;
    QAction* rubriquesdaide;
    QAction* Aproposde;
    QWidget* pnlOutils;
    QLabel* pnlUtilisateur;
    QLabel* pnlDate;
    QLabel* pnlChemin;

    void Droits_accesClick();
    void ProfilsClick();
    void QuitterClick();
    void NommenusClick();
    void BarredoutilsClick();
    void BarredetatClick();
    void OptionsClick();
    void MosaiqueClick();
    void rubriquesdaideClick();
    void AproposdeClick();

    // Shows the bars as gBarreOutils and gBarreEtat say, and ticks their items.
    void appliqueBarres();

    TFm_DroitAcces* fenetreDroits() const;
    TFm_GesProfil* fenetreProfils() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool ControleLancement();
    void ChargeOptionsAffichage();
    QToolButton* boutonOutil(const QString& name, const QString& hint, QAction* action);

    QPointer<TFm_DroitAcces> droits_;
    QPointer<TFm_GesProfil> profils_;
    bool quitter_ = false;
};

} // namespace rightsdesk
