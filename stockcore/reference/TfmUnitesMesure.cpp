/*
 * Sets up the shared label list for the units of measure from one LabelTable and supplies the
 * dialog that edits a unit. The description is built on the first call of table() and then shared
 * by reference, so list and dialog work from the same names and texts. Being static, table() can
 * be called for the base class before this object exists.
 */
#include "stockcore/reference/TfmUnitesMesure.h"

#include "stockcore/base/TdmMain.h"
#include "stockcore/reference/TfmModifierUniteMesure.h"

namespace stock
{

const LabelTable& TfmUnitesMesure::table()
{
    static const LabelTable t = [] {
        LabelTable t;
        t.table = QStringLiteral("UNITE");
        t.labelField = QStringLiteral("UNI_LIBELLE");
        // Articles refer to a unit by this number, so renaming a unit leaves their links intact.
        t.keyField = QStringLiteral("UNI_ID");
        t.dataSet = [](TdmMain& dm) -> db::DataSet& { return dm.ibdsUnite; };
        t.listName = QStringLiteral("fmUnitesMesure");
        t.listCaption = QStringLiteral("Gestion des unités de mesure");
        t.gridName = QStringLiteral("RxdbgrdUnites");
        t.gridTitle = QStringLiteral("LIBELLE DES UNITES DE MESURE");
        t.searchButtonName = QStringLiteral("btnLoupeUnites");
        t.searchName = QStringLiteral("DBGridSearchUnites");
        t.popupName = QStringLiteral("mnuUnites");
        t.helpButtonName = QStringLiteral("BtnAide");
        t.helpContext = 127;
        t.titleClickReloads = false;
        t.deleteQuestion = QStringLiteral("Voulez-vous supprimer cette unité de mesure ?");
        // A returned row means the unit is in use, and codeInUse below names the refusal. FIRST 1
        // stops at the first article found, as one is enough to refuse.
        t.useCheckSql = QStringLiteral("SELECT FIRST 1 ART_ID FROM ARTICLE WHERE UNI_ID = :ID");
        t.dialogName = QStringLiteral("fmModifierUniteMesure");
        t.addCaption = QStringLiteral("Création d'une nouvelle unité de mesure");
        t.modifyCaption = QStringLiteral("Modification d'une unité de mesure");
        t.codeRequired = QStringLiteral("UNI_001");
        t.codeExists = QStringLiteral("UNI_002");
        t.codeInUse = QStringLiteral("UNI_003");
        t.newFromArticle = true;
        t.upperCase = true;
        t.compareUpperCase = false;
        t.focusLabelOnShow = false;
        return t;
    }();
    return t;
}

TfmUnitesMesure::TfmUnitesMesure(WorkingState& state, TdmMain& dm, QWidget* parent)
    : TfmListeLibelles(table(), state, dm, parent)
{
}

std::unique_ptr<forms::Form> TfmUnitesMesure::createDialog(bool creation)
{
    return std::make_unique<TfmModifierUniteMesure>(state_, dm_, creation, this);
}

} // namespace stock
