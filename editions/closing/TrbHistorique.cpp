/*
 * Turns rows already read from the archive into a landscape report, without touching the database.
 * The constructor copies the needed fields of each row into an in-memory pipeline, replacing the
 * raw type codes by readable words, and then buildReport lays out the header and the detail line
 * bound to that pipeline by field name. The rows must hold their values in the order of
 * historyColumns(), since both lookup helpers find a field by its position there.
 */
#include "editions/closing/TrbHistorique.h"

#include "platform/report/Band.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"
#include "stockcore/ui/ReportCells.h"

namespace stock
{

using namespace cells;

namespace
{

// The names the detail cells bind to, in the order in which the constructor lists the values of a
// row. TYPEMVT and TYPESORTIE are not archive columns: they are worked out from the type codes.
const QStringList kFields { QStringLiteral("HIS_NUMMVT"), QStringLiteral("HIS_DATE"),
    QStringLiteral("TYPEMVT"), QStringLiteral("HIS_ARTCODE"), QStringLiteral("HIS_ARTLIBELLE"),
    QStringLiteral("HIS_UNITE"), QStringLiteral("HIS_PU"), QStringLiteral("HIS_QUANTITE"),
    QStringLiteral("HIS_FOU"), QStringLiteral("TYPESORTIE"), QStringLiteral("HIS_ONILAIT") };

// The field as trimmed text, blank when it is null or not among historyColumns(). Trimming matters
// because the type codes are compared for equality, and "E " would not match "E".
QString text(const std::vector<db::Value>& row, const QString& field)
{
    const qsizetype i = historyColumns().indexOf(field);
    return i < 0 || row[size_t(i)].isNull() ? QString() : row[size_t(i)].toString().trimmed();
}

// The untouched value, so that numbers can still be formatted by the report. The field must be one
// of historyColumns(): the index is used unchecked.
db::Value value(const std::vector<db::Value>& row, const QString& field)
{
    return row[size_t(historyColumns().indexOf(field))];
}

} // namespace

// Type "C" with "P" gives "Corr. +", with "M" gives "Corr. -", and another kind is shown as it is,
// so "C" with "E" gives "Corr. E". A type other than E, S or C gives a blank.
QString TrbHistorique::typeMvt(const QString& type, const QString& typeCorr)
{
    if (type == QLatin1String("E"))
        return QStringLiteral("Entrée");
    if (type == QLatin1String("S"))
        return QStringLiteral("Sortie");
    if (type != QLatin1String("C"))
        return {};
    const QString kind = typeCorr == QLatin1String("P") ? QStringLiteral("+")
        : typeCorr == QLatin1String("M")                ? QStringLiteral("-")
                                                        : typeCorr;
    return QStringLiteral("Corr. ") + kind;
}

QString TrbHistorique::typeSortie(
    const QString& type, const QString& typeCorr, const QString& sortie)
{
    // A correction counts as an exit only when its kind is "S". So "C", "S", "1" gives "Alim.",
    // "S" with "2" gives "Autre", and "C" with "P" stays blank whatever the exit type.
    const bool exitSide = type == QLatin1String("S")
        || (type == QLatin1String("C") && typeCorr == QLatin1String("S"));
    if (!exitSide)
        return {};
    return sortie == QLatin1String("1") ? QStringLiteral("Alim.") : QStringLiteral("Autre");
}

TrbHistorique::TrbHistorique(const WorkingState& state, const HistoryCriteria& criteria,
    const std::vector<std::vector<db::Value>>& rows)
    : ppDBPipelineHisto(QStringLiteral("ppDBPipelineHisto"), kFields)
    , ppReportHisto(QStringLiteral("ppReportHisto"))
{
    for (const std::vector<db::Value>& row : rows) {
        const QString type = text(row, QStringLiteral("HIS_TYPE"));
        const QString corr = text(row, QStringLiteral("HIS_TYPECORR"));
        // The values go in by position and must follow kFields one for one; a swap here would
        // print a value under the wrong heading.
        ppDBPipelineHisto.addRow({ value(row, QStringLiteral("HIS_NUMMVT")),
            db::Value(value(row, QStringLiteral("HIS_DATE")).toDate()), typeMvt(type, corr),
            value(row, QStringLiteral("HIS_ARTCODE")), value(row, QStringLiteral("HIS_ARTLIBELLE")),
            value(row, QStringLiteral("HIS_UNITE")), value(row, QStringLiteral("HIS_PU")),
            value(row, QStringLiteral("HIS_QUANTITE")), value(row, QStringLiteral("HIS_FOU")),
            typeSortie(type, corr, text(row, QStringLiteral("HIS_TYPESORTIE"))),
            value(row, QStringLiteral("HIS_ONILAIT")) });
    }
    buildReport(state, criteria);
}

void TrbHistorique::buildReport(const WorkingState& state, const HistoryCriteria& criteria)
{
    using report::Align;
    using report::Rect;
    report::Report& r = ppReportHisto;
    r.caption = QStringLiteral("Historique des mouvements");
    r.page.orientation = report::Orientation::Landscape;
    // The report is given the address of the member pipeline. The pipeline is declared before the
    // report in the class, so it is destroyed after it.
    r.setPipeline(&ppDBPipelineHisto);
    const bool food = globale::gCodeDomaine == globale::CodeDomaineAlimentaire;

    auto& h = r.pageHeader(62);
    const double width = 277;
    const double top = addEstablishmentHeader(h, state, width);
    addEditionTitle(
        h, QStringLiteral("LISTE DES MOUVEMENTS ARCHIVES SELECTIONNES"), top, width, 120);
    label(h, QStringLiteral("pplblPeriode"), Rect { 0, top + 10, 120, 4 },
        QStringLiteral("Période du ") + criteria.periodStart + QStringLiteral(" au ")
            + criteria.periodEnd);
    const HistorySelection& s = criteria.selection;
    // Whatever is neither Entries nor Exits is printed as both.
    QString kinds = s.kind == HistoryKind::Entries ? QStringLiteral("Entrées")
        : s.kind == HistoryKind::Exits             ? QStringLiteral("Sorties")
                                                   : QStringLiteral("Entrées et Sorties");
    if (s.onilaitOnly)
        kinds += QStringLiteral(" / Mouvements Onilait");
    label(h, QStringLiteral("pplblTypeMvt"), Rect { 0, top + 14, 160, 4 },
        QStringLiteral("Type de mouvements : ") + kinds);
    // Supplier and article share one line, from 0 to 160 and from 160 to 277, so either can be
    // missing without moving the other.
    if (!s.supplier.isEmpty())
        label(h, QStringLiteral("pplblFournisseur"), Rect { 0, top + 18, 160, 4 },
            QStringLiteral("Fournisseur : ") + s.supplier);
    if (!s.article.isEmpty())
        label(h, QStringLiteral("pplblArticle"), Rect { 160, top + 18, 117, 4 },
            QStringLiteral("Article : ") + s.article);
    const double line = 56;
    // Each heading gives its left edge and width, and the detail cells below repeat the same
    // figures: "Quantité" starts at 161 and is 22 wide in both. Move or resize a column in both
    // places. The last one, Onilait, ends at 275, within the width of 277.
    std::vector<Heading> columns { { "lblNumMvt", "N° Mvt", 0, 14 }, { "lblDate", "Date", 15, 18 },
        { "lblTypeMvt", "Type Mvt", 34, 16 }, { "lblCode", "Code art.", 51, 14 },
        { "lblDesignation", "Désignation article", 66, 56 }, { "lblUnite", "Unité", 123, 16 },
        { "lblPU", "Prix HT", 140, 20, Align::Right },
        { "lblQuantite", "Quantité", 161, 22, Align::Right },
        { "lblFournisseur", "Fournisseur", 185, 56 }, { "lblTypeSortie", "Type sortie", 242, 18 } };
    // Outside the food domain the column is left out of the headings and, further down, of the
    // detail; the pipeline carries the field all the same.
    if (food)
        columns.push_back({ "lblOnilait", "Onilait", 261, 14 });
    headings(h, line, columns);

    auto& d = r.detail(5);
    // The cells printed without a number format. Price and quantity are added separately because
    // they need the format of the working state and right alignment.
    const std::pair<const char*, Rect> cells[] = {
        { "HIS_NUMMVT", Rect { 0, 0.5, 14, 4 } },
        { "HIS_DATE", Rect { 15, 0.5, 18, 4 } },
        { "TYPEMVT", Rect { 34, 0.5, 16, 4 } },
        { "HIS_ARTCODE", Rect { 51, 0.5, 14, 4 } },
        { "HIS_ARTLIBELLE", Rect { 66, 0.5, 56, 4 } },
        { "HIS_UNITE", Rect { 123, 0.5, 16, 4 } },
        { "HIS_FOU", Rect { 185, 0.5, 56, 4 } },
        { "TYPESORTIE", Rect { 242, 0.5, 18, 4 } },
    };
    // Each cell is named after its field, for example ppDBTxtHIS_DATE.
    for (const auto& [f, rect] : cells)
        field(d, QStringLiteral("ppDBTxt") + QLatin1String(f), rect, QLatin1String(f));
    field(d, QStringLiteral("ppDBTxtHIS_PU"), Rect { 140, 0.5, 20, 4 }, QStringLiteral("HIS_PU"),
        state.FFormatPU, Align::Right);
    field(d, QStringLiteral("ppDBTxtHIS_QUANTITE"), Rect { 161, 0.5, 22, 4 },
        QStringLiteral("HIS_QUANTITE"), state.FFormatQuantite, Align::Right);
    if (food)
        field(d, QStringLiteral("ppDBTxtHIS_ONILAIT"), Rect { 261, 0.5, 14, 4 },
            QStringLiteral("HIS_ONILAIT"));
}

} // namespace stock
