/*
 * Describes the JUSTIFICATIF table to the generic label list, which does the work, and supplies
 * the edit dialog that the list opens.
 */
#include "stockcore/reference/TfmJustificatifs.h"

#include "stockcore/base/TdmMain.h"
#include "stockcore/reference/TfmModifierJustificatif.h"

namespace stock
{

const LabelTable& TfmJustificatifs::table()
{
    // Built once, on the first call, and kept until the program ends, so references to it stay
    // valid.
    static const LabelTable t = [] {
        LabelTable t;
        t.table = QStringLiteral("JUSTIFICATIF");
        t.labelField = QStringLiteral("JUS_LIBELLE");
        // The label is its own key, so a delete identifies the row by its text.
        t.keyField = QStringLiteral("JUS_LIBELLE");
        t.dataSet = [](TdmMain& dm) -> db::DataSet& { return dm.ibdsJustificatif; };
        t.listName = QStringLiteral("fmJustificatifs");
        t.listCaption = QStringLiteral("Gestion des justificatifs");
        t.gridName = QStringLiteral("RxdbgrdJustificatifs");
        t.gridTitle = QStringLiteral("LIBELLE DES JUSTIFICATIFS");
        t.searchButtonName = QStringLiteral("btnLoupeJustificatifs");
        t.searchName = QStringLiteral("DBGridSearchJustificatifs");
        t.popupName = QStringLiteral("mnuJustificatifs");
        t.helpButtonName = QStringLiteral("BtnAide");
        t.helpContext = 128;
        t.titleClickReloads = false;
        // No use check, permanent row or afterDelete is set, so this question is all that stands
        // before a delete.
        t.deleteQuestion = QStringLiteral("Voulez-vous supprimer ce justificatif ?");
        t.dialogName = QStringLiteral("fmModifierJustificatif");
        t.addCaption = QStringLiteral("Création d'un nouveau justificatif");
        t.modifyCaption = QStringLiteral("Modification d'un justificatif");
        t.codeRequired = QStringLiteral("JUS_001");
        t.codeExists = QStringLiteral("JUS_002");
        t.newFromArticle = false;
        t.upperCase = false;
        t.compareUpperCase = true;
        t.focusLabelOnShow = false;
        return t;
    }();
    return t;
}

TfmJustificatifs::TfmJustificatifs(WorkingState& state, TdmMain& dm, QWidget* parent)
    : TfmListeLibelles(table(), state, dm, parent)
{
}

std::unique_ptr<forms::Form> TfmJustificatifs::createDialog(bool creation)
{
    // The caller owns the dialog through the unique_ptr; deleting it also takes it off its Qt
    // parent.
    return std::make_unique<TfmModifierJustificatif>(state_, dm_, creation, this);
}

} // namespace stock
