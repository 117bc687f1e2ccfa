/*
 * Holds the common course of a printed edition: open the data, check that there is something to
 * print, and end the reading. The modal result carries the verdict to the opener, starting at OK
 * and turning to Abort on failure or empty data.
 */
#include "stockcore/ui/ReportHolder.h"

#include "platform/db/DataSet.h"
#include "platform/forms/Messages.h"
#include "platform/report/Report.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"

namespace stock
{

ReportHolder::ReportHolder(WorkingState& state, TdmMain& dm,
    std::initializer_list<db::Transaction*> reading, QWidget* parent)
    : forms::Form(parent)
    , state_(state)
    , dm_(dm)
    , reading_(reading)
{
    setModalResult(forms::mrOk);
}

void ReportHolder::annule()
{
    // Transactions end one at a time in the order given, and the first failure stops the loop.
    for (db::Transaction* t : reading_)
        if (!endFamilies({ t }))
            return;
}

bool ReportHolder::openEditionData(db::DataSet& data, bool emptyIsNothingToPrint)
{
    // Closed first so that the opening reads the rows anew even if the dataset was already open.
    data.close();
    if (!OuvreTable(data, true)) {
        abandonReading();
        return false;
    }
    // Unlike a failed opening, empty data does not end the reading here; that is left to annule().
    if (emptyIsNothingToPrint && data.isEmpty()) {
        forms::showMessage(TexteMessage(QStringLiteral("G_009")));
        setModalResult(forms::mrAbort);
        return false;
    }
    return true;
}

void ReportHolder::abandonReading()
{
    // Set before the reading ends, so the verdict stands even if a rollback fails.
    setModalResult(forms::mrAbort);
    annule();
}

bool ReportHolder::somethingToPrint(int rows)
{
    if (rows > 0)
        return true;
    forms::showMessage(TexteMessage(QStringLiteral("G_009")));
    setModalResult(forms::mrAbort);
    return false;
}

double ReportHolder::printableWidth(const report::Report& report)
{
    // A page 210 wide with side margins of 10 and 15 leaves 185.
    return report.page.width() - report.page.margins.left - report.page.margins.right;
}

} // namespace stock
