/*
 * Sets up the shared label list for the exit natures by describing their table in one LabelTable
 * and naming the dialog that edits a row. The constructor hands that description to the base
 * class, whose code then does the listing, searching and deleting. The base asks createDialog for
 * a dialog when a row is added or modified.
 */
#include "stockcore/reference/TfmNaturesdeSortie.h"

#include "stockcore/base/TdmMain.h"
#include "stockcore/reference/TfmModifierNature.h"

namespace stock
{

const LabelTable& TfmNaturesdeSortie::table()
{
    static const LabelTable t = [] {
        LabelTable t;
        t.table = QStringLiteral("NATURESORTIE");
        t.labelField = QStringLiteral("NAT_LIBELLE");
        // The label is its own key, so a rename changes the key too. No useCheckSql is set below,
        // so movements that bear the text do not hold up a deletion.
        t.keyField = QStringLiteral("NAT_LIBELLE");
        t.dataSet = [](TdmMain& dm) -> db::DataSet& { return dm.ibdsNature; };
        t.listName = QStringLiteral("fmNaturesdeSortie");
        t.listCaption = QStringLiteral("Gestion des Natures de sortie");
        t.gridName = QStringLiteral("RxdbgrdNatures");
        t.gridTitle = QStringLiteral("LIBELLE DES NATURES DE SORTIE");
        t.searchButtonName = QStringLiteral("btnLoupeNatures");
        t.searchName = QStringLiteral("DBGridSearchNatures");
        t.popupName = QStringLiteral("mnuNatures");
        t.helpButtonName = QStringLiteral("btnAide");
        t.helpContext = 129;
        t.titleClickReloads = true;
        t.deleteQuestion = QStringLiteral("Voulez-vous supprimer cette nature de sortie ?");
        t.dialogName = QStringLiteral("fmModifierNature");
        t.addCaption = QStringLiteral("Création d'une nouvelle nature de sortie");
        t.modifyCaption = QStringLiteral("Modification d'une nature de sortie");
        t.codeRequired = QStringLiteral("NAT_001");
        t.codeExists = QStringLiteral("NAT_002");
        t.newFromArticle = false;
        t.upperCase = true;
        t.compareUpperCase = false;
        t.focusLabelOnShow = false;
        return t;
    }();
    return t;
}

TfmNaturesdeSortie::TfmNaturesdeSortie(WorkingState& state, TdmMain& dm, QWidget* parent)
    : TfmListeLibelles(table(), state, dm, parent)
{
}

std::unique_ptr<forms::Form> TfmNaturesdeSortie::createDialog(bool creation)
{
    // The unique_ptr must be released before this list is destroyed, since a Qt parent deletes its
    // remaining children itself.
    return std::make_unique<TfmModifierNature>(state_, dm_, creation, this);
}

} // namespace stock
