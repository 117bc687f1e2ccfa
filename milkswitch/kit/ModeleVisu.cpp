/*
 * Builds a list window from a selection panel, a grid and a total strip, with one set of actions
 * shared by a menu for the main window's bar and a pop-up menu. The actions, a double click and
 * Enter in the grid end in virtual operations that a derived list overrides. On opening,
 * openListWindow first looks for an open window of the wanted class; when it finds none,
 * showListWindow configures the new one, adds it to the MDI area and merges its menu.
 */
#include "milkswitch/kit/ModeleVisu.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "milkswitch/kit/NumberEdit.h"
#include "platform/db/DataSet.h"
#include "platform/forms/CollapsiblePanel.h"
#include "platform/forms/DBGrid.h"
#include "platform/forms/DataSource.h"
#include "platform/forms/Handler.h"
#include "platform/forms/MainFrame.h"

namespace milkswitch
{

namespace
{

// The hint is cut at "|": "Ajouter|Ajouter un élément" gives the tool tip "Ajouter" and the status
// tip "Ajouter un élément"; a hint without a bar serves as both.
QAction* action(QWidget* owner, const char* name, const QString& caption, const QString& hint = {},
    const QKeySequence& shortcut = {})
{
    auto* a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    a->setStatusTip(hint.section(QLatin1Char('|'), -1));
    a->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
    a->setShortcut(shortcut);
    // With this context a shortcut answers only while the focus is in its own window, so two open
    // lists can both use Insert or F5 without making the key ambiguous.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Called through QWidget*, this is the plain QWidget::addAction, not the class's own one,
    // which needs menus that do not exist yet.
    owner->addAction(a);
    return a;
}

QAction* separator(QWidget* owner, const char* name)
{
    QAction* a = action(owner, name, QStringLiteral("-"));
    a->setSeparator(true);
    return a;
}

} // namespace

TfrmModeleVisu::TfrmModeleVisu(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmModeleVisu"));
    setWindowTitle(QStringLiteral("Modèle Visu"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    // The selection controls on a collapsible panel that cannot be closed.
    auto* titlePanel = new forms::TSpecialPanel(this);
    titlePanel->setCanClose(false);
    pnSelection = titlePanel;
    pnSelection->setObjectName(QStringLiteral("pnSelection"));
    auto* selection = new QGridLayout(pnSelection);
    selection->setContentsMargins(8, forms::kCollapsedHeight + 2, 8, 4);
    cbSelection = new QComboBox(pnSelection);
    cbSelection->setObjectName(QStringLiteral("cbSelection"));
    cbSelection->addItems({ "Tout", "Un chapitre", "Un compte", "Un Chapitre/Compte",
        "Un Code de gestion", "Un fournisseur" });
    cbSearch = new QComboBox(pnSelection);
    cbSearch->setObjectName(QStringLiteral("cbSearch"));
    cbSearch->setEditable(true);
    cbTri = new QComboBox(pnSelection);
    cbTri->setObjectName(QStringLiteral("cbTri"));
    cbTri->addItems({ "Ordre chronologique", "Imputation" });
    edAtteindre = new QLineEdit(pnSelection);
    edAtteindre->setObjectName(QStringLiteral("edAtteindre"));
    mSelAvancee = new QPlainTextEdit(pnSelection);
    mSelAvancee->setObjectName(QStringLiteral("mSelAvancee"));
    mSelAvancee->setReadOnly(true);
    // Row order matters: SetVisuOptions pairs rows 0, 1 and 2 with its flags by position.
    const std::pair<const char*, QWidget*> rows[]
        = { { "Sélectionner", cbSelection }, { "Trier par", cbTri }, { "Atteindre", edAtteindre } };
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf8(rows[i].first), pnSelection);
        label->setBuddy(rows[i].second);
        selection->addWidget(label, i, 0);
        selection->addWidget(rows[i].second, i, 1);
        // visuOptions_ starts at 0 and SetVisuOptions returns early on an unchanged value, so the
        // hidden state that 0 stands for has to be set here.
        label->hide();
        rows[i].second->hide();
    }
    // Column 2 lies outside the two columns SetVisuOptions switches, so these two stay hidden
    // until a derived list shows them.
    selection->addWidget(cbSearch, 0, 2);
    selection->addWidget(mSelAvancee, 1, 2, 2, 1);
    cbSearch->hide();
    mSelAvancee->hide();
    layout->addWidget(pnSelection);

    DBGrid_VisuListe = new forms::DBGrid(this);
    DBGrid_VisuListe->setObjectName(QStringLiteral("DBGrid_VisuListe"));
    DBGrid_VisuListe->installEventFilter(this);
    layout->addWidget(DBGrid_VisuListe, 1);

    pnTotal = new QWidget(this);
    pnTotal->setObjectName(QStringLiteral("pnTotal"));
    auto* total = new QHBoxLayout(pnTotal);
    total->addStretch();
    auto* totalLabel = new QLabel(QStringLiteral("Total "), pnTotal);
    nbcTotal = new TNombreCurrency(pnTotal);
    nbcTotal->setObjectName(QStringLiteral("nbcTotal"));
    total->addWidget(totalLabel);
    total->addWidget(nbcTotal);
    totalLabel->hide();
    nbcTotal->hide();
    pnTotal->hide();
    layout->addWidget(pnTotal);

    ActionAjouter = action(this, "ActionAjouter", QStringLiteral("&Ajouter..."),
        QStringLiteral("Ajouter|Ajouter un élément"), QKeySequence(Qt::Key_Insert));
    ActionModifier = action(this, "ActionModifier", QStringLiteral("&Modifier..."),
        QStringLiteral("Modifier|Modifier un élément"));
    ActionSupprimer = action(this, "ActionSupprimer", QStringLiteral("&Supprimer"),
        QStringLiteral("Supprimer|Supprimer un élément"), QKeySequence(Qt::Key_Delete));
    ActionSeparateur1 = separator(this, "ActionSeparateur1");
    ActionVisualiser = action(this, "ActionVisualiser", QStringLiteral("Visualiser..."),
        QStringLiteral("Visualiser|Afficher un élément"));
    ActionSeparateur2 = separator(this, "ActionSeparateur2");
    ActionImprimer = action(this, "ActionImprimer", QStringLiteral("Im&primer..."),
        QStringLiteral("Imprimer "), QKeySequence(Qt::CTRL | Qt::Key_P));
    ActionSeparateur3 = separator(this, "ActionSeparateur3");
    ActionActualiser = action(this, "ActionActualiser", QStringLiteral("A&ctualiser"),
        QStringLiteral("Actualiser|Actualiser les données"), QKeySequence(Qt::Key_F5));

    MainMenu = new QMenu(QStringLiteral("Selection"), this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    for (QAction* a :
        { ActionAjouter, ActionModifier, ActionSupprimer, ActionSeparateur1, ActionVisualiser,
            ActionSeparateur2, ActionImprimer, ActionSeparateur3, ActionActualiser }) {
        MainMenu->addAction(a);
        PopupMenu->addAction(a);
    }
    PopupMenu->setDefaultAction(ActionModifier);
    DBGrid_VisuListe->setContextMenuPolicy(Qt::CustomContextMenu);
    forms::connectHandler(PopupMenu, DBGrid_VisuListe, &QWidget::customContextMenuRequested,
        [this](
            const QPoint& at) { PopupMenu->popup(DBGrid_VisuListe->viewport()->mapToGlobal(at)); });

    // Calling through a member pointer keeps virtual dispatch, so a list's own Ajoute runs
    // although the connection is made in this constructor.
    auto run = [this](QAction* a, void (TfrmModeleVisu::*op)()) {
        forms::connectHandler(this, a, &QAction::triggered, [this, op] { (this->*op)(); });
    };
    run(ActionAjouter, &TfrmModeleVisu::Ajoute);
    run(ActionModifier, &TfrmModeleVisu::ActionModifierExecute);
    run(ActionSupprimer, &TfrmModeleVisu::Supprime);
    run(ActionVisualiser, &TfrmModeleVisu::Visualise);
    run(ActionImprimer, &TfrmModeleVisu::Imprime);
    run(ActionActualiser, &TfrmModeleVisu::Rafraichir);
    forms::connectHandler(this, DBGrid_VisuListe, &QAbstractItemView::doubleClicked,
        [this] { ActionModifierExecute(); });
    SetFormMode(TFormMode::fmNone);
}

// Defined here because destroying the unique_ptr needs the full DataSource type, which the header
// only declares.
TfrmModeleVisu::~TfrmModeleVisu() = default;

// The mode is stored for FormMode() and does not enter the test below. Qt disables an action while
// it is hidden, so the shortcuts of the hidden ones do not fire. The separator kept visible
// divides "Modifier" from actions a list adds.
void TfrmModeleVisu::SetFormMode(TFormMode mode)
{
    formMode_ = mode;
    // The template's own actions only: what a list adds (its validation, its help) stays.
    for (QAction* a :
        { ActionAjouter, ActionModifier, ActionSupprimer, ActionSeparateur1, ActionVisualiser,
            ActionSeparateur2, ActionImprimer, ActionSeparateur3, ActionActualiser })
        a->setVisible(a == ActionModifier || a == ActionSeparateur1);
}

// Label and control switch together, row by row: options 5 (1 + 4) shows rows 0 and 2 and hides
// row 1. The itemAtPosition calls rely on the constructor having filled columns 0 and 1 of these
// three rows.
void TfrmModeleVisu::SetVisuOptions(unsigned options)
{
    if (options == visuOptions_)
        return;
    visuOptions_ = options;
    auto* grid = static_cast<QGridLayout*>(pnSelection->layout());
    const unsigned flags[] = { voSelectionner, voTrier, voAtteindre };
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 2; ++c)
            grid->itemAtPosition(i, c)->widget()->setVisible(options & flags[i]);
}

// The data source is rebuilt only for another dataset, compared by address; a repeated call with
// the same one just replaces the columns.
void TfrmModeleVisu::setGrid(db::DataSet& dataSet, const std::vector<forms::GridColumn>& columns)
{
    if (!dsGrilleVisu_ || dsGrilleVisu_->dataSet() != &dataSet) {
        dsGrilleVisu_
            = std::make_unique<forms::DataSource>(dataSet, QStringLiteral("dsGrilleVisu"));
        DBGrid_VisuListe->setDataSource(dsGrilleVisu_.get());
    }
    DBGrid_VisuListe->setColumns(columns);
    // A column is never narrower than its title.
    QHeaderView* header = DBGrid_VisuListe->horizontalHeader();
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            header->resizeSection(c, std::max(header->sectionSize(c), header->sectionSizeHint(c)));
    fitColumnToResize();
}

// Shadows QWidget::addAction. The first call makes the action's shortcut work in this window, the
// other two list it in the menus.
void TfrmModeleVisu::addAction(QAction* a)
{
    QWidget::addAction(a);
    MainMenu->addAction(a);
    PopupMenu->addAction(a);
}

// The key is the dataset's first field, whatever the grid's column order, so changing the order of
// the dataset's fields changes what callers get.
int TfrmModeleVisu::CleCourante() const
{
    const db::DataSet* ds = DBGrid_VisuListe->dataSet();
    if (!ds || !ds->active() || ds->isEmpty())
        return -1;
    return ds->value(ds->fieldNames().value(0)).toInt();
}

// Rows are read by number and the dataset moves once, at the match. The -1 of CleCourante ends on
// the first row unless some row has that key.
void TfrmModeleVisu::Positionne(int key)
{
    db::DataSet* ds = DBGrid_VisuListe->dataSet();
    if (!ds || !ds->active() || ds->isEmpty())
        return;
    const QString field = ds->fieldNames().value(0);
    for (int row = 0; row < ds->recordCount(); ++row)
        if (ds->valueAt(row, field).toInt() == key) {
            ds->moveTo(row);
            return;
        }
    ds->first();
}

void TfrmModeleVisu::Rafraichir()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors form a stack, so the set above needs exactly one restore; a destructor
    // gives it also when Rafraichit throws.
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    Rafraichit();
}

