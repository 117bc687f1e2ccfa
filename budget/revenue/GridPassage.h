#pragma once
#include <functional>

namespace forms
{
class EditGrid;
}

namespace budget
{

// The keyboard passage between the grids of a revenue dialog: a forward key (Tab, Page Down
// or Down, without Shift) on the last row of `grid` gives the focus to `forward` on its
// first row; a backward key (Shift+Tab, Page Up or Up) on its first row gives it to
// `backward` on its last row. A null target, or `allowed` saying no (for the direction
// asked, true = forward), leaves the key to the grid. The targets' cells are in column `col`.
void installPassage(forms::EditGrid* grid, forms::EditGrid* forward, forms::EditGrid* backward,
    int col, std::function<bool(bool forward)> allowed = {});

} // namespace budget
