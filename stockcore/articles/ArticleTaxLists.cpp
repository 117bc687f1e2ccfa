/*
 * Fills three combo boxes with tax rows and reads back the key and rate of the item chosen in
 * each. fill() stores both under item roles, so select() and the readers behind vatId() and
 * rates() work from the items alone and need no dataset. A blank item carries neither value, which
 * is how choosing and reading both recognise that there is no tax. fill() therefore has to run
 * before select().
 */
#include "stockcore/articles/ArticleTaxLists.h"

#include <QComboBox>

#include "platform/core/NumberFormat.h"

namespace stock
{
namespace
{

constexpr int kIdRole = Qt::UserRole;
constexpr int kRateRole = Qt::UserRole + 1;

void fillList(
    QComboBox* list, db::DataSet& ds, const QString& prefix, int decimals, bool blankFirst)
{
    list->clear();
    if (blankFirst)
        list->addItem(QStringLiteral(" "));
    for (int r = 0; r < ds.recordCount(); ++r) {
        const double rate = ds.valueAt(r, prefix + QStringLiteral("TAUX")).toDouble();
        list->addItem(ArticleTaxLists::itemText(
            ds.valueAt(r, prefix + QStringLiteral("LIBELLE")).toString(), rate, decimals));
        list->setItemData(
            list->count() - 1, ds.valueAt(r, prefix + QStringLiteral("ID")).toInt64(), kIdRole);
        list->setItemData(list->count() - 1, rate, kRateRole);
    }
}

void selectId(QComboBox* list, const db::Value& id)
{
    // The blank item is known by its missing id, so this routine also serves the VAT list, which
    // has none.
    const bool blankFirst = list->count() > 0 && !list->itemData(0, kIdRole).isValid();
    if (id.isNull() || id.toInt64() == 0)
        list->setCurrentIndex(blankFirst ? 0 : -1);
    else
        list->setCurrentIndex(list->findData(id.toInt64(), kIdRole));
}

} // namespace

ArticleTaxLists::ArticleTaxLists(QComboBox* vat, QComboBox* percentTax, QComboBox* amountTax)
    : vat_(vat)
    , percentTax_(percentTax)
    , amountTax_(amountTax)
{
}

QString ArticleTaxLists::itemText(const QString& label, double rate, int decimals)
{
    // "NORMAL" at 5.5 with 2 decimals gives the label, 5 blanks, then the rate with two decimals.
    // A label over 11 characters is kept whole, since leftJustified does not truncate unless
    // asked.
    return label.trimmed().leftJustified(11, u' ') + core::formatFixed(rate, decimals);
}

void ArticleTaxLists::fill(db::DataSet& taxe, db::DataSet& taxem)
{
    fillList(vat_, taxe, QStringLiteral("TAX_"), 2, false);
    fillList(percentTax_, taxe, QStringLiteral("TAX_"), 2, true);
    fillList(amountTax_, taxem, QStringLiteral("TXM_"), 4, true);
}

void ArticleTaxLists::select(
    const db::Value& vatId, const db::Value& percentTaxId, const db::Value& amountTaxId)
{
    selectId(vat_, vatId);
    selectId(percentTax_, percentTaxId);
    selectId(amountTax_, amountTaxId);
}

std::optional<qint64> ArticleTaxLists::idOf(const QComboBox* list)
{
    const QVariant id = list->currentIndex() < 0 ? QVariant() : list->currentData(kIdRole);
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

double ArticleTaxLists::rateOf(const QComboBox* list)
{
    const QVariant r = list->currentIndex() < 0 ? QVariant() : list->currentData(kRateRole);
    return r.isValid() ? r.toDouble() : 0.0;
}

TaxRates ArticleTaxLists::rates() const
{
    return { rateOf(vat_), rateOf(percentTax_), rateOf(amountTax_) };
}

} // namespace stock
