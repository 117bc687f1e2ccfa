#pragma once
#include <QDate>
#include <QString>

namespace report
{
class Band;
class Label;
class Report;
} // namespace report

// The establishment block that heads the stock program's editions.
namespace stock
{

struct WorkingState;

// Places at the top of `band`, over `width` mm, the establishment as the run knows it:
// "ACADEMIE" and the academy's label, "ETABLISSEMENT" with the establishment's code, name,
// two address lines, postcode ("00000") and town, "Année" with the exercise year, "Page"
// with the page number, the date of the day and the domain's name. Returns the height used
// (mm).
double addEstablishmentHeader(report::Band& band, const WorkingState& state, double width);

// The same block whose page number is the text of the label `pageLabel`: `pageText`, or when
// empty a text its caller sets (a report printed after another numbers its pages from the
// other's page count; a report of a series prints its fixed place in the series).
double addEstablishmentHeader(report::Band& band, const WorkingState& state, double width,
    const QString& pageLabel, const QString& pageText = QString());

// A centred bold title of the edition in a rounded frame, at `top` of `band`.
report::Label& addEditionTitle(
    report::Band& band, const QString& text, double top, double width, double frameWidth);

// The exercise year in bold at the right end of the title frame that addEditionTitle drew
// at `top` of `band` (ppAnneeTitre).
report::Label& addTitleYear(
    report::Band& band, const WorkingState& state, double top, double width, double frameWidth);

// "Période du " and the first day, "au " and the last day (dd/mm/yyyy) on one line from
// `left` at `top` of `band` (pplbldebutperiode, pplblfinperiode).
void addPeriodLine(
    report::Band& band, double left, double top, const QDate& start, const QDate& end);

// "LOCALISATION : " and the location's label from `left` at `top` of `band`, printed only
// when `shown` (the location box ticked; an empty label when no location is chosen).
void addLocationLine(report::Band& band, double left, double top, bool shown, const QString& label);

// The page header of `height` mm of a dated list, on the printable width of `report`: the
// establishment, the title in its frame of `titleWidth` mm, the period under it and, when
// `locationShown`, the location line. Returns the band, for the list's column headings.
report::Band& addDatedListHeader(report::Report& report, const WorkingState& state, double height,
    const QString& title, double titleWidth, const QDate& start, const QDate& end,
    bool locationShown, const QString& location);

} // namespace stock
