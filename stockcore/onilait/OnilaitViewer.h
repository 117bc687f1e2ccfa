#pragma once
#include <QString>

#include <vector>

#include "platform/forms/Form.h"
#include "platform/report/Report.h"
#include "stockcore/onilait/OnilaitPeriods.h"

class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace stock
{

class TdmMain;
struct WorkingState;

// What the milk-subsidy viewers share: the list of the periods of the parameters' year
// (lstListeeditions, the first line selected), "Aperç&u" to the screen preview, "&Imprimer"
// to the printer, "&Fermer" (the default button; Escape closes too) and the help button.
// Each preview or print creates a new report holder through runEdition(); afterwards the
// parameters are read again (fermetrans). Closing rolls back the parameters and every
// transaction of the main data module.
class OnilaitViewer : public forms::Form
{
public:
    QListWidget* lstListeeditions;
    QPushButton* btnApercu;
    QPushButton* btnImprimer;
    QPushButton* btnFermer;
    QPushButton* btnAide;

    const std::vector<OnilaitPeriod>& periods() const { return periods_; }
    // The period of the selected line.
    const OnilaitPeriod& selectedPeriod() const;

protected:
    OnilaitViewer(WorkingState& state, TdmMain& dm, OnilaitList list, const QString& objectName,
        const QString& caption, QWidget* parent);

    // The place of the viewer's own options, under the list.
    QVBoxLayout* options() const { return options_; }
    // Creation: opens the parameters and writes the period lines. Derived constructors call
    // it last.
    void FormCreate();
    // Creates the report holder for the period and, when it is ready, runs its report to
    // the device; then ends the holder's reading.
    virtual void runEdition(const OnilaitPeriod& period, report::Device device) = 0;
    void FormClose() override;

    WorkingState& state_;
    TdmMain& dm_;

private:
    void btnApercuClick();
    void btnImprimerClick();
    void btnFermerClick();
    void btnAideClick();
    void edition(report::Device device);
    void fermetrans();

    OnilaitList list_;
    std::vector<OnilaitPeriod> periods_;
    QVBoxLayout* options_;
};

} // namespace stock
