/*
 * Finds a combo box entry by the beginning of its text, ignoring case, in one pass that stops at
 * the first match.
 */
#include "milkswitch/kit/Tools.h"

#include <QComboBox>

namespace milkswitch
{

int ChercheDansCombo(const QComboBox& combo, const QString& texte, bool exact)
{
    if (texte.isEmpty())
        return -1;
    const QString wanted = texte.toUpper();
    for (int i = 0; i < combo.count(); ++i) {
        const QString item = combo.itemText(i).toUpper();
        if (!item.startsWith(wanted))
            continue;
        if (!exact || item.trimmed() == wanted.trimmed())
            return i;
    }
    return -1;
}

} // namespace milkswitch
