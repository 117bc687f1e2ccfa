#pragma once
#include <QDate>
#include <QString>

#include <functional>
#include <optional>

#include "purchasing/engine/EntryAmounts.h"
#include "purchasing/engine/PriceChecks.h"
#include "purchasing/movements/MovementFields.h"
#include "purchasing/movements/MovementWrites.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace db
{
class Transaction;
}

namespace forms
{
class Form;
}

namespace stock
{
struct WorkingState;
}

// The editors of an entry line that the entry dialog and the entry correction dialog share:
// the article and supplier lists, the quantity, prices and rates with their key filters, the
// boxes "P.U. TTC", "Gratuité", "Marché" and "Onilait", the stock before and after, and the
// amounts of the line as the engine computes them (entryAmounts). Their rules run when the
// user changes them; a value the dialog presets runs none.
namespace purchasing
{

// The object names that differ between the two dialogs.
struct EntryEditorNames {
    const char* supplierCode = "rxdblkcmbCodeFou";
    const char* contractBox = "chkMarche";
    const char* contractLabel = "lblMarche";
    const char* freeBox = "chkGratuit";
    const char* withTaxesBox = "chkTTC";
    const char* priceLabel = "lblPU";
    const char* milkBox = "chkOnilait";
    const char* milkGroup = "grpboxOnilait";
    const char* allConsumers = "rbTousconso";
    const char* beneficiaries = "rbBeneficiaire";
    const char* milkCategory = "lblCategorie2";
    const char* stockBefore = "lblStock2";
    const char* stockAfter = "lblNouvStock2";
};

// The price verdict of a save shown: the refusal, or the question (Yes goes on). True when
// the save may go on.
bool priceVerdictAccepted(PriceVerdict verdict);
// The questions of a save about the price typed: a price of 0 without "Gratuité", a price
// other than the contract's indicative price.
QString priceNilQuestion();
QString contractPriceQuestion();

class EntryEditors
{
public:
    // `stockBefore` gives the stock before the line for the article chosen; `day` the date
    // of the line, as the dialog holds it.
    // The editors read in `reads`, the dialog's own read transaction.
    EntryEditors(forms::Form& form, stock::WorkingState& state, db::Transaction& reads,
        const EntryEditorNames& names,
        std::function<double(const stock::ArticleFacts&)> stockBefore, std::function<QDate()> day);

    // Reads the articles and suppliers into their lists (by code and by label).
    void fillLists();
    // Shows `a` as chosen without running the article rule.
    void presetArticle(const stock::ArticleFacts& a, double stockBefore);
    void presetSupplier(qint64 supplierId);
    // Shows the contract as found for a stored line: ticked and enabled when `ticked`.
    void presetContract(const std::optional<PlannedPurchase>& p, bool ticked);
    // The milk-subsidy boxes as a stored kind ("T", "B", "R" or another) sets them.
    void presetMilkKind(const QString& kind, bool enabled);
    // The article rule: stock before, unit, rates, last price, milk subsidy, contract and
    // supplier, then the amounts.
    void chooseArticle(qint64 articleId);

    std::optional<stock::ArticleFacts> article() const { return article_; }
    qint64 supplierId() const;
    std::optional<PlannedPurchase> contract() const { return contract_; }
    bool contractTicked() const;
    bool withTaxes() const;
    bool isFree() const;
    // The kind the line stores: "B", "T", "R" while the box is enabled, else `unchanged`.
    QString milkKind(const QString& unchanged) const;
    bool milkEnabled() const;
    // The numbers typed; nothing for an empty text or one that is no number.
    std::optional<double> number(const QLineEdit* edit) const;
    double stockBefore() const { return stockBefore_; }
    // The amounts of the line as typed (not computed for a quantity of 0).
    EntryAmounts amounts() const;
    LineValues line() const;
    // The weighted average price that values a free line.
    double freePrice() const { return freePrice_; }
    void setFreePrice(double p) { freePrice_ = p; }

    // Copies the editors' values into `m`: article, supplier, contract, quantity, prices,
    // rates, flags and kind.
    void fill(Movement& m) const;

    // The questions of a save about the price typed: a price of 0 without "Gratuité", then a
    // price `comparedWithContract` other than the ticked contract's indicative price (not
    // asked without one). False after a No.
    bool typedPriceAccepted(std::optional<double> comparedWithContract) const;

    // The exit rules of the fields; each returns false after a message that reset the field.
    bool quantityExit();
    bool rateExit(QLineEdit* rate);
    void priceExit(bool withTaxesField);

    void setEditable(bool editable);

    QComboBox* rxdblkcmbCodeArt;
    QComboBox* rxdblkcmbLibelleArt;
    QComboBox* supplierCode;
    QComboBox* rxdblkcmbLibelleFou;
    QLineEdit* dbedtQuantite;
    QLineEdit* dbedtPU;
    QLineEdit* dbedtPUTTC;
    QLineEdit* dbedtRRR;
    QLineEdit* dbedtESC;
    QLabel* priceLabel;
    QCheckBox* withTaxesBox;
    QCheckBox* freeBox;
    QCheckBox* contractBox;
    QLabel* contractLabel;
    QCheckBox* milkBox;
    QGroupBox* milkGroup;
    QRadioButton* allConsumers;
    QRadioButton* beneficiaries;
    QLabel* milkCategory;
    QLabel* lblUnite;
    QLabel* stockBeforeLabel;
    QLabel* stockAfterLabel;
    // The amounts: VAT, percent tax, amount tax, total without taxes, net unit price, unit
    // price with taxes, total with taxes.
    QLabel* lblTVA3;
    QLabel* lblTaxe3;
    QLabel* lblTaxeM3;
    QLabel* lblTotHT2;
    QLabel* lblNouvPUHT2;
    QLabel* lblPUTTC2;
    QLabel* lblTotTTC2;
    QLabel* lblTVA2;
    QLabel* lblTaxe2;
    QLabel* lblTaxeM2;

    // Runs after every change of the amounts.
    std::function<void()> amountsChanged;

private:
    void withTaxesClick();
    void freeClick();
    void contractClick();
    void milkClick();
    void showStockAfter();
    void Calcul();
    void syncArticle(QComboBox* from);
    void syncSupplier(QComboBox* from);
    QString value(double v) const;

    forms::Form& form_;
    stock::WorkingState& state_;
    db::Transaction& reads_;
    std::function<double(const stock::ArticleFacts&)> stockBeforeOf_;
    std::function<QDate()> day_;
    std::optional<stock::ArticleFacts> article_;
    std::optional<PlannedPurchase> contract_;
    double stockBefore_ = 0;
    double freePrice_ = 0;
    bool presetting_ = false;
};

} // namespace purchasing
