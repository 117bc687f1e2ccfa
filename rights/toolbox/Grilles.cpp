/*
 * Keyboard search, sorting, column fitting and check marks for the toolbox's grids, plus the
 * placing of a window inside the main one. Cells are read and written through EditGrid, which
 * counts rows and columns from 1, while the Qt model and column calls count from 0, so each
 * crossing between the two shifts by one. MemoriseCoches and RestaureCoches work as a pair around
 * a reload or a sort: the first fills gIdCoches, the second reads it and empties it.
 */
#include "rights/toolbox/Grilles.h"

#include <QCollator>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/forms/EditGrid.h"
#include "platform/forms/Messages.h"

namespace rights
{

QList<int> gIdCoches;

namespace
{

// Makes `row` the current row, selected alone and scrolled to the top.
void selectAlone(forms::EditGrid& grille, int colonne, int row)
{
    grille.setCurrentCell(colonne, row);
    // The model counts from 0: column 3, row 5 becomes index (4, 2). A column below 1 is taken as
    // column 1, so that the index stays inside the model.
    const QModelIndex index = grille.model()->index(row - 1, std::max(colonne, 1) - 1);
    grille.clearSelection();
    grille.selectionModel()->select(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grille.scrollTo(index, QAbstractItemView::PositionAtTop);
}

// Rounds a half to the even neighbour.
int roundHalfEven(double v)
{
    // nearbyint follows the current rounding mode, by default to the nearest even: 2.5 gives 2 and
    // 3.5 gives 4, where std::round would give 3 and 4.
    return int(std::nearbyint(v));
}

} // namespace

void RechercheGrille(int colonne, QLineEdit& edit, forms::EditGrid& grille)
{
    const QString text = edit.text();
    if (text.isEmpty()) {
        if (grille.rowCount() > 0)
            selectAlone(grille, colonne, 1);
        return;
    }
    const QString wanted = text.toUpper();
    for (int row = 1; row <= grille.rowCount(); ++row) {
        const QString value = grille.cell(colonne, row);
        // Rows are tried from the top whatever their order, so the grid need not be sorted on this
        // column. A value shorter than the typed text cannot match.
        if (value.size() >= wanted.size() && value.left(wanted.size()).toUpper() == wanted) {
            selectAlone(grille, colonne, row);
            return;
        }
    }
    forms::beep();
    edit.setFocus();
    // The empty box has already returned, so size() - 1 is a valid position.
    edit.setSelection(int(text.size()) - 1, 1);
}

void TriGrille(forms::EditGrid& grille, int colonne)
{
    const int rows = grille.rowCount();
    const int cols = grille.colCount();
    // Whole rows are copied out as text, sorted, then written back cell by cell, so the cells of a
    // row stay together. The grid itself is not touched until the order is settled.
    std::vector<QStringList> lines(size_t(std::max(rows, 0)));
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            lines[size_t(r - 1)] << grille.cell(c, r);
    QCollator collator { QLocale(QLocale::French, QLocale::France) };
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(lines.begin(), lines.end(), [&](const QStringList& a, const QStringList& b) {
        return collator.compare(a.value(colonne - 1), b.value(colonne - 1)) < 0;
    });
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            grille.setCell(c, r, lines[size_t(r - 1)].value(c - 1));
    grille.viewport()->update();
}

// Shares the free width among the visible columns in proportion to their widths; the last visible
// one takes what remains. With width 500, base 20 and columns of 100, 200 and 100: sum 420,
// available 80, increments 19 and 38, and the last column gets the spare 23. The result, 119 + 238
// + 123 + 20, is exactly 500.
void AjusteColonnes(QTableView& grille)
{
    const int scrollBar = grille.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grille);
    int base = scrollBar + 2 * grille.frameWidth() + 2;
    if (grille.verticalHeader()->isVisible())
        base += grille.verticalHeader()->width();
    const int width = grille.width();
    if (width < base)
        return;
    const int columns = grille.model() ? grille.model()->columnCount() : 0;
    int sum = base;
    int last = -1;
    for (int c = 0; c < columns; ++c) {
        if (!grille.isColumnHidden(c)) {
            sum += grille.columnWidth(c);
            last = c;
        }
    }
    if (last < 0)
        return;
    int spare = width - sum;
    // Kept apart from `spare`, which shrinks in the loop: each share must be computed from the
    // same starting amount.
    const int available = width - sum;
    for (int c = 0; c < columns - 1; ++c) {
        if (grille.isColumnHidden(c))
            continue;
        // `sum` includes the base, so the shares add up to less than the whole. When the columns
        // are too wide, `available` is negative and floor rounds away from zero: -19.05 narrows by
        // 20.
        const int increment = int(std::floor(double(available) * grille.columnWidth(c) / sum));
        grille.setColumnWidth(c, grille.columnWidth(c) + increment);
        spare -= increment;
    }
    // The width is read again here: when the columns after it are hidden, the last visible column
    // has already had its share in the loop.
    grille.setColumnWidth(last, grille.columnWidth(last) + spare);
}

void PositionneFenetre(
    QWidget& fenetre, QWidget& principale, QWidget& panneauOutils, QWidget& barreEtat)
{
    const int w = fenetre.width();
    const int h = fenetre.height();
    // `a` and `b` bound the free area. A hidden tool panel counts only for its position, and a
    // hidden status bar gives its own height back to the area.
    const int a = panneauOutils.isVisible() ? panneauOutils.height() : panneauOutils.y();
    const int b = barreEtat.isVisible() ? barreEtat.y() : barreEtat.y() + barreEtat.height();
    // With a = 60, b = 700 and h = 400, 240 is left over and top is 120. A window too tall for the
    // area is put at 2.
    int top = b - a - h < 2 ? 2 : roundHalfEven((b - a - h) / 2.0);
    const bool mdiChild = qobject_cast<QMdiSubWindow*>(fenetre.parentWidget()) != nullptr;
    if (!mdiChild)
        top = principale.frameGeometry().height() + a + top - principale.height() - 8;
    const int left = principale.width() - w < 2 ? 2 : roundHalfEven((principale.width() - w) / 2.0);
    // An MDI child sits inside a subwindow frame: the frame has to move, not the widget within it.
    QWidget& placed = mdiChild ? *fenetre.parentWidget() : fenetre;
    placed.move(left, top);
    fenetre.resize(w, h);
}

void CocheColonne(int colonne, int valeur, forms::EditGrid& grille)
{
    for (int r = 1; r <= grille.rowCount(); ++r)
        grille.setCell(colonne, r, QString::number(valeur));
    grille.viewport()->update();
}

int CompteCoches(const forms::EditGrid& grille, int colonneCoche)
{
    int n = 0;
    for (int r = 1; r <= grille.rowCount(); ++r)
        if (grille.cell(colonneCoche, r) == QLatin1String("1"))
            ++n;
    return n;
}

void MemoriseCoches(const forms::EditGrid& grille, int colonneCoche, int colonneId)
{
    gIdCoches.clear();
    // Identifiers are kept rather than row numbers, so the marks find their rows again after the
    // rows have changed places.
    for (int r = 1; r <= grille.rowCount(); ++r)
        if (grille.cell(colonneCoche, r) == QLatin1String("1"))
            gIdCoches.append(grille.cell(colonneId, r).toInt());
}

void RestaureCoches(forms::EditGrid& grille, int colonneCoche, int colonneId)
{
    for (int r = 1; r <= grille.rowCount(); ++r)
        grille.setCell(colonneCoche, r,
            gIdCoches.contains(grille.cell(colonneId, r).toInt()) ? QStringLiteral("1")
                                                                  : QStringLiteral("0"));
    // The list serves once: a second call without MemoriseCoches in between would set every row to
    // "0".
    gIdCoches.clear();
}

} // namespace rights
