#pragma once
#include "stockcore/reference/TfmListeLibelles.h"

namespace stock
{

// The list of the taxes, in the mode that the opener set in WorkingState::FModeTaxe: "P" the
// percent taxes and VAT rates (TAXE), "M" the amount taxes (TAXEM). A grid of labels and
// rates, "Ajou&ter", "&Modifier", "&Supprimer", "&Fermer", help and the grid's pop-up menu;
// Escape closes it. The tax of id 1 is permanent; a tax that an article uses cannot be
// deleted; deleting the default VAT of new articles makes the tax 1 the default.
class TfmTaxes : public TfmListeLibelles
{
public:
    TfmTaxes(WorkingState& state, TdmMain& dm, QWidget* parent = nullptr);

    // The two tables and their texts.
    static const LabelTable& percentTable();
    static const LabelTable& amountTable();

protected:
    std::unique_ptr<forms::Form> createDialog(bool creation) override;
};

} // namespace stock
