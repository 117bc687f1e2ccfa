#pragma once
#include <memory>

#include "budget/reports/BudgetReportFigures.h"
#include "budget/reports/PrintButtons.h"
#include "platform/forms/Form.h"
#include "platform/report/Report.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace stock
{
class TdmMain;
struct WorkingState;
} // namespace stock

namespace budget
{

class TDmBudget;

// "Comparaison entre Prévisions recette et Recette réalisée": the eight revenue lines and
// five deduction rows, each with its forecast prorated by the daily sheets up to the working
// date, its realised amount and the difference, with the gross and net totals. The figures
// are computed once at creation and shown with 9 significant digits; the print buttons print
// the comparison report. Its creation leaves the modal result at OK, or not after a message
// (DOT_001 without any daily sheet, or the read that failed).
class TfmComparaisonBR : public forms::Form
{
public:
    TfmComparaisonBR(stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent = nullptr);
    ~TfmComparaisonBR() override;

    const Comparison& comparison() const { return comparison_; }
    // The output of the last print button (nothing when the report was not ready).
    report::PrintOutcome lastOutcome() const { return lastOutcome_; }

    QTableWidget* tsgrdMontants = nullptr;
    QTableWidget* tsGrdDeductions = nullptr;

protected:
    void FormShow() override;
    bool closeQuestionNeeded() const override { return false; }

private:
    void FormCreate();
    void buildWindow();
    void fill();
    void print(report::Device device);
    QString amount(double v) const;

    stock::WorkingState& state_;
    stock::TdmMain& dm_;
    std::unique_ptr<TDmBudget> DmBudget;
    Comparison comparison_;
    report::PrintOutcome lastOutcome_;
    QLabel* lblMois = nullptr;
    QLabel* lblNbJours = nullptr;
    PrintButtons buttons_;
};

} // namespace budget
