// The print run of the daily sheet dialog: checks, storing of a new sheet, the correction
// sheet, the three pages, the confirmations and the marks.
#include <QLineEdit>
#include <QRadioButton>

#include "budget/dailysheet/HeadcountPanel.h"
#include "budget/dailysheet/TfmVoirFCJ.h"
#include "budget/dailysheet/TrbFCJ.h"
#include "budget/dailysheet/TrbFCJActExt.h"
#include "platform/core/DateFormat.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"
#include "platform/db/Transaction.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"
#include "stockcore/ui/ReportItem.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

namespace budget
{

namespace
{

// Takes the place of the count once an answer was "no". A run collects at most two "yes" answers,
// so 99 cannot be mistaken for a count and fails both tests that lead to MAJIND2().
constexpr int kRefused = 99;

void tell(const char* code)
{
    forms::showMessage(stock::TexteMessage(QString::fromLatin1(code)));
}

} // namespace

// Clears what the previous run left: a printed flag still true would bring up the confirmation
// question for an edition that was only previewed. The activity is tested before the mode, so
// newSheetMode() counts only for the food activity; otherActivity() looks at its own radio button.
void TfmVoirFCJ::edition_fcj(report::Device device)
{
    FCreditDetaille = false;
    FCorrectionEditee = 0;
    state_.FEditionImprimee = false;
    if (!foodActivity())
        otherActivity(device);
    else if (newSheetMode())
        newSheet(device);
    else
        reprint(device);
}

// True means stop, so newSheet() can chain it with || after the field check. Excess headcounts are
// only a question that the user may pass; a sheet with no headcount entered, or a refusal code
// from the database, ends the run.
bool TfmVoirFCJ::controle()
{
    const auto rows = effectifs->typed();
    if (anyExcess(rows)
        && !forms::confirm(stock::TexteMessage(QStringLiteral("FCJ_006")) + QLatin1Char('\n')))
        return true;
    if (noneEntered(rows)) {
        tell("FCJ_011");
        return true;
    }
    // An empty code means no refusal; any other value is the key of the message to show.
    const QString code = db::inShortRead(dm_.STOCKDatabase, [&](db::Transaction& read) {
        return newSheetRefusal(read, dm_.STOCKDatabase, workingDate(), state_.FActivite,
            state_.FAnneeExercice.toInt());
    });
    if (!code.isEmpty()) {
        forms::showMessage(stock::TexteMessage(code));
        return true;
    }
    return false;
}

void TfmVoirFCJ::newSheet(report::Device device)
{
    FReedition = 0;
    if (!fieldsValid() || controle())
        return;
    const QDate day = workingDate();
    // Read in a transaction of its own that ends before the save begins. The save only refers to
    // these constant inputs, rows and dishes, so a second attempt starts from the same values as
    // the first.
    const SheetInputs inputs = db::inShortRead(dm_.STOCKDatabase, [&](db::Transaction& read) {
        return readSheetInputs(
            read, dm_.STOCKDatabase, day, state_.FActivite, state_.FAnneeExercice.toInt());
    });
    const auto rows = effectifs->typed();
    const Dishes dishes = typedDishes();
    // Headcounts, figures and dishes are stored together before anything is printed; a
    // failed save prints nothing. Another workstation that stored the day's sheet meanwhile
    // makes the save run again, over its row.
    if (stock::runStockSave(
            { &dm_.STOCKDatabase },
            [&](db::Save& save) { storeNewSheet(save, dm_.STOCKDatabase, inputs, rows, dishes); },
            QString(), 1)
        != forms::SaveOutcome::Saved)
        return;
    FCreditDetaille = inputs.credits.detailed;

    // Must come after the save: creating the holder reads the FCJ row of the day, which a first
    // sheet does not have until it is stored.
    TrbFCJ holder(state_, dm_, day, false);
    if (holder.modalResult() != forms::mrOk)
        return;
    FNbPagesValidees = 0;
    FPageAValider = 0;
    const QString dateText = core::formatDate(day);
    const bool corrections = db::inShortRead(dm_.STOCKDatabase,
        [&](db::Transaction& read) { return correctionsPending(read, dm_.STOCKDatabase, day); });
    // The flag is set only once the correction list has opened. It raises the number of "yes"
    // answers needed for the marks from one to two.
    if (corrections && holder.showCorrections(dateText)) {
        FCorrectionEditee = 1;
        FPageAValider = 1;
        tell("FCJ_007");
        stock::printEdition(holder.ppReportFCJ, device, state_, this);
        // A correction sheet that was only previewed is not asked about and adds nothing to the
        // count. A later "yes" for the sheet then gives 1 where 2 is needed, so nothing is marked.
        if (state_.FEditionImprimee)
            MAJIND();
        if (FNbPagesValidees != kRefused)
            tell("FCJ_008");
        FPageAValider = 0;
    }
    // A refused correction sheet skips the three pages. Leaving here keeps the stored sheet; only
    // the marks and the day count are withheld.
    if (FNbPagesValidees == kRefused || !printPages(holder, device, dateText, dishes)) {
        holder.annule();
        return;
    }
    if (state_.FEditionImprimee) {
        FPageAValider = 4;
        MAJIND();
    }
    holder.annule();
    // Without corrections, one "yes" gives 1 and passes. With corrections, the first "yes" gives 1
    // and the second 2. A "no" to the sheet gives 99 and matches neither case.
    if ((FNbPagesValidees == 1 && FCorrectionEditee == 0)
        || (FNbPagesValidees == 2 && FCorrectionEditee == 1))
        MAJIND2();
}

// The dishes come from the database and not from the grids. The result of printPages() is ignored
// because no question and no mark follows a reprint.
void TfmVoirFCJ::reprint(report::Device device)
{
    FReedition = 1;
    const auto day = mskDate->date(core::TwoDigitYear::Year2000);
    if (!day) {
        tell("G_005");
        return;
    }
    const QString code = db::inShortRead(dm_.STOCKDatabase, [&](db::Transaction& read) {
        return reprintRefusal(read, dm_.STOCKDatabase, *day, state_.FActivite);
    });
    if (!code.isEmpty()) {
        forms::showMessage(stock::TexteMessage(code));
        return;
    }
    const Dishes dishes = db::inShortRead(dm_.STOCKDatabase,
        [&](db::Transaction& read) { return readDishes(read, dm_.STOCKDatabase, *day); });
    TrbFCJ holder(state_, dm_, *day, true);
    if (holder.modalResult() != forms::mrOk)
        return;
    printPages(holder, device, core::formatDate(*day), dishes);
    holder.annule();
}

bool TfmVoirFCJ::printPages(
    TrbFCJ& holder, report::Device device, const QString& dateText, const Dishes& dishes)
{
    if (!holder.showSheet(dateText))
        return false;
    // Only page 1's own job lets pages 2 and 3 follow on paper: an earlier correction sheet
    // that went to the printer does not stand for it.
    const report::PrintOutcome page1
        = stock::printEdition(holder.ppReportFCJ, device, state_, this);
    FNbPagesPage1 = page1.pageCount;
    globale::gParamImpression = holder.ppReportFCJ.printerSetup;
    // A cancelled print ends the run here; a preview sends no job and goes on to the other pages.
    if (device == report::Device::Printer && !page1.jobSent)
        return false;
    holder.setDishes(dishes);
    holder.numberAfter(FNbPagesPage1);
    // The printer setup travels from page to page through the global: page 2 takes over the one
    // used for page 1, and page 3 the one page 2 ended with. That is why the print dialog is left
    // out for both.
    for (report::Report* page : { &holder.ppReportFCJ2, &holder.ppReportFCJ3 }) {
        page->printerSetup = globale::gParamImpression;
        page->showPrintDialog = false;
        stock::printEdition(*page, device, state_, this);
        globale::gParamImpression = page->printerSetup;
    }
    return true;
}

// Relies on FPageAValider, set by newSheet() before the call: 4 asks about the sheet, any other
// value about the correction sheet. Answer 0 is the "yes".
void TfmVoirFCJ::MAJIND()
{
    const bool sheet = FPageAValider == 4;
    const int choice = sheet
        ? TfmVoirListeEntrees2::ask(QStringLiteral("EDITION DE LA FCJ"),
            QStringLiteral("L'édition de la FCJ EST-ELLE CORRECTE ? (Elle doit comprendre: les "
                           "MVTS) "),
            QStringLiteral("de stock, les menus + le crédit nourriture et les indicateurs "
                           "journ. de gestion). "))
        : TfmVoirListeEntrees2::ask(QStringLiteral("EDITION DE LA FEUILLE DE CORRECTION"),
            QStringLiteral("L'édition de la FEUILLE DE CORRECTION EST-ELLE CORRECTE ?"),
            QString(""));
    FNbPagesValidees = choice == 0 ? FNbPagesValidees + 1 : kRefused;
}

void TfmVoirFCJ::MAJIND2()
{
    const QDate day = workingDate();
    const int year = state_.FAnneeExercice.toInt();
    // The day count, the marks and the dating of the other exits are saved together.
    stock::runStockSave({ &dm_.STOCKDatabase },
        [&](db::Save& save) { confirmSheet(save, dm_.STOCKDatabase, day, year); });
}

void TfmVoirFCJ::otherActivity(report::Device device)
{
    // Stays empty for a new sheet, which makes the holder list the unmarked exits. A range of a
    // single day is accepted; an end before the start is not.
    std::optional<std::pair<QDate, QDate>> range;
    if (rdbreedition2->isChecked()) {
        const auto start = mskDateDebut->date(core::TwoDigitYear::Year2000);
        const auto end = mskDateFin->date(core::TwoDigitYear::Year2000);
        if (!start || !end || *end < *start) {
            tell("G_005");
            return;
        }
        range = std::make_pair(*start, *end);
    }
    TrbFCJActExt holder(state_, dm_, range, edtCpteimputation->text());
    if (holder.modalResult() != forms::mrOk)
        return;
    stock::printEdition(holder.ppReportFCJActExt, device, state_, this);
    // Copied before annule() because the ids are read from the holder's own dataset.
    const std::vector<qint64> printed = holder.printedMovements();
    holder.annule();
    // A reprint lists exits already marked, so only a new sheet that was printed leads to the
    // question and the marks.
    if (!range && state_.FEditionImprimee)
        MAJDATE(printed);
}

void TfmVoirFCJ::MAJDATE(const std::vector<qint64>& printed)
{
    if (TfmVoirListeEntrees2::ask(QStringLiteral("EDITION DE LA FCJ"),
            QStringLiteral("L'édition de la FCJ EST-ELLE CORRECTE ?"), QString(""))
        != 0)
        return;
    // Exactly the exits printed are marked, not those entered since.
    stock::runStockSave({ &dm_.STOCKDatabase },
        [&](db::Save& save) { markPrinted(save, dm_.STOCKDatabase, printed); });
}

} // namespace budget
