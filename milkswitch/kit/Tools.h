#pragma once
#include <QString>

class QComboBox;

namespace milkswitch
{

// The index of the first item whose upper-case text begins with the upper-case `texte`; with
// `exact`, whose trimmed text also equals the trimmed `texte` (case ignored). -1 when none or
// when `texte` is empty.
int ChercheDansCombo(const QComboBox& combo, const QString& texte, bool exact);

} // namespace milkswitch
