#pragma once
// Routines of rightsdesk's windows: grid set-up, tick cells, coming back to a row.
#include <QStringList>

class QLineEdit;
class QWidget;

namespace forms
{
class EditGrid;
}

namespace rightsdesk
{

// Sets up a list grid: headings, single row selection, every cell read-only, the columns
// `hidden` hidden, the column `coche` (0: none) drawn as a tick box from "1", "0" or "-1"
// (grey).
void prepareGrille(forms::EditGrid& grid, const QStringList& headings,
    const QList<int>& hidden = {}, int coche = 0);

// PositionneGrille: the first row whose cell in `colonne` holds `valeur` (else row 1)
// becomes the current row, selected alone and in view.
void PositionneGrille(forms::EditGrid& grid, int colonne, int valeur);

// An edit that turns what is typed to upper case, with at most `maxLength` characters.
void majuscules(QLineEdit& edit, int maxLength);

} // namespace rightsdesk
