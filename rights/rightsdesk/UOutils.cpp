/*
 * Gives rightsdesk's list grids and child windows their common behaviour. A window sets a grid up
 * once with prepareGrille, then calls PositionneGrille after a fill to come back to a row. Column
 * and row numbers passed in count from 1, while the Qt header and model calls count from 0, hence
 * the many subtractions of 1. FenetreFille routes its foot button through closeEvent, so unsaved
 * changes are asked about there too.
 */
#include "rights/rightsdesk/UOutils.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/forms/Buttons.h"
#include "platform/forms/EditGrid.h"
#include "platform/forms/Handler.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Layouts.h"
#include "platform/forms/Messages.h"
#include "rights/rightsdesk/TDm_Main.h"
#include "rights/toolbox/Grilles.h"

namespace rightsdesk
{
namespace
{

// Draws a cell holding "1", "0" or "-1" as a tick box (ticked, empty, grey).
class CocheDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints in two passes: first the ordinary item with its text removed, which keeps the
    // selection background, then the box over it.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        QStyleOptionViewItem base = option;
        initStyleOption(&base, index);
        base.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &base, painter);
        QStyleOptionButton box;
        const QString value = index.data().toString();
        box.state = QStyle::State_Enabled;
        // "-1" replaces the whole state, dropping State_Enabled, and so comes out grey. Any other
        // value, an empty cell included, is drawn unticked.
        if (value == QStringLiteral("1"))
            box.state |= QStyle::State_On;
        else if (value == QStringLiteral("-1"))
            box.state = QStyle::State_NoChange;
        else
            box.state |= QStyle::State_Off;
        const QSize size
            = QApplication::style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box).size();
        // Centres the indicator: with a 13 by 13 box and a cell centre at (20, 10), the top left
        // corner is (14, 4).
        box.rect = QRect(option.rect.center() - QPoint(size.width() / 2, size.height() / 2), size);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter);
    }
};

} // namespace

void prepareGrille(
    forms::EditGrid& grid, const QStringList& headings, const QList<int>& hidden, int coche)
{
    grid.setColumnCount(int(headings.size()));
    grid.setHeadings(headings);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.cellReadOnlyRule = [](int, int) { return true; };
    for (int col : hidden)
        grid.setColumnHidden(col - 1, true);
    if (coche > 0) {
        // The view does not take ownership of a column delegate, so the grid is made its parent
        // and deletes it.
        grid.setItemDelegateForColumn(coche - 1, new CocheDelegate(&grid));
        // Set before the widening below, so 40 is a minimum: a title needing 65 ends with max(40,
        // 65) = 65.
        grid.horizontalHeader()->resizeSection(coche - 1, 40);
    }
    // Every title whole: no column narrower than its title, and the grid as wide as its
    // columns (the window's resizing then shares out only the room beyond).
    QHeaderView* header = grid.horizontalHeader();
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c))
            header->resizeSection(c, std::max(header->sectionSize(c), header->sectionSizeHint(c)));
    forms::showAllColumns(&grid);
}

void PositionneGrille(forms::EditGrid& grid, int colonne, int valeur)
{
    if (grid.rowCount() == 0)
        return;
    // Row 1 stands when no cell matches. Cells are compared as text, so 12 finds "12" but not
    // "012".
    int row = 1;
    for (int r = 1; r <= grid.rowCount(); ++r) {
        if (grid.cell(colonne, r) == QString::number(valeur)) {
            row = r;
            break;
        }
    }
    // The current cell must lie in a shown column: with column 1 hidden, this stops at 2, which is
    // index 1 in the model.
    int visible = 1;
    while (visible < grid.colCount() && grid.isColumnHidden(visible - 1))
        ++visible;
    grid.setCurrentCell(visible, row);
    // Drops whatever setCurrentCell selected, so that a single row remains selected.
    grid.clearSelection();
    grid.selectRow(row - 1);
    grid.scrollTo(grid.model()->index(row - 1, visible - 1));
}

// With nothing unsaved the question is skipped; otherwise any answer but Yes keeps the window
// open.
bool fermetureAcceptee(TDm_Main& dm, bool nonEnregistre)
{
    return !nonEnregistre
        || forms::ask(dm.texte(QStringLiteral("GENI0002XXXX")), QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

FenetreFille::FenetreFille(TDm_Main& dm, QWidget* parent)
    : QWidget(parent)
    , dm_(dm)
{
}

// The two button pointers stay null until a derived window calls this.
void FenetreFille::piedDeFenetre(QBoxLayout& layout)
{
    btnFermer = forms::namedButton(this, "btnFermer", QStringLiteral("&Fermer"));
    btnAide = forms::namedButton(this, "btnAide", QStringLiteral("Aide"));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnFermer);
    row->addWidget(btnAide);
    layout.addLayout(row);
    forms::connectHandler(this, btnFermer, &QPushButton::clicked, [this] { close(); });
}

// Takes the entries' wording from the buttons, whose texts must therefore be set beforehand. An
// entry clicks its button rather than calling a handler, so it does nothing while that button is
// disabled.
void FenetreFille::menuListe(QAbstractScrollArea* grid, const char* name, QPushButton* creer,
    QPushButton* modifier, QPushButton* supprimer)
{
    QMenu* popup = forms::gridPopupMenu(this, grid, name);
    const std::pair<const char*, QPushButton*> items[]
        = { { "mitCreer", creer }, { "mitModifier", modifier }, { "mitSupprimer", supprimer } };
    for (const auto& [item, button] : items)
        forms::connectHandler(button, forms::namedAction(popup, item, button->text()),
            &QAction::triggered, [b = button] { b->click(); });
}

void FenetreFille::closeEvent(QCloseEvent* event)
{
    if (fermetureAcceptee(dm_, nonEnregistre()))
        event->accept();
    else
        event->ignore();
}

void FenetreFille::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, then the columns are refitted. The grids in grilles_ are not
    // owned by the list and must live as long as the window receives resizes.
    QWidget::resizeEvent(event);
    for (forms::EditGrid* grid : grilles_)
        rights::AjusteColonnes(*grid);
}

void majuscules(QLineEdit& edit, int maxLength)
{
    edit.setMaxLength(maxLength);
    forms::setUpperCase(&edit);
}

} // namespace rightsdesk
