/*
 * Builds the period and new-or-re-edition options shared by the sheet dialogs, and holds the
 * checks and the confirmation around an edition. A derived dialog calls prepareOptions while it is
 * being created, then uses periodAccepted and reeditionGoesOn to decide whether a request may run.
 * After the edition, MAJDATE asks for confirmation and lets the derived writeMarks write inside
 * one save. The two date fields and the radio buttons are the shared state, read afresh through
 * start, end and newSheet.
 */
#include "editions/sheets/SheetViewer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/forms/DateEdit.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

namespace stock
{

SheetViewer::SheetViewer(WorkingState& state, TdmMain& dm, const QString& objectName,
    const QString& caption, const QString& pageBreak, QWidget* parent)
    : EditionViewer(state, dm, objectName, caption, parent)
{
    grpOptions = new QGroupBox(QStringLiteral("Options d'édition"), this);
    grpOptions->setObjectName(QStringLiteral("grpOptions"));
    auto* grid = new QGridLayout(grpOptions);
    const PeriodFields period = addPeriodFields(grpOptions, grid, 0);
    mskDateDebut = period.start;
    mskDateFin = period.end;
    spdDateDebut = period.startCalendar;
    spdDateFin = period.endCalendar;
    chkSaut = new QCheckBox(pageBreak, grpOptions);
    chkSaut->setObjectName(QStringLiteral("chkSaut"));
    grid->addWidget(chkSaut, 1, 0, 1, 6);
    rdbNouvelleFiche = new QRadioButton(QStringLiteral("Edition Nouvelle Fiche"), grpOptions);
    rdbNouvelleFiche->setObjectName(QStringLiteral("rdbNouvelleFiche"));
    rdbReedition = new QRadioButton(QStringLiteral("Réédition Fiche"), grpOptions);
    rdbReedition->setObjectName(QStringLiteral("rdbReedition"));
    // Set from code, which emits no clicked signal. affichagedate is still pure virtual during
    // this constructor, so a first start date can be proposed only later, from the derived class.
    rdbNouvelleFiche->setChecked(true);
    grid->addWidget(rdbNouvelleFiche, 2, 0, 1, 3);
    grid->addWidget(rdbReedition, 2, 3, 1, 3);
    options()->addWidget(grpOptions);

    on(spdDateDebut, &QPushButton::clicked, &SheetViewer::spdDateDebutClick);
    on(spdDateFin, &QPushButton::clicked, &SheetViewer::spdDateFinClick);
    on(rdbNouvelleFiche, &QRadioButton::clicked, [this] { affichagedate(); });
    // Clearing the start forces the user to enter one, because periodAccepted refuses a missing
    // date.
    on(rdbReedition, &QRadioButton::clicked, [this] { mskDateDebut->clear(); });
}

bool SheetViewer::newSheet() const
{
    return rdbNouvelleFiche->isChecked();
}

std::optional<QDate> SheetViewer::start() const
{
    return mskDateDebut->date(core::TwoDigitYear::Year2000);
}

std::optional<QDate> SheetViewer::end() const
{
    return mskDateFin->date(core::TwoDigitYear::Year2000);
}

// Must be called from the derived class, since affichagedate needs its override. In the food
// domain no start is proposed here.
void SheetViewer::prepareOptions()
{
    mskDateFin->setDate(state_.dateTravail());
    if (!globale::domaineAlimentaire()) {
        rdbNouvelleFiche->setChecked(true);
        rdbNouvelleFiche->hide();
        rdbReedition->hide();
        affichagedate();
    }
}

bool SheetViewer::periodAccepted()
{
    // The refusal says which date is wrong.
    const auto s = start();
    const auto e = end();
    // The start is tested first, so *s is read only when it exists. From 10 March to 5 March the
    // end is blamed; from 10 March to 10 March passes.
    forms::DateEdit* wrong = !s ? mskDateDebut : (!e || *e < *s ? mskDateFin : nullptr);
    if (!wrong)
        return true;
    forms::showMessage(QStringLiteral("%1 : %2").arg(TexteMessage(QStringLiteral("G_005")),
        wrong == mskDateDebut ? QStringLiteral("date de début de la période")
                              : QStringLiteral("date de fin de la période")));
    wrong->setFocus(Qt::OtherFocusReason);
    return false;
}

bool SheetViewer::reeditionGoesOn(bool unprinted, const QString& sheet)
{
    if (newSheet() || !unprinted)
        return true;
    return forms::confirm(
        QStringLiteral("ATTENTION : VOUS AVEZ DES MOUVEMENTS QUI N'ONT PAS ETE EDITES POUR LA "
                       "PERIODE. CEUX-CI N'APPARAITRONT PAS SUR LA REEDITION DE LA %1. "
                       "VOULEZ-VOUS CEPENDANT CONTINUER CETTE EDITION ?\n")
            .arg(sheet));
}

void SheetViewer::MAJDATE()
{
    // Only a new sheet of the food domain marks.
    if (!newSheet() || !globale::domaineAlimentaire())
        return;
    // An answer of 0 means the sheet was confirmed; any other leaves the movements unmarked, so
    // they remain available for a new sheet.
    if (TfmVoirListeEntrees2::ask(confirmCaption(), confirmQuestion()) != 0)
        return;
    runStockSave({ &dm_.STOCKDatabase }, [this](db::Save& save) { writeMarks(save); });
}

void SheetViewer::spdDateDebutClick()
{
    const QDate working = state_.dateTravail();
    // The pair runs from 1 January of the working year to the working date: for 15 June 2024, from
    // 1 January 2024 to 15 June 2024. If nothing is picked, the field keeps its value.
    if (const auto picked
        = pickDate(state_, mskDateDebut, std::pair { QDate(working.year(), 1, 1), working }))
        mskDateDebut->setDate(*picked);
}

void SheetViewer::spdDateFinClick()
{
    const QDate working = state_.dateTravail();
    if (const auto picked
        = pickDate(state_, mskDateFin, std::pair { QDate(working.year(), 1, 1), working }))
        mskDateFin->setDate(*picked);
}

} // namespace stock
