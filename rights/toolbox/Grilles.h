#pragma once
#include <QList>

class QLineEdit;
class QTableView;
class QWidget;

namespace forms
{
class EditGrid;
}

// The grid routines of the toolbox, on the grids of the forms kit. Rows and columns are
// numbered from 1, as EditGrid numbers them. A check-mark column holds "1" (ticked) or
// "0" in its cells.
namespace rights
{

// The identifiers kept by MemoriseCoches until RestaureCoches.
extern QList<int> gIdCoches;

// Search as you type, called when the search box changes: the first row whose cell in
// `colonne` begins with the box's text (without regard to case) becomes the current row,
// selected alone and scrolled to the top; an empty box goes back to row 1. Without such a
// row: a beep, and the box's last character selected so that the next key replaces it.
void RechercheGrille(int colonne, QLineEdit& edit, forms::EditGrid& grille);

// Sorts the rows of the grid by the text of `colonne`, ascending, without regard to case
// (French collation). Rows with equal keys may come back in any order.
void TriGrille(forms::EditGrid& grille, int colonne);

// Widens (or narrows) the visible columns so that they fill the grid's width; a grid
// narrower than a scroll bar and two borders is left alone.
void AjusteColonnes(QTableView& grille);

// Places a window in the free area of the main window (between its tool panel and its
// status bar), centred, keeping its size.
void PositionneFenetre(
    QWidget& fenetre, QWidget& principale, QWidget& panneauOutils, QWidget& barreEtat);

// Check-mark columns.
void CocheColonne(int colonne, int valeur, forms::EditGrid& grille);
int CompteCoches(const forms::EditGrid& grille, int colonneCoche);
void MemoriseCoches(const forms::EditGrid& grille, int colonneCoche, int colonneId);
void RestaureCoches(forms::EditGrid& grille, int colonneCoche, int colonneId);

} // namespace rights
