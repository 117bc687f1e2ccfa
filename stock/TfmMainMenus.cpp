// The main window's menu mmuALIM and tool bar: building them from the menu tree, the rights
// pass, the visibility rules of the tool bar and the budget menus, the dispatch of the
// feature items and the items that act on the window itself.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "platform/db/Error.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/ShowHelp.h"
#include "stock/MainMenu.h"
#include "stock/TfmMain.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/ui/MenuDispatch.h"

namespace stock
{
namespace
{

// Compared with the names and parents in the menu table, so both must match it letter for letter;
// otherwise the Dotations rules of passeDroits, prepareMenusDotations and appliqueMenusPrevision
// find no entry.
const QString kGDotations = QStringLiteral("mitGDotations");
const QString kGDBudget = QStringLiteral("mitGDBudget");

// An entry becomes a submenu only because another entry names it as parent; the table has no flag
// for it. Call it with a non-empty name: an empty one would match the first top-level entry.
bool estParent(const QString& name)
{
    for (const MenuEntry& e : mainMenuEntries())
        if (e.parent == name)
            return true;
    return false;
}

} // namespace

// Works in one pass over the table, so a parent has to stand before its children: menus.value()
// gives nullptr for a parent not met yet, and the child would land on the menu bar itself.
void TfmMain::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mmuALIM"));
    QHash<QString, QMenu*> menus;
    for (const MenuEntry& e : mainMenuEntries()) {
        QMenu* parentMenu = e.parent.isEmpty() ? nullptr : menus.value(e.parent);
        // An entry without a name is a separator. It never enters items_, so no later visibility
        // rule can reach it.
        if (e.name.isEmpty()) {
            if (parentMenu)
                parentMenu->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (estParent(e.name)) {
            QMenu* menu = parentMenu ? parentMenu->addMenu(e.caption) : bar->addMenu(e.caption);
            menu->setObjectName(e.name);
            menus.insert(e.name, menu);
            action = menu->menuAction();
        } else {
            action = parentMenu ? parentMenu->addAction(e.caption) : bar->addAction(e.caption);
            action->setCheckable(e.checkable);
            // Checkable items start ticked; appliqueOptionsAffichage later sets the two bar items
            // from the stored options.
            action->setChecked(e.checkable);
            const QString name = e.name;
            // Only leaves are connected, since a submenu's action just opens it. The name is
            // captured by value because the handler runs long after this loop.
            forms::connectHandler(
                this, action, &QAction::triggered, [this, name] { mitClick(name); });
        }
        action->setObjectName(e.name);
        action->setStatusTip(e.hint);
        items_.insert(e.name, action);
        // passeDroits reads this map to tell the second level from deeper ones.
        itemParents_.insert(e.name, e.parent);
    }
}

void TfmMain::buildToolBar()
{
    toolBar_ = addToolBar(QStringLiteral("Barre d'outils"));
    toolBar_->setObjectName(QStringLiteral("pnToolsBarMain"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Hides the bar's built-in show/hide action, which would change the bar without updating
    // gBarreOutils or the tick of mitABarreoutils.
    toolBar_->toggleViewAction()->setVisible(false);
    for (const ToolButtonEntry& b : toolButtonEntries()) {
        // Bevel2 stands before the orders, Bevel1 before the daily sheet.
        if (b.name == QLatin1String("SpdBtnCommande") || b.name == QLatin1String("SpdBtnFCJ")) {
            QAction* bevel = toolBar_->addSeparator();
            const QString name = b.name == QLatin1String("SpdBtnCommande")
                ? QStringLiteral("Bevel2")
                : QStringLiteral("Bevel1");
            bevel->setObjectName(name);
            // Registered like an item so that prepareBarreOutils can show or hide the separator by
            // name.
            items_.insert(name, bevel);
        }
        auto* action = new QAction(b.hint, this);
        action->setObjectName(b.name);
        action->setToolTip(b.hint);
        action->setStatusTip(b.hint);
        toolBar_->addAction(action);
        if (QWidget* button = toolBar_->widgetForAction(action))
            button->setObjectName(b.name);
        // The button passes its menu item's name, not its own, to mitClick, so both run the same
        // handler. Buttons share items_ with the menu, so a name used in both would replace the
        // earlier action.
        const QString target = b.menuItem;
        forms::connectHandler(
            this, action, &QAction::triggered, [this, target] { mitClick(target); });
        items_.insert(b.name, action);
    }
}

QAction* TfmMain::item(const QString& name) const
{
    return items_.value(name);
}

// Tells the action's own flag, not whether it can be seen on screen: an item under a hidden parent
// still answers true, and the answer is valid before the window is shown. An unknown name gives
// false.
bool TfmMain::visible(const QString& name) const
{
    const QAction* a = item(name);
    return a && a->isVisible();
}

// Unknown names are ignored. The loops over the Dotations entries rely on it, as they may pass the
// empty name of a separator.
void TfmMain::setVisible(const QString& name, bool visible)
{
    if (QAction* a = item(name))
        a->setVisible(visible);
}

QString TfmMain::captionOf(const QString& name) const
{
    const QAction* a = item(name);
    return a ? a->text() : name;
}

// Sets the visibility flags from which prepareBarreOutils and the FormCreate snapshots
// gGererDotations and gVoirDotations are derived, so it has to run before them.
void TfmMain::passeDroits(const std::function<bool(const QString&)>& droitAcces)
{
    const auto& entries = mainMenuEntries();
    auto premierNiveau = [](const MenuEntry& e) { return e.parent.isEmpty(); };
    auto deuxiemeNiveau = [&](const MenuEntry& e) {
        return !e.parent.isEmpty() && itemParents_.value(e.parent).isEmpty();
    };
    // Every item of the two first levels hidden (separators stay), then shown when allowed;
    // the third level follows its parent.
    for (const MenuEntry& e : entries)
        if (!e.name.isEmpty() && (premierNiveau(e) || deuxiemeNiveau(e)))
            setVisible(e.name, false);
    for (const MenuEntry& top : entries) {
        if (top.name.isEmpty() || !premierNiveau(top))
            continue;
        setVisible(top.name, droitAcces(top.name));
        // A child gets its own answer even when its top item is refused; the hidden parent is then
        // what keeps it out of reach.
        for (const MenuEntry& e : entries)
            if (!e.name.isEmpty() && e.parent == top.name)
                setVisible(e.name, droitAcces(e.name));
    }
    // The Dotations items the pass allowed; outside the food domain only the forecast,
    // which opens the non-food budget.
    dotationsAutorisees_.clear();
    // Collected before the domain restriction below, so the set holds the rights alone and may
    // contain items which that restriction hides. appliqueMenusPrevision has to allow for this.
    for (const MenuEntry& e : entries)
        if (e.parent == kGDotations && visible(e.name))
            dotationsAutorisees_.insert(e.name);
    if (!globale::domaineAlimentaire() && visible(kGDotations)) {
        for (const MenuEntry& e : entries)
            if (e.parent == kGDotations && e.name != kGDBudget)
                setVisible(e.name, false);
    }
    // After the loops on purpose: these two stay visible whatever droitAcces answered.
    setVisible(QStringLiteral("mitFichier"), true);
    setVisible(QStringLiteral("mitFQuitter"), true);
    if (QAction* about = item(QStringLiteral("mitAAproposdeTORVEL")))
        about->setText(QStringLiteral("A propos de ") + globale::gNomDomaine.toUpper());
}

void TfmMain::appliqueOptionsAffichage()
{
    // Only "O" means shown; any other value hides the bar. LoadDisplayOptions starts from "O", so
    // a user without a stored row sees both bars.
    const bool barreOutils = globale::gBarreOutils == QLatin1String("O");
    const bool barreEtat = globale::gBarreEtat == QLatin1String("O");
    // setChecked emits toggled, not triggered, so setting the tick here doesn't run mitClick.
    if (QAction* a = item(QStringLiteral("mitABarreoutils")))
        a->setChecked(barreOutils);
    if (QAction* a = item(QStringLiteral("mitABarreetat")))
        a->setChecked(barreEtat);
    SetControlVisible(toolBar_, barreOutils);
    SetControlVisible(statusBar(), barreEtat);
}

// Derives each button from the current flag of its menu item. rafraichit calls
// prepareMenusDotations afterwards, which may still change SpdBtnCN.
void TfmMain::prepareBarreOutils()
{
    const bool alimentaire = globale::domaineAlimentaire();
    // Separators start hidden and come back only with a button of their group, so none is left
    // standing alone. Outside the food domain fcj and cn are both false, and Bevel1 stays hidden.
    setVisible(QStringLiteral("Bevel1"), false);
    setVisible(QStringLiteral("Bevel2"), false);
    setVisible(QStringLiteral("SpdBtnArticle"), visible(QStringLiteral("mitFArticle")));
    const bool stock = visible(QStringLiteral("mitGStock"));
    setVisible(QStringLiteral("SpdBtnEntrees"), stock);
    setVisible(QStringLiteral("SpdBtnSorties"), stock);
    const bool achats = visible(QStringLiteral("mitGAchats"));
    setVisible(QStringLiteral("SpdBtnCommande"), achats);
    setVisible(QStringLiteral("SpdBtnLivraison"), achats);
    if (achats)
        setVisible(QStringLiteral("Bevel2"), true);
    const bool fcj = alimentaire && visible(QStringLiteral("mitVStock"));
    setVisible(QStringLiteral("SpdBtnFCJ"), fcj);
    const bool cn = alimentaire && visible(QStringLiteral("mitVDotations"));
    setVisible(QStringLiteral("SpdBtnCN"), cn);
    if (fcj || cn)
        setVisible(QStringLiteral("Bevel1"), true);
}

// Uses the snapshots taken in FormCreate because the flags themselves are overwritten here. With
// Dotations allowed, a change of FActivite from 1 to 2 hides the menu; back at 1, visible() would
// answer false, while gGererDotations is still true and restores it.
void TfmMain::prepareMenusDotations()
{
    // Outside the food domain lisEtablissementEtActivite leaves FActivite at 1, so this branch
    // serves that domain too.
    if (state_.FActivite == 1) {
        setVisible(kGDotations, globale::gGererDotations);
        if (globale::gVoirDotations) {
            setVisible(QStringLiteral("mitVDotations"), true);
            setVisible(QStringLiteral("SpdBtnCN"), true);
        }
    } else {
        // Another activity than the food management is current.
        setVisible(kGDotations, false);
        setVisible(QStringLiteral("mitVDotations"), false);
        setVisible(QStringLiteral("SpdBtnCN"), false);
    }
    if (!globale::domaineAlimentaire()) {
        setVisible(QStringLiteral("mitVSFcj"), false);
        setVisible(QStringLiteral("mitVSFca"), false);
    }
}

// Without a forecast ("N") only mitGDBudget can remain. With one, the food domain gets back what
// the rights pass allowed; elsewhere the early return matters, because dotationsAutorisees_ would
// bring back items the domain rule has hidden.
void TfmMain::appliqueMenusPrevision()
{
    const bool sansPrevision = state_.FPrevisionRecette == QLatin1String("N");
    // With a forecast only the food domain shows the other items again.
    if (!sansPrevision && !globale::domaineAlimentaire())
        return;
    for (const MenuEntry& e : mainMenuEntries()) {
        if (e.parent != kGDotations || e.name.isEmpty())
            continue;
        const bool autorise = dotationsAutorisees_.contains(e.name);
        // The right counts in both cases: without a forecast, a user not allowed mitGDBudget sees
        // none of these items.
        setVisible(e.name, sansPrevision ? e.name == kGDBudget && autorise : autorise);
    }
}

// Looks first among the window's own items, which need no data module and work even when dm_ is
// null; other names go to the registered feature handler.
void TfmMain::mitClick(const QString& name)
{
    using Handler = void (TfmMain::*)();
    static const QHash<QString, Handler> fenetre = {
        { QStringLiteral("mitFQuitter"), &TfmMain::mitFQuitterClick },
        { QStringLiteral("mitABarreoutils"), &TfmMain::mitABarreoutilsClick },
        { QStringLiteral("mitABarreetat"), &TfmMain::mitABarreetatClick },
        { QStringLiteral("mitNCascade"), &TfmMain::mitNCascadeClick },
        { QStringLiteral("mitNMosaique"), &TfmMain::mitNMosaiqueClick },
        { QStringLiteral("mitNFermer"), &TfmMain::mitNFermerClick },
        { QStringLiteral("mitNToutfermer"), &TfmMain::mitNToutfermerClick },
        { QStringLiteral("mitARubriquedaideTORVEL"), &TfmMain::mitARubriquedaideTORVELClick },
    };
    if (const auto it = fenetre.constFind(name); it != fenetre.constEnd()) {
        (this->*it.value())();
        return;
    }
    const MenuHandler* handler = menuHandler(name);
    if (!handler || !dm_) {
        // Never pretend: the feature is not part of this version.
        forms::information(fonctionNonDisponible(captionOf(name)));
        return;
    }
    // The context is a local that ends with this call, so a handler must not keep a pointer to it
    // for later work. Its last callback lets a handler that changed the working state have the
    // caption, bars and Dotations items redone.
    MenuContext context { this, state_, *dm_, [this](QWidget* child) { addChild(child); },
        [this] { rafraichit(); } };
    (*handler)(context);
}

void TfmMain::mitFQuitterClick()
{
    // close() leads to closeEvent, which asks nothing more and releases the child windows and the
    // data module once no modal window is open.
    if (forms::confirm(QStringLiteral("Voulez-vous sortir de l'application ?")))
        close();
}

void TfmMain::mitABarreoutilsClick()
{
    // Qt flips the tick before it emits triggered, so isChecked() is already the new state.
    // Storing it in the global matters: rafraichit applies gBarreOutils again and would otherwise
    // undo the choice.
    const bool shown = item(QStringLiteral("mitABarreoutils"))->isChecked();
    globale::gBarreOutils = shown ? QStringLiteral("O") : QStringLiteral("N");
    SetControlVisible(toolBar_, shown);
}

void TfmMain::mitABarreetatClick()
{
    const bool shown = item(QStringLiteral("mitABarreetat"))->isChecked();
    globale::gBarreEtat = shown ? QStringLiteral("O") : QStringLiteral("N");
    SetControlVisible(statusBar(), shown);
}

void TfmMain::mitNCascadeClick()
{
    cascade();
}

void TfmMain::mitNMosaiqueClick()
{
    // The tiling the user prefers: "H" windows one above the other, each the whole width;
    // "V" side by side, each the whole height.
    QList<QMdiSubWindow*> fenetres;
    // Minimized windows keep their place and take no share of the area.
    for (QMdiSubWindow* w : mdiArea()->subWindowList())
        if (!w->isMinimized())
            fenetres.append(w);
    // Also keeps the divisions by n below from dividing by zero.
    if (fenetres.isEmpty())
        return;
    const QRect zone = mdiArea()->viewport()->rect();
    const int n = int(fenetres.size());
    // Any value but "V" tiles as "H", the default set by LoadDisplayOptions.
    const bool horizontal = globale::gMosaique != QLatin1String("V");
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = fenetres.at(i);
        // Leaves the maximized state first, so that the geometry set below applies to a normal
        // window.
        w->showNormal();
        if (horizontal) {
            // Integer division may leave a few pixels unused at the edge: a height of 1000 for 3
            // windows gives 333 each, at 0, 333 and 666, with 1 pixel left over.
            const int h = zone.height() / n;
            w->setGeometry(0, i * h, zone.width(), h);
        } else {
            const int l = zone.width() / n;
            w->setGeometry(i * l, 0, l, zone.height());
        }
    }
}

void TfmMain::mitNFermerClick()
{
    closeActive();
}

void TfmMain::mitNToutfermerClick()
{
    // Closes the child windows only; the data module stays and the run goes on, unlike in
    // closeEvent.
    closeAll();
}

void TfmMain::mitARubriquedaideTORVELClick()
{
    forms::showHelpContents();
}

} // namespace stock
