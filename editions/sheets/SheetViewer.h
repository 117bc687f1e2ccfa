#pragma once
#include <QDate>

#include <optional>
#include <vector>

#include "stockcore/ui/EditionViewer.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace db
{
class Save;
}

namespace forms
{
class DateEdit;
}

namespace stock
{

// The selection dialog of a sheet that marks the movements it prints (article card,
// supplier sheet): the viewer with the edition options ("Options d'édition": the period
// mskDateDebut / mskDateFin with their calendars, the page break chkSaut, a new sheet
// rdbNouvelleFiche or a re-edition rdbReedition). A new sheet lists the movements not yet
// printed on such a sheet and proposes the date of the first of them as start (affichagedate);
// a re-edition lists those printed already and marks nothing. In the food domain a new sheet
// that reached the printer is confirmed, and only then are its movements marked: exactly those
// the sheet printed (printedMovements), whatever was recorded meanwhile. Outside the food
// domain there is no re-edition and nothing is ever marked.
class SheetViewer : public EditionViewer
{
public:
    QGroupBox* grpOptions;
    forms::DateEdit* mskDateDebut;
    forms::DateEdit* mskDateFin;
    QPushButton* spdDateDebut;
    QPushButton* spdDateFin;
    QCheckBox* chkSaut;
    QRadioButton* rdbNouvelleFiche;
    QRadioButton* rdbReedition;

    bool newSheet() const;
    // The period typed, each date read as dd/mm/20yy; nothing for a date that is no date.
    std::optional<QDate> start() const;
    std::optional<QDate> end() const;

protected:
    SheetViewer(WorkingState& state, TdmMain& dm, const QString& objectName, const QString& caption,
        const QString& pageBreak, QWidget* parent);

    // The common part of the creation: the end date is the working date; outside the food
    // domain a new sheet only, its start proposed.
    void prepareOptions();
    // Proposes as start the date of the first movement not yet on a sheet (new sheet only).
    virtual void affichagedate() = 0;
    // The date checks common to the sheets: both dates, the end not before the start (G_005).
    bool periodAccepted();
    // The question asked before a re-edition when movements of the period are not printed
    // yet; true to go on.
    bool reeditionGoesOn(bool unprinted, const QString& sheet);
    void MAJDATE() override;
    // The confirmation's texts and its marks, written in its save.
    virtual QString confirmCaption() const = 0;
    virtual QString confirmQuestion() const = 0;
    virtual void writeMarks(db::Save& save) = 0;

private:
    void spdDateDebutClick();
    void spdDateFinClick();
};

} // namespace stock
