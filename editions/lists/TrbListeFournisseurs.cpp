/*
 * Builds one of two printed supplier lists from a single query on the fournisseur table. The
 * constructor picks the layout, writes the select with statement(), binds the ticked names to it
 * and opens the data last, once the bands are in place. The bands read their columns from ibqryFou
 * through ppDBPipelineFou, so each printed field must be a column of that table. The delivery days
 * work differently: a handler reads their flags from the data set for each row and shows or hides
 * fixed labels.
 */
#include "editions/lists/TrbListeFournisseurs.h"

#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"
#include "stockcore/ui/ReportCells.h"

namespace stock
{

using namespace cells;

// The names go in as numbered parameters rather than as text, so an apostrophe in a name cannot
// break the statement. With two names and byNumber false it gives: select * from fournisseur where
// (fou_libelle = :n1) or (fou_libelle = :n2) order by fou_libelle. With zero names the where
// clause is left out and every supplier comes back.
QString TrbListeFournisseurs::statement(bool byNumber, int names)
{
    QString sql = QStringLiteral("select * from fournisseur ");
    if (names > 0) {
        QStringList conditions;
        for (int i = 1; i <= names; ++i)
            conditions << QStringLiteral("(fou_libelle = :n%1)").arg(i);
        sql += QStringLiteral("where ") + conditions.join(QStringLiteral(" or "))
            + QLatin1Char(' ');
    }
    return sql
        + (byNumber ? QStringLiteral("order by fou_id") : QStringLiteral("order by fou_libelle"));
}

TrbListeFournisseurs::TrbListeFournisseurs(
    WorkingState& state, TdmMain& dm, bool deliveryDays, bool byNumber, const QStringList& names)
    : ReportHolder(state, dm, { &dm.ibtFou })
    , ibqryFou(dm.ibtFou, QStringLiteral("ibqryFou"))
    , ppDBPipelineFou(ibqryFou, QStringLiteral("ppDBPipelineFou"))
    , ppReport(deliveryDays ? QStringLiteral("ppReportListeFouLivraison")
                            : QStringLiteral("ppReportListeFou"))
{
    setWindowTitle(QStringLiteral("Edition de la liste des fournisseurs"));
    ppReport.caption = windowTitle();
    ppReport.setPipeline(&ppDBPipelineFou);
    if (deliveryDays)
        buildDeliveryDays();
    else
        buildList();
    ibqryFou.setSelectSql(statement(byNumber, int(names.size())));
    // statement() numbers its parameters from 1 while the list counts from 0, so names[0] goes to
    // :n1. The count given to statement() and this loop must come from the same list, or a
    // parameter would stay unbound.
    for (int i = 0; i < names.size(); ++i)
        ibqryFou.setParam(QStringLiteral("n%1").arg(i + 1), names[i]);
    openEditionData(ibqryFou);
}

void TrbListeFournisseurs::buildList()
{
    using report::Align;
    using report::Rect;
    report::Report& r = ppReport;
    // Landscape is set before the width is taken, as the header, the title and the rule are placed
    // from that width.
    r.page.orientation = report::Orientation::Landscape;
    const double width = printableWidth(r);
    const QString pu = state_.FFormatPUMilliers;
    auto& h = r.pageHeader(42);
    addEstablishmentHeader(h, state_, width);
    addEditionTitle(h, QStringLiteral("LISTE DES FOURNISSEURS"), 22, width, 90);
    struct Head {
        const char* name;
        const char* first;
        const char* second;
        double left, w;
    };
    // Each left edge is repeated by the fields of the detail band below, so a column has to be
    // moved in both places. The two texts stand one over the other at 32 and 36, like the two rows
    // of a supplier at 0.5 and 4.5.
    const Head heads[] = {
        { "Numero", "N°", "", 0, 12 },
        { "RaisonSociale", "RAISON SOCIALE", "ADRESSE", 13, 60 },
        { "Contact", "PERSONNE A CONTACTER", "", 74, 55 },
        { "Telephone", "TELEPHONE    /    FAX    /", "CODE POSTAL  VILLE", 130, 70 },
        { "CodeClient", "CODE CLIENT", "", 201, 30 },
        { "CA", "CA  HT ", "CA  TTC ", 232, 50 },
    };
    for (const Head& hd : heads) {
        heading(h, QStringLiteral("lbl%1").arg(QLatin1String(hd.name)),
            Rect { hd.left, 32, hd.w, 4 }, QString::fromUtf8(hd.first));
        heading(h, QStringLiteral("lbl%1_2").arg(QLatin1String(hd.name)),
            Rect { hd.left, 36, hd.w, 4 }, QString::fromUtf8(hd.second));
    }
    h.addLine(QStringLiteral("linEntete"), Rect { 0, 41, width, 0 });

    auto& d = r.detail(10);
    field(d, QStringLiteral("ppDBTxtFouId"), Rect { 0, 0.5, 12, 4 }, QStringLiteral("FOU_ID"));
    field(d, QStringLiteral("ppDBTxtLibelle"), Rect { 13, 0.5, 60, 4 },
        QStringLiteral("FOU_LIBELLE"));
    field(d, QStringLiteral("ppDBTxtAdresse"), Rect { 13, 4.5, 60, 4 },
        QStringLiteral("FOU_ADRESSE"));
    field(d, QStringLiteral("ppDBTxtContact"), Rect { 74, 0.5, 55, 4 },
        QStringLiteral("FOU_CONTACT"));
    field(d, QStringLiteral("ppDBTxtAdresse2"), Rect { 74, 4.5, 55, 4 },
        QStringLiteral("FOU_ADRESSE2"));
    field(d, QStringLiteral("ppDBTxtTelephone"), Rect { 130, 0.5, 30, 4 },
        QStringLiteral("FOU_TELEPHONE"));
    field(d, QStringLiteral("ppDBTxtFax"), Rect { 162, 0.5, 30, 4 }, QStringLiteral("FOU_FAX"));
    field(d, QStringLiteral("ppDBTxtCodePostal"), Rect { 130, 4.5, 14, 4 },
        QStringLiteral("FOU_CODEPOSTAL"), QStringLiteral("00000"));
    field(d, QStringLiteral("ppDBTxtVille"), Rect { 146, 4.5, 54, 4 }, QStringLiteral("FOU_VILLE"));
    field(d, QStringLiteral("ppDBTxtNoClient"), Rect { 201, 0.5, 30, 4 },
        QStringLiteral("FOU_NOCLIENT"));
    field(d, QStringLiteral("ppDBTxtCAHT"), Rect { 232, 0.5, 50, 4 }, QStringLiteral("FOU_CAHT"),
        pu, Align::Right);
    field(d, QStringLiteral("ppDBTxtCATTC"), Rect { 232, 4.5, 50, 4 }, QStringLiteral("FOU_CATTC"),
        pu, Align::Right);
}

void TrbListeFournisseurs::buildDeliveryDays()
{
    using report::Rect;
    report::Report& r = ppReport;
    const double width = printableWidth(r);
    auto& h = r.pageHeader(42);
    addEstablishmentHeader(h, state_, width);
    addEditionTitle(
        h, QStringLiteral("LISTE DES JOURS DE LIVRAISON PAR FOURNISSEUR"), 22, width, 120);
    heading(h, QStringLiteral("lblNumero"), Rect { 0, 36, 12, 4 }, QStringLiteral("N°"));
    heading(h, QStringLiteral("lblRaisonSociale"), Rect { 13, 36, 60, 4 },
        QStringLiteral("RAISON SOCIALE"));
    heading(h, QStringLiteral("lblJours"), Rect { 75, 36, 120, 4 },
        QStringLiteral("JOURS DE LIVRAISON"));
    h.addLine(QStringLiteral("linEntete"), Rect { 0, 41, width, 0 });
    auto& d = r.detail(5);
    field(d, QStringLiteral("ppDBTxtFouId"), Rect { 0, 0.5, 12, 4 }, QStringLiteral("FOU_ID"));
    field(d, QStringLiteral("ppDBTxtLibelle"), Rect { 13, 0.5, 60, 4 },
        QStringLiteral("FOU_LIBELLE"));
    // Each day printed only when the supplier delivers then.
    const char* const days[]
        = { "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi", "Dimanche" };
    // Paired with the day names by index: a flag out of order would show one day on the strength
    // of another's flag.
    const char* const flags[] = { "FOU_LUNDI", "FOU_MARDI", "FOU_MERCREDI", "FOU_JEUDI",
        "FOU_VENDREDI", "FOU_SAMEDI", "FOU_DIMANCHE" };
    std::vector<std::pair<report::Label*, QString>> shown;
    // The labels start 17 apart from 75, so the last one, at i = 6, starts at 177 and ends at 193,
    // within the heading's 75 to 195.
    for (int i = 0; i < 7; ++i)
        shown.emplace_back(&label(d, QStringLiteral("lbl%1").arg(QLatin1String(days[i])),
                               Rect { 75.0 + 17 * i, 0.5, 16, 4 }, QLatin1String(days[i])),
            QLatin1String(flags[i]));
    // The vector is copied into the handler because it is local to this method, while the labels
    // it points at were added to the band. The visibility is set both ways on every row, so a day
    // hidden for one supplier comes back for the next. Only a trimmed value of exactly "O" shows
    // the day; a blank hides it.
    d.beforePrint = [this, shown] {
        for (const auto& [day, flag] : shown)
            day->visible = ibqryFou.value(flag).toString().trimmed() == QLatin1String("O");
    };
}

} // namespace stock