// A double click and Enter arrive here without passing through a QAction, so visibility and
// enabling are tested here. With "Modifier" unavailable it falls back to viewing, and with neither
// available nothing happens.
void TfrmModeleVisu::ActionModifierExecute()
{
    if (ActionModifier->isVisible() && ActionModifier->isEnabled())
        Modifie();
    else if (ActionVisualiser->isVisible() && ActionVisualiser->isEnabled())
        Visualise();
}

void TfrmModeleVisu::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitColumnToResize();
}

// Gives the chosen column the viewport width the visible others leave: 800 pixels with others of
// 150 and 250 leaves 400. If the others take 780, the result is 64 rather than 20. The default
// index of -1, or one past the last column, turns this off.
void TfrmModeleVisu::fitColumnToResize()
{
    const auto& columns = DBGrid_VisuListe->columns();
    if (ColumnToResize < 0 || ColumnToResize >= int(columns.size()))
        return;
    int others = 0;
    for (int c = 0; c < int(columns.size()); ++c)
        if (c != ColumnToResize && !DBGrid_VisuListe->isColumnHidden(c))
            others += DBGrid_VisuListe->columnWidth(c);
    const int width = DBGrid_VisuListe->viewport()->width() - others;
    DBGrid_VisuListe->setColumnWidth(ColumnToResize, std::max(64, width));
}

