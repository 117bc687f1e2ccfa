#pragma once
#include <QHash>
#include <QString>

#include <functional>

#include "budget/data/RevenueFigures.h"
#include "budget/revenue/RevenueWrites.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace forms
{
class EditGrid;
class Form;
} // namespace forms

namespace budget
{

// The entry page that the forecast and the realised revenue dialogs share: the eight revenue
// lines gross and net, the deductions RCT, FCSH, CUCF and "Autres CUCF", the four fixed
// deductions and the other accounts, with their key rules, the normalising of amounts when
// an edit ends, the checks of the accounts and the totals under the grids. Every change
// calls `modified`; its handlers run inside the form's handler boundary.
class RevenueEntryPage
{
public:
    enum class Kind { Forecast, Realised };
    RevenueEntryPage(forms::Form* form, QWidget* page, Kind kind, int nbDecimales,
        std::function<void()> modified);

    forms::EditGrid* tsgrdDep;
    forms::EditGrid* tsgrdComptes;
    forms::EditGrid* tsgrdMontants;
    QLineEdit* edtRCT;
    QLineEdit* edtFCSH;
    QLineEdit* edtCUCF;
    QLineEdit* edtCUCF2;
    QLabel* lblTotalDep;
    QLabel* lblTotalComptes;
    QLabel* lbLtotBrut;
    QLabel* lblTotNet;
    QLabel* lblTotalNet2;
    QLabel* lblNourriture;
    QPushButton* btnDovren;

    // The totals of what the page shows (texts that are no number count as 0), shown again.
    EntryTotals CalcMt();
    const EntryTotals& totals() const { return totals_; }
    double totalComptes() const { return totalComptes_; }

    // Writing the page (amount texts with the decimals; nets of lines 6 to 8 follow).
    void setBrut(int line, double v);
    void setNet(int line, double v);
    void setBox(QLineEdit* box, double v);
    void setDepense(int row, double v);
    void clearAccounts();
    void addAccount(const QString& libelle, double montant, double montantBudget);

    // Ends the edits in progress (false when one was refused).
    bool endEdits();
    // OK's checks of the accounts: every amount normalised; an added account with a number
    // and an amount of 0 (DOT_016), an amount without number (DOT_017). False after the
    // message, the faulty cell current.
    bool accountsValid();
    // OK's check of the nets typed on lines 1 to 5 against gross less deductions, both as
    // shown (DOT_021). False after the message.
    bool netsValid();
    // What the saves store, read from the page; a text that is no number refuses the save
    // with DOT_008 (forms::SaveRefused).
    RevenueEntry entry() const;

private:
    QString text(double v) const { return amountText(v, nbDec_); }
    void normalise(forms::EditGrid* grid, int col, int row);
    void normaliseBox(QLineEdit* box);
    // A box's amount as the totals read it: its text's, or while the box refuses its text
    // the amount it held before (holdAmount).
    void holdAmount(const QLineEdit* box);
    double boxAmount(const QLineEdit* box) const;
    void accountsChanged();
    bool accountEnd(int col, int row, QString& text);
    bool accountRowEnd(int row);
    void dropEmptyRow(int row);

    forms::Form* form_;
    Kind kind_;
    int nbDec_;
    std::function<void()> modified_;
    EntryTotals totals_;
    QHash<const QLineEdit*, double> held_;
    double totalComptes_ = 0;
    int loadedAccounts_ = 0;
};

} // namespace budget
