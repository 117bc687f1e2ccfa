/*
 * Serves two tax tables, percent and amount, with one list class. taxTable builds either
 * description from a flag, and each is kept in its own static. The constructor picks one by the
 * mode in the working state, and the base class works from it. The edit dialog is handed the same
 * state instead of a table.
 */
#include "stockcore/reference/TfmTaxes.h"

#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/reference/TaxWrites.h"
#include "stockcore/reference/TfmModifierTaxe.h"

namespace stock
{
namespace
{

LabelTable taxTable(bool percent)
{
    LabelTable t;
    // The two tables name their columns alike after the prefix: the rate is TAX_TAUX in TAXE and
    // TXM_TAUX in TAXEM.
    const QString prefix = percent ? QStringLiteral("TAX_") : QStringLiteral("TXM_");
    t.table = percent ? QStringLiteral("TAXE") : QStringLiteral("TAXEM");
    t.labelField = prefix + QStringLiteral("LIBELLE");
    t.keyField = prefix + QStringLiteral("ID");
    // The two lambdas have different types; the conditional compiles because both convert to the
    // same function pointer, so neither may capture anything.
    t.dataSet = percent ? [](TdmMain& dm) -> db::DataSet& { return dm.ibdstaxe; }
                        : [](TdmMain& dm) -> db::DataSet& { return dm.ibdsTaxeM; };
    t.listName = QStringLiteral("fmTaxes");
    t.listCaption = percent ? QStringLiteral("Gestion des taxes en pourcentage")
                            : QStringLiteral("Gestion des taxes en montant");
    t.gridName = QStringLiteral("RxdbgrdTaxes");
    t.gridTitle = QStringLiteral("LIBELLE TAXE");
    t.labelWidth = 150;
    t.rateField = prefix + QStringLiteral("TAUX");
    t.rateTitle = QStringLiteral("TAUX");
    t.rateWidth = 90;
    t.rateFormat = percent ? QStringLiteral("##0.00") : QStringLiteral("##0.0000");
    t.popupName = QStringLiteral("mnuTaxes");
    t.helpButtonName = QStringLiteral("BtnAide");
    t.helpContext = percent ? 124 : 125;
    t.deleteQuestion = QStringLiteral("Voulez-vous supprimer cette taxe ?");
    t.useCheckSql = articlesBearingTaxSql(percent);
    t.codeInUse = QStringLiteral("TAX_003");
    t.readsParameters = true;
    if (percent) {
        // The percent taxes always hold the permanent tax 1.
        t.permanentKey = db::Value(1);
        t.codePermanent = QStringLiteral("TAX_005");
        t.keepsARow = true;
        t.afterDelete = resetDefaultVat;
    }
    return t;
}

} // namespace

const LabelTable& TfmTaxes::percentTable()
{
    static const LabelTable t = taxTable(true);
    return t;
}

const LabelTable& TfmTaxes::amountTable()
{
    static const LabelTable t = taxTable(false);
    return t;
}

// The mode is read here once, and anything other than M gives the percent table. FModeTaxe must
// keep its value while the list is open, because the dialog reads the mode from the state.
TfmTaxes::TfmTaxes(WorkingState& state, TdmMain& dm, QWidget* parent)
    : TfmListeLibelles(state.FModeTaxe == u'M' ? amountTable() : percentTable(), state, dm, parent)
{
}

std::unique_ptr<forms::Form> TfmTaxes::createDialog(bool creation)
{
    return std::make_unique<TfmModifierTaxe>(state_, dm_, creation, this);
}

} // namespace stock
