/*
 * Runs one query when the holder is created, copies its rows into an in-memory pipeline and lays
 * out the report over them if there is something to print. The pipeline is attached to the report
 * before it is filled, and the layout comes last. The captions of the two group headers are not
 * fixed at layout: callbacks set them from the pipeline's current row just before the band prints.
 * The sort order of the query and the two groups depend on each other, so a change to one has to
 * be carried to the other.
 */
#include "purchasing/orders/TrbRestesALivrer.h"

#include <QLocale>

#include "platform/core/DateFormat.h"
#include "platform/db/Query.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/Messages.h"
#include "purchasing/orders/OrderAmounts.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"
#include "stockcore/ui/FormRoutines.h"

namespace stock
{
namespace
{

// The names are matched to the select list by position, not by column name. RESTE, the seventh,
// names a computed expression that has no alias in the SQL. A column added to the query needs its
// name at the same place here.
const QStringList kFields { QStringLiteral("CDE_ID"), QStringLiteral("CDE_DATE"),
    QStringLiteral("FOU_LIBELLE"), QStringLiteral("ART_LIBELLE"), QStringLiteral("LIG_QTECDE"),
    QStringLiteral("UNI_LIBELLE"), QStringLiteral("RESTE"), QStringLiteral("LIG_DATE2"),
    QStringLiteral("LIG_OBSERVATION") };

} // namespace

// The selection is taken by value because its state is overwritten below; the caller's copy stays
// as it was.
TrbRestesALivrer::TrbRestesALivrer(
    WorkingState& state, TdmMain& dm, PurchaseOrderSelection selection, bool bySupplier)
    : ReportHolder(state, dm, {})
    , ppReportRestesALivrer(QStringLiteral("ppReportRestesALivrer"))
    , pipeline_(QStringLiteral("ppDBPipelineLignes"), kFields)
{
    setObjectName(QStringLiteral("rbRestesALivrer"));
    ppReportRestesALivrer.page.orientation = report::Orientation::Landscape;
    ppReportRestesALivrer.setPipeline(&pipeline_);
    // Replaces whatever state the caller asked for, and has to come before selectionClause reads
    // the selection.
    selection.etat = QStringLiteral("V");
    db::Query::Params params;
    // A null delivered quantity counts as 0, otherwise the subtraction would give null: 10 ordered
    // and nothing recorded leaves 10, 10 ordered and 4 delivered leaves 6.
    QString sql
        = QStringLiteral("select c.cde_id, c.cde_date, f.fou_libelle, a.art_libelle, l.lig_qtecde, "
                         "u.uni_libelle, l.lig_qtecde - coalesce(l.lig_qtelivree, 0), l.lig_date2, "
                         "l.lig_observation ")
        + TrbBonCommande::selectionClause(selection, params) + QStringLiteral(" order by ");
    // With one order there is nothing to rank, so the first sort key is left out.
    if (selection.cdeId == 0)
        sql += bySupplier ? QStringLiteral("f.fou_libelle collate PXW_INTL, ")
                          : QStringLiteral("c.cde_date, ");
    // The order number follows the date or supplier, so two orders sharing that key do not mix
    // their lines. The delivery date comes next because it is the inner group.
    sql += QStringLiteral("c.cde_id, l.lig_date2, a.art_libelle collate PXW_INTL");
    db::readEachRow(dm.STOCKDatabase, sql, params, [&](const db::Query& q) {
        std::vector<db::Value> row;
        for (int i = 0; i < kFields.size(); ++i)
            row.push_back(q.field(i));
        pipeline_.addRow(std::move(row));
    });
    if (somethingToPrint(pipeline_.recordCount()))
        build();
}

TrbRestesALivrer::~TrbRestesALivrer() = default;

void TrbRestesALivrer::build()
{
    report::Report& r = ppReportRestesALivrer;
    const double width = printableWidth(r);
    report::Band& head = r.pageHeader(0);
    // The returned height places what follows: with 20, the title starts at 21 and the band ends
    // at 32.
    const double top = addEstablishmentHeader(head, state_, width);
    // This edition names the header's lines in its own words.
    r.item<report::Label>(QStringLiteral("lblAcademie")).caption = QStringLiteral("Académie :");
    // These labels are looked up by name, so the establishment header must already have been
    // added.
    r.item<report::Label>(QStringLiteral("lblEtablissement")).caption
        = QStringLiteral("Etablissement :");
    r.item<report::Label>(QStringLiteral("lblAnnee")).caption = QStringLiteral("Année :");
    addEditionTitle(head, QStringLiteral("RESTE A LIVRER SUR COMMANDE "), top + 1, width, 120);
    head.height = top + 12;

    report::Group& order = r.addGroup(QStringLiteral("grpCommande"), QStringLiteral("CDE_ID"));
    report::Band& orderHead = order.header();
    orderHead.height = 12;
    report::Label& numero = orderHead.addLabel(QStringLiteral("pplblNumero"), { 0, 2, 70, 4 });
    numero.font.bold = true;
    report::Label& date = orderHead.addLabel(QStringLiteral("pplblDateCommande"), { 75, 2, 70, 4 });
    report::Label& fournisseur
        = orderHead.addLabel(QStringLiteral("pplblFournisseur"), { 150, 2, 130, 4 });
    // The references are to labels held by the report, not to locals of build(), so they are still
    // usable when the callback runs at print time.
    orderHead.beforePrint = [this, &numero, &date, &fournisseur] {
        const qint64 cdeId = pipeline_.value(QStringLiteral("CDE_ID")).toInt64();
        numero.caption = QStringLiteral("Numéro du bon : %1-%2")
                             .arg(orderYear(cdeId))
                             .arg(orderSequence(cdeId));
        date.caption = QStringLiteral("Date de la commande : ")
            + core::formatDate(pipeline_.value(QStringLiteral("CDE_DATE")).toDate());
        fournisseur.caption = QStringLiteral("Fournisseur :   ")
            + pipeline_.value(QStringLiteral("FOU_LIBELLE")).toString();
    };

    report::Group& day = r.addGroup(QStringLiteral("grpDate"), QStringLiteral("LIG_DATE2"));
    day.keepTogether = true;
    report::Band& dayHead = day.header();
    dayHead.height = 11;
    report::Label& prochaine = dayHead.addLabel(QStringLiteral("pplblProchaine"), { 5, 1, 150, 4 });
    dayHead.beforePrint = [this, &prochaine] {
        // The French locale is explicit, so the names do not follow the machine's settings: 18 May
        // 2026 gives "lundi 18 mai 2026".
        prochaine.caption = QStringLiteral("Date de prochaine livraison : ")
            + QLocale(QLocale::French)
                  .toString(pipeline_.value(QStringLiteral("LIG_DATE2")).toDate(),
                      QStringLiteral("dddd d MMMM yyyy"));
    };
    struct Column {
        const char* name;
        const char* title;
        const char* field;
        double left, width;
        bool quantity;
    };
    // One row describes both the title in the date header and the field in the detail band, which
    // keeps them aligned. The columns must not overlap: the first ends at 5 + 80 = 85 and the next
    // starts at 86.
    const Column columns[] = {
        { "Designation", "Désignation", "ART_LIBELLE", 5, 80, false },
        { "Commande", "Quantité commandée", "LIG_QTECDE", 86, 30, true },
        { "Unite", "Unité", "UNI_LIBELLE", 118, 25, false },
        { "Reste", "Reste à livrer", "RESTE", 144, 25, true },
        { "Observation", "Observations", "LIG_OBSERVATION", 171, 105, false },
    };
    report::Band& detail = r.detail(5);
    for (const Column& c : columns) {
        report::Label& t = dayHead.addLabel(QStringLiteral("pplbl") + QLatin1String(c.name),
            { c.left, 6, c.width, 4 }, QString::fromUtf8(c.title));
        t.font.bold = true;
        report::DBText& d = detail.addDBText(QStringLiteral("ppDBTxt") + QLatin1String(c.name),
            { c.left, 0.5, c.width, 4 }, QLatin1String(c.field));
        // Quantities take the session's format and are right-aligned with their title.
        if (c.quantity) {
            d.displayFormat = state_.FFormatQuantite;
            d.align = report::Align::Right;
            t.align = report::Align::Right;
        }
    }
    // The field exists once the loop has run; its name is built from "ppDBTxt" and the column's
    // name.
    r.item<report::DBText>(QStringLiteral("ppDBTxtObservation")).font.size = 7;
}

} // namespace stock
