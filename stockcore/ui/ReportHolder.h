#pragma once
#include <initializer_list>
#include <vector>

#include "platform/forms/Form.h"

namespace db
{
class DataSet;
class Transaction;
} // namespace db

namespace report
{
class Report;
}

namespace stock
{

class TdmMain;
struct WorkingState;

// Base of the hidden forms that hold an edition (the Trb... holders). The derived
// constructor builds its report, then reads its data: the modal result stays at OK when
// there is something to print, or becomes Abort after saying why; the opener then runs the
// report (see ReportItem.h) and ends the reading with annule(). The holder reads in
// transactions of the main data module, named at its construction.
class ReportHolder : public forms::Form
{
public:
    // Ends the reading of the edition: its transactions are rolled back (their datasets
    // close); G_004 when one fails.
    void annule();

protected:
    ReportHolder(WorkingState& state, TdmMain& dm, std::initializer_list<db::Transaction*> reading,
        QWidget* parent = nullptr);

    // Opens `data` for the edition. When it cannot be opened (its message has been shown)
    // the reading ends and the modal result becomes Abort; when it holds no row and
    // `emptyIsNothingToPrint`, G_009 is shown and the modal result becomes Abort. True when
    // the edition goes on.
    bool openEditionData(db::DataSet& data, bool emptyIsNothingToPrint = true);
    // The reading failed after its message: the reading ends and the modal result is Abort.
    void abandonReading();
    // For data read into memory: when `rows` is 0, G_009 is shown and the modal result becomes
    // Abort. True when the edition goes on.
    bool somethingToPrint(int rows);

    // The width between the margins of `report`'s page (mm).
    static double printableWidth(const report::Report& report);

    WorkingState& state_;
    TdmMain& dm_;

private:
    std::vector<db::Transaction*> reading_;
};

} // namespace stock
