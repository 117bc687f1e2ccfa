/*
 * Builds the top part of the stock reports: establishment block, framed title, period line and
 * location line. Each function adds named items to a band at fixed offsets and keeps nothing
 * itself. The establishment's texts come from the globals in globale and the year from the working
 * state, so both must be filled before a header is built. addDatedListHeader puts the pieces
 * together for a dated list, while other reports can call them one by one.
 */
#include "stockcore/ui/EditionHeader.h"

#include "platform/core/DateFormat.h"
#include "platform/report/Band.h"
#include "platform/report/Items.h"
#include "platform/report/Report.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/WorkingState.h"

namespace stock
{

// Rows are 4 high and the last one starts at 16, so the block ends at 20; the 21 returned leaves a
// gap of 1 before what follows.
double addEstablishmentHeader(report::Band& band, const WorkingState& state, double width)
{
    using report::Rect;
    band.addLabel(QStringLiteral("lblAcademie"), Rect { 0, 0, 25, 4 }, QStringLiteral("ACADEMIE"));
    band.addLabel(QStringLiteral("ppLibAca"), Rect { 27, 0, 80, 4 }, globale::gLibelleAcademie);
    band.addLabel(
        QStringLiteral("lblEtablissement"), Rect { 0, 4, 25, 4 }, QStringLiteral("ETABLISSEMENT"));
    band.addLabel(QStringLiteral("ppNumRNE"), Rect { 27, 4, 18, 4 }, globale::gUAJ);
    band.addLabel(QStringLiteral("ppLibEtab"), Rect { 46, 4, 80, 4 }, globale::gLibelleEtab);
    band.addLabel(QStringLiteral("ppAdresse"), Rect { 27, 8, 80, 4 }, globale::gAdresse);
    band.addLabel(QStringLiteral("ppAdressecomp"), Rect { 27, 12, 80, 4 }, globale::gAdresse2);
    auto& postcode = band.addVariable(QStringLiteral("ppCodePostal"), Rect { 27, 16, 12, 4 },
        report::Variable::DataType::Integer);
    // An establishment without a postcode prints none, not "00000".
    if (globale::gCodePostal != 0) {
        // The format keeps leading zeros, so 1000 prints as 01000.
        postcode.displayFormat = QStringLiteral("00000");
        postcode.value = globale::gCodePostal;
    } else {
        // The variable was created as an integer, so its type has to change too before it can hold
        // an empty text.
        postcode.dataType = report::Variable::DataType::Text;
        postcode.value = QString();
    }
    band.addLabel(QStringLiteral("ppVille"), Rect { 40, 16, 60, 4 }, globale::gVille);

    // The right-hand block is 45 wide: a label of 12, a gap of 2 and a value of 31. With a width
    // of 190 it starts at 145 and its values run from 159 to 190.
    const double right = width - 45;
    band.addLabel(QStringLiteral("lblAnnee"), Rect { right, 0, 12, 4 }, QStringLiteral("Année"));
    band.addLabel(QStringLiteral("ppAnnee"), Rect { right + 14, 0, 31, 4 }, state.FAnneeExercice);
    band.addLabel(QStringLiteral("lblPage"), Rect { right, 4, 12, 4 }, QStringLiteral("Page"));
    band.addSystemValue(QStringLiteral("ppPage"), Rect { right + 14, 4, 31, 4 },
        report::SystemValue::Kind::PageNumber);
    band.addSystemValue(
        QStringLiteral("ppDate"), Rect { right, 8, 45, 4 }, report::SystemValue::Kind::PrintDate);
    // Shares its row with ppAdressecomp, which ends at 107, so the two stay apart from a width of
    // 187 on.
    auto& domain = band.addLabel(QStringLiteral("ppLblLibelleDomaine"),
        Rect { width - 80, 12, 80, 4 }, globale::gNomDomaine);
    domain.align = report::Align::Right;
    return 21;
}

// Used when the page text is not the plain page number. The label "Page" stays, and the given text
// takes the place of the number beside it.
double addEstablishmentHeader(report::Band& band, const WorkingState& state, double width,
    const QString& pageLabel, const QString& pageText)
{
    const double height = addEstablishmentHeader(band, state, width);
    for (const auto& item : band.items())
        if (item->name() == QLatin1String("ppPage")) {
            // The number is hidden and not removed, so it can still be found by name and lends its
            // rectangle to the new label. The break is needed because addLabel adds to the band
            // whose items are being walked.
            item->visible = false;
            band.addLabel(pageLabel, item->rect, pageText);
            break;
        }
    return height;
}

// The frame is centred: a width of 190 and a frame of 90 put it from 50 to 140. The text is 6 high
// in a frame of 8, with 1 free above and below. The label is returned so that the caller can
// adjust it.
report::Label& addEditionTitle(
    report::Band& band, const QString& text, double top, double width, double frameWidth)
{
    const double left = (width - frameWidth) / 2;
    band.addShape(QStringLiteral("shpTitre"), report::Rect { left, top, frameWidth, 8 }).radius = 2;
    auto& title = band.addLabel(
        QStringLiteral("pplblTitre"), report::Rect { left, top + 1, frameWidth, 6 }, text);
    title.align = report::Align::Center;
    title.font.size = 10;
    title.font.bold = true;
    return title;
}

// Puts the year inside the title's frame, ending 2 before its right edge: for a width of 190 and a
// frame of 90 it runs from 118 to 138. It must get the same top, width and frame width as
// addEditionTitle, or it leaves the frame.
report::Label& addTitleYear(
    report::Band& band, const WorkingState& state, double top, double width, double frameWidth)
{
    auto& year = band.addLabel(QStringLiteral("ppAnneeTitre"),
        report::Rect { (width + frameWidth) / 2 - 22, top + 1, 20, 6 }, state.FAnneeExercice);
    year.font.bold = true;
    year.font.size = 10;
    year.align = report::Align::Right;
    return year;
}

// The line is 65 wide in all, from the first label to the end date, which a caller needs to know
// to centre it.
void addPeriodLine(
    report::Band& band, double left, double top, const QDate& start, const QDate& end)
{
    using report::Rect;
    band.addLabel(
        QStringLiteral("lblPeriodeDu"), Rect { left, top, 18, 4 }, QStringLiteral("Période du "));
    band.addLabel(QStringLiteral("pplbldebutperiode"), Rect { left + 18, top, 20, 4 },
        core::formatDate(start));
    band.addLabel(
        QStringLiteral("lblPeriodeAu"), Rect { left + 39, top, 6, 4 }, QStringLiteral("au "));
    band.addLabel(
        QStringLiteral("pplblfinperiode"), Rect { left + 45, top, 20, 4 }, core::formatDate(end));
}

// Both labels are added even when `shown` is false, so the band holds the same named items with or
// without the filter.
void addLocationLine(report::Band& band, double left, double top, bool shown, const QString& label)
{
    using report::Rect;
    band.addLabel(QStringLiteral("lblLocalisation"), Rect { left, top, 27, 4 },
            QStringLiteral("LOCALISATION : "))
        .visible
        = shown;
    band.addLabel(QStringLiteral("pplblLocalisation"), Rect { left + 27, top, 60, 4 }, label)
        .visible
        = shown;
}

report::Band& addDatedListHeader(report::Report& report, const WorkingState& state, double height,
    const QString& title, double titleWidth, const QDate& start, const QDate& end,
    bool locationShown, const QString& location)
{
    // Only the space between the margins counts: a page of 210 with margins of 10 gives 190.
    const double width = report.page.width() - report.page.margins.left - report.page.margins.right;
    auto& h = report.pageHeader(height);
    addEstablishmentHeader(h, state, width);
    // The parts are stacked by fixed tops: the title takes 22 to 30, the period 31 to 35 and the
    // location 36 to 40. `height` should therefore be at least 40, and more if the caller adds
    // column headings to the returned band.
    addEditionTitle(h, title, 22, width, titleWidth);
    // Half the width less 32 centres the line of 65 to within half a unit: at 190 it runs from 63
    // to 128.
    addPeriodLine(h, width / 2 - 32, 31, start, end);
    addLocationLine(h, 0, 36, locationShown, location);
    return h;
}

} // namespace stock
