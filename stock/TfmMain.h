#pragma once
#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

#include "platform/forms/MainFrame.h"
#include "stockcore/base/WorkingState.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace stock
{

class TdmMain;
class TdmMainAhead;
class TdmProfils;

// The stock program's main window (fmMain): the menu mmuALIM, the tool bar pnToolsBarMain,
// the status bar stbpiedpage and the child windows, and for the whole run the working
// state that every feature reads (state()) and the main data module (dm()).
//
// Creating the window builds its menus and bars and reads nothing. FormCreate() then runs
// the start-up: profiles database (installation row, rights pass, display options,
// identity), stock database, parameters of the year, revenue forecast, welcome dialog,
// first initialisation of a new database, working date, activity, tool bar, budget menus.
// It returns false when the run must end: the reason has been shown, nothing was written
// and the window must not be shown.
//
// Each menu item and tool button is an action named after its component (findChild or
// item()). Choosing a feature item runs the handler registered for it (MenuDispatch.h);
// an item without one says that the function is not available in this version.
class TfmMain : public forms::MainFrame
{
public:
    explicit TfmMain(QWidget* parent = nullptr);
    ~TfmMain() override;

    // The start-up (see above); false: end of run.
    bool FormCreate();
    // The profiles module that the launch check connected: the start-up reads through it
    // instead of connecting again; it goes once the window has been drawn.
    void adopteProfils(std::unique_ptr<TdmProfils> profils);
    // Caption, status bar and the Dotations items (also run when the window is shown).
    void FormShow();
    // Ends the run: rolls back the main data module's transactions, closes the stock
    // database and frees the module (also run when the window closes).
    void FormClose();

    WorkingState& state() { return state_; }
    const WorkingState& state() const { return state_; }
    // The main data module: set by FormCreate, gone after FormClose.
    TdmMain* dm() const { return dm_.get(); }

    // The menu item, submenu or tool button of a component name (nullptr when unknown).
    QAction* item(const QString& name) const;
    QToolBar* pnToolsBarMain() const { return toolBar_; }

    // The caption of FormShow, from the working state and the globals.
    QString legende() const;

    // Choosing an item or a tool button: its handler, or the not-available message.
    void mitClick(const QString& name);

    // The rights pass over the menu, two levels deep, with `droitAcces` telling whether the
    // user's profiles allow a component name; then the domain's restrictions on the
    // Dotations items and the caption of the about item.
    void passeDroits(const std::function<bool(const QString&)>& droitAcces);
    // Reads the user's display options into the globals and applies them.
    void LoadDisplayOptions(TdmProfils& profils);
    // Applies gBarreOutils and gBarreEtat to the check marks and the bars.
    void appliqueOptionsAffichage();
    // The tool bar and the budget menus from the visibility left by the rights pass and the
    // activity.
    void prepareBarreOutils();
    void prepareMenusDotations();
    // After a feature changed the working state (working date, forecast, year end,
    // activity, display options): caption, bars and Dotations items again.
    void rafraichit();
    // The items of the Dotations management menu after the forecast changed: every item the
    // rights pass allowed when a forecast exists, only the forecast item otherwise.
    void appliqueMenusPrevision();

    // The status bar's hint: the whole bar while a hint shows, the panels back after it.
    void ShowApplicationHint(const QString& hint);
    void SetControlVisible(QWidget* control, bool visible);

    // The items that act on the window itself.
    void mitFQuitterClick();
    void mitABarreoutilsClick();
    void mitABarreetatClick();
    void mitNCascadeClick();
    void mitNMosaiqueClick();
    void mitNFermerClick();
    void mitNToutfermerClick();
    void mitARubriquedaideTORVELClick();

    QLabel* panneau(int index) const; // status panels 0 (hint), 1 (today), 2 (database)
    int FLargeurPanneau0 = 200;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    bool visible(const QString& name) const;
    void setVisible(const QString& name, bool visible);
    QString captionOf(const QString& name) const;

    // Start-up steps (TfmMain.cpp).
    void demarrageProfils();
    void ouvreParametres();
    void lisParametres();
    void lisPrevisionRecette();
    void accueilEtDateTravail();
    void lisEtablissementEtActivite();
    void finDemarrage() noexcept;

    WorkingState state_;
    std::unique_ptr<TdmMain> dm_;
    std::unique_ptr<TdmMainAhead> stockAhead_; // from the installation row to dm_
    std::unique_ptr<TdmProfils> profilsLancement_;
    QHash<QString, QAction*> items_;
    QHash<QString, QString> itemParents_; // component name -> parent component name
    QToolBar* toolBar_ = nullptr;
    QLabel* panneaux_[3] = { nullptr, nullptr, nullptr };
    QSet<QString> dotationsAutorisees_; // the Dotations management items the rights pass allowed
    bool closed_ = false;
    bool shown_ = false;
};

} // namespace stock
