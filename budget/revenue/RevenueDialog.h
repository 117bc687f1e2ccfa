#pragma once
#include <memory>

#include "budget/revenue/RevenueEntryPage.h"
#include "budget/revenue/RevenueImport.h"
#include "platform/forms/Form.h"

class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace stock
{
class TdmMain;
struct WorkingState;
} // namespace stock

namespace budget
{

class TDmBudget;

// What the forecast and the realised revenue dialogs share: their pages above the OK,
// Annuler and Aide buttons, the entry page, the budget module of one opening, the changed
// flag that asks the close question, and the import from the financial application's files.
class RevenueDialog : public forms::Form
{
public:
    ~RevenueDialog() override;

    QTabWidget* pages;
    std::unique_ptr<RevenueEntryPage> montants;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnnuler = nullptr;
    QPushButton* btnAide = nullptr;

    bool FModifie = false;
    RecupValues recup;
    bool FRecupFaite = false;

protected:
    // The dialog named `name`, its pages `pagesName`; the derived dialog adds its pages, the
    // entry page among them (addEntryPage), then calls addButtons.
    RevenueDialog(stock::WorkingState& state, stock::TdmMain& dm, const char* name,
        const QString& title, const char* pagesName, QWidget* parent);
    void addEntryPage(QWidget* page, RevenueEntryPage::Kind kind);
    void addButtons();

    // The start of the preparation: the modal result at OK, a new budget module.
    TDmBudget& startLoading();
    // Ends the preparation: the message of `code` (none when empty), the module freed.
    void abort(const QString& code = {});
    // Opens the import; true when it delivered values (in `recup`). Only what this import
    // delivers counts: an earlier import's values are never put back over what was typed.
    bool importValues(ImportMode mode);

    bool closeQuestionNeeded() const override { return FModifie; }
    QString text(double v) const;

    stock::WorkingState& state_;
    stock::TdmMain& dm_;
    std::unique_ptr<TDmBudget> budget_;

private:
    QVBoxLayout* layout_;
};

} // namespace budget
