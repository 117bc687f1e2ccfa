#pragma once
#include <QString>

#include <optional>

#include "platform/db/DataSet.h"
#include "stockcore/base/StockValue.h"

class QComboBox;

namespace stock
{

// The three tax lists of the article dialog: the VAT (a row of TAXE), the percent tax (a
// first blank item for none, then the rows of TAXE) and the amount tax (blank, then the rows
// of TAXEM). An item shows the label, blanks up to 11 characters, then the rate; it carries
// its tax's id and rate.
class ArticleTaxLists
{
public:
    ArticleTaxLists(QComboBox* vat, QComboBox* percentTax, QComboBox* amountTax);

    static QString itemText(const QString& label, double rate, int decimals);

    // Fills the lists from the open datasets of TAXE and TAXEM.
    void fill(db::DataSet& taxe, db::DataSet& taxem);
    // Selects the items of these ids; an empty id selects the blank item (nothing in the VAT
    // list), an id that no item carries selects nothing.
    void select(
        const db::Value& vatId, const db::Value& percentTaxId, const db::Value& amountTaxId);

    std::optional<qint64> vatId() const { return idOf(vat_); }
    std::optional<qint64> percentTaxId() const { return idOf(percentTax_); }
    std::optional<qint64> amountTaxId() const { return idOf(amountTax_); }
    // The rates of the chosen items, 0 for none.
    TaxRates rates() const;

private:
    static std::optional<qint64> idOf(const QComboBox* list);
    static double rateOf(const QComboBox* list);

    QComboBox* vat_;
    QComboBox* percentTax_;
    QComboBox* amountTax_;
};

} // namespace stock
