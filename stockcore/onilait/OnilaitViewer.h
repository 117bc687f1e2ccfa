#pragma once
#include <QString>

#include <vector>

#include "stockcore/onilait/OnilaitPeriods.h"
#include "stockcore/ui/EditionViewer.h"

namespace stock
{

// What the milk-subsidy viewers share: an edition viewer whose list holds the periods of the
// parameters' year (the first line selected). Each preview or print creates a new report
// holder for the selected period through runPeriodEdition(period, device); afterwards the
// parameters are read again (fermetrans). Closing rolls back the parameters and every
// transaction of the main data module.
class OnilaitViewer : public EditionViewer
{
public:
    const std::vector<OnilaitPeriod>& periods() const { return periods_; }
    // The period of the selected line.
    const OnilaitPeriod& selectedPeriod() const;

protected:
    OnilaitViewer(WorkingState& state, TdmMain& dm, OnilaitList list, const QString& objectName,
        const QString& caption, QWidget* parent);

    // Creation: opens the parameters and writes the period lines. Derived constructors call
    // it last.
    void FormCreate();
    // Creates the report holder for the period and, when it is ready, runs its report to
    // the device; then ends the holder's reading.
    virtual void runPeriodEdition(const OnilaitPeriod& period, report::Device device) = 0;
    void FormClose() override;

private:
    bool checkRequest() override { return !periods_.empty(); }
    void runEdition(report::Device device) override { runPeriodEdition(selectedPeriod(), device); }
    void fermetrans() override;

    OnilaitList list_;
    std::vector<OnilaitPeriod> periods_;
};

} // namespace stock