bool TfrmModeleVisu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGrid_VisuListe && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            forms::runHandler([this] { ActionModifierExecute(); }, this);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// An existing window is returned as it is: the caption, mode and options passed to
// OuvreFenetreVisu go to a new one alone.
TfrmModeleVisu* openListWindow(
    forms::MainFrame& main, const std::function<bool(TfrmModeleVisu*)>& isOfClass)
{
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) {
        auto* window = dynamic_cast<TfrmModeleVisu*>(sub->widget());
        if (window && isOfClass(window)) {
            if (sub->isMinimized())
                sub->showNormal();
            main.mdiArea()->setActiveSubWindow(sub);
            return window;
        }
    }
    return nullptr;
}

void mergeMenu(forms::MainFrame& main, QMdiSubWindow* sub, QMenu* menu)
{
    // Before the last menu of the bar (the help menu); the menu goes with its window.
    const QList<QAction*> bar = main.menuBar()->actions();
    main.menuBar()->insertMenu(bar.isEmpty() ? nullptr : bar.constLast(), menu);
    // The current child, also while the application itself is not the active one.
    QMdiArea* area = main.mdiArea();
    auto follow
        = [area, sub, menu] { menu->menuAction()->setVisible(area->currentSubWindow() == sub); };
    forms::connectHandler(menu, area, &QMdiArea::subWindowActivated, follow);
    // The signal tells of later changes only, so the present state is applied at once.
    follow();
}

// The window is configured before addChild, and the menu is merged before showMaximized, so the
// activation that showing brings already reaches the menu's follow handler.
void showListWindow(forms::MainFrame& main, TfrmModeleVisu* window, const QString& caption,
    TFormMode mode, unsigned options)
{
    window->setWindowTitle(caption);
    window->SetFormMode(mode);
    window->SetVisuOptions(options);
    QMdiSubWindow* sub = main.addChild(window);
    mergeMenu(main, sub, window->MainMenu);
    sub->showMaximized();
}

} // namespace milkswitch
