#pragma once
#include <QDate>
#include <QHash>

#include "budget/reports/BudgetReportFigures.h"
#include "budget/reports/PrintButtons.h"
#include "platform/forms/Form.h"
#include "platform/report/Report.h"

class QGridLayout;
class QLabel;
class QPushButton;

namespace stock
{
class TdmMain;
struct WorkingState;
} // namespace stock

namespace budget
{

// "CREDIT NOURRITURE": the food credit situation of the daily sheet of the working date, a
// modeless window of the main window that frees itself when closed. The older sheets show the
// seven line credits and print report 1; the newer ones (TfmVoirCreditNourritureTALVO) show
// FCJ_CREDNOU as the credit opened and print report 2. The figures are those read at its
// creation; its creation leaves the modal result at OK, or at Abort after a read failure.
class TfmVoirCreditNourriture : public forms::Form
{
public:
    TfmVoirCreditNourriture(
        stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent = nullptr);

    // The text shown by a named value label (tests and the window itself).
    QString shown(const QString& name) const;
    CreditSource source() const { return source_; }

    // The output of the last print button (nothing when the holder was not ready).
    report::PrintOutcome lastOutcome() const { return lastOutcome_; }

protected:
    TfmVoirCreditNourriture(stock::WorkingState& state, stock::TdmMain& dm, CreditSource source,
        const QString& objectName, QWidget* parent);
    bool closeQuestionNeeded() const override { return false; }

private:
    void FormCreate();
    void buildWindow();
    QLabel* value(QGridLayout* grid, int row, const QString& caption, const QString& name,
        const QString& dateName = {});
    void showGap(const QString& suffix, const CreditGap& g);
    void print(report::Device device);

    stock::WorkingState& state_;
    stock::TdmMain& dm_;
    CreditSource source_;
    QDate dateFcj_;
    QHash<QString, QLabel*> values_;
    report::PrintOutcome lastOutcome_;
    PrintButtons buttons_;
};

// The same window for the newer sheets, which store the whole credit in FCJ_CREDNOU.
class TfmVoirCreditNourritureTALVO : public TfmVoirCreditNourriture
{
public:
    TfmVoirCreditNourritureTALVO(
        stock::WorkingState& state, stock::TdmMain& dm, QWidget* parent = nullptr);
};

} // namespace budget
