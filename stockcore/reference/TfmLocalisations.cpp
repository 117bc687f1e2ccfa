/*
 * Supplies what the generic label list needs to manage storage locations: a table description
 * filled in once, and the dialog that edits one row. The constructor hands that description to the
 * base class and TfmModifierLocalisation takes the same object, so list and dialog work on the
 * same dataset, fields and message codes.
 */
#include "stockcore/reference/TfmLocalisations.h"

#include "stockcore/base/TdmMain.h"
#include "stockcore/reference/TfmModifierLocalisation.h"

namespace stock
{

const LabelTable& TfmLocalisations::table()
{
    // Built on the first call and kept until the program ends, because the forms hold it by
    // reference (see TfmModifierLibelle::table_) and need it to outlive them.
    static const LabelTable t = [] {
        LabelTable t;
        t.table = QStringLiteral("LOCALISATION");
        t.labelField = QStringLiteral("LOC_LIBELLE");
        t.keyField = QStringLiteral("LOC_ID");
        t.dataSet = [](TdmMain& dm) -> db::DataSet& { return dm.ibdsLocalisation; };
        t.listName = QStringLiteral("fmLocalisations");
        t.listCaption = QStringLiteral("Gestion des localisations");
        t.gridName = QStringLiteral("RxdbgrdLocalisations");
        t.gridTitle = QStringLiteral("LIBELLE DES LOCALISATIONS");
        t.searchButtonName = QStringLiteral("btnLoupeLocalisations");
        t.searchName = QStringLiteral("DBGridSearchLocalisations");
        t.popupName = QStringLiteral("mnuLocalisations");
        t.helpButtonName = QStringLiteral("BtnAide");
        t.helpContext = 126;
        t.titleClickReloads = true;
        t.deleteQuestion = QStringLiteral("Voulez-vous supprimer cette localisation ?");
        // One article is enough to show that the location is in use, so the query stops at the
        // first.
        t.useCheckSql = QStringLiteral("SELECT FIRST 1 ART_ID FROM ARTICLE WHERE LOC_ID = :ID");
        t.dialogName = QStringLiteral("fmModifierLocalisation");
        t.addCaption = QStringLiteral("Création d'une nouvelle localisation");
        t.modifyCaption = QStringLiteral("Modification d'une localisation");
        t.codeRequired = QStringLiteral("LOC_001");
        t.codeExists = QStringLiteral("LOC_002");
        t.codeInUse = QStringLiteral("LOC_003");
        // With this set, a row opened while FAppelDepuisArticle is on counts as new even when the
        // dialog is given creation = false.
        t.newFromArticle = true;
        t.upperCase = true;
        t.compareUpperCase = false;
        t.focusLabelOnShow = true;
        return t;
    }();
    return t;
}

TfmLocalisations::TfmLocalisations(WorkingState& state, TdmMain& dm, QWidget* parent)
    : TfmListeLibelles(table(), state, dm, parent)
{
}

std::unique_ptr<forms::Form> TfmLocalisations::createDialog(bool creation)
{
    return std::make_unique<TfmModifierLocalisation>(state_, dm_, creation, this);
}

} // namespace stock
