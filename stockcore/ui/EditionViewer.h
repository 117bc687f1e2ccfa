#pragma once
#include <QString>

#include "platform/forms/Form.h"
#include "platform/report/Report.h"

class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace stock
{

class TdmMain;
struct WorkingState;

// The selection dialog of an edition family: the list of its editions (lstListeeditions under
// "Liste des éditions"), the options the family adds under it, "Aperç&u" to the screen
// preview, "&Imprimer" to the printer, "&Fermer" (the default button; Escape closes too where
// the family lets it) and the help button. Each preview or print is one request:
//   FEditionImprimee := false; the family's own checks (checkRequest, false: nothing
//   printed); a new report holder made and run (runEdition); when a print job reached the
//   printer, the confirmation and its marks (MAJDATE); then the reload (fermetrans).
// Closing runs the family's FormClose. A viewer changes nothing itself: closing asks nothing.
class EditionViewer : public forms::Form
{
public:
    QListWidget* lstListeeditions;
    QPushButton* btnApercu;
    QPushButton* btnImprimer;
    QPushButton* btnFermer;
    QPushButton* btnAide;

    // The selected edition line (0 when none is).
    int edition() const;

protected:
    EditionViewer(WorkingState& state, TdmMain& dm, const QString& objectName,
        const QString& caption, QWidget* parent);

    // The place of the family's options, under the list.
    QVBoxLayout* options() const { return options_; }
    // Fills the list with the family's edition lines and selects the first.
    void setEditions(const QStringList& lines);
    // Escape no longer closes the dialog.
    void keepEscape();
    // A dialog without edition lines: the list and its title are hidden.
    void hideEditionList();
    // Adds under the list the sort group "Tri par" (grpTri) with its two choices, rdbTri1
    // (chosen when `firstChosen`) and rdbTri2.
    QGroupBox* addSortGroup(const QString& first, const QString& second, QRadioButton*& rdbTri1,
        QRadioButton*& rdbTri2, bool firstChosen = true);

    // The family's checks before a request; false when a check refused it (its message shown).
    virtual bool checkRequest() { return true; }
    // Makes the request's report holder and, when it is ready, runs its report to `device`
    // (printEdition); then ends the holder's reading.
    virtual void runEdition(report::Device device) = 0;
    // Asks whether the printed edition is correct and writes its marks when it is; run only
    // after a print job reached the printer.
    virtual void MAJDATE() { }
    // The reload after each request.
    virtual void fermetrans() { }

    WorkingState& state_;
    TdmMain& dm_;

private:
    void btnApercuClick();
    void btnImprimerClick();
    void btnFermerClick();
    void btnAideClick();
    void request(report::Device device);

    QVBoxLayout* options_;
};

} // namespace stock
