/*
 * Builds and opens one of three article lists, chosen by the kind given at creation. The
 * constructor sets the title, lays out the columns of that kind, then reads the rows with the
 * matching statement. Two kinds share a statement that joins the articles to the contracts running
 * on the working date; the third reads the articles at their minimum and needs no date. The rows
 * go through the pipeline straight into the cells with no handler in between, so a column added to
 * the layout must also be selected by the statement of the same kind.
 */
#include "editions/lists/TrbListeArticles.h"

#include <tuple>

#include "stockcore/base/ArticleRecord.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"
#include "stockcore/ui/ReportCells.h"

namespace stock
{

using namespace cells;
using Kind = TrbListeArticles::Kind;

namespace
{

// Two decimals, so that 5.5 prints with a second digit; the part after the semicolon serves
// negative values.
const QString kRate = QStringLiteral("#,0.00;-#,0.00");

// The labels and rates that the lists print beside an article's keys.
QString labels()
{
    // The aliases u, f and o are those of kLabelJoins, and a is the article in both statements.
    // The text ends with a blank and without a comma, since "from" follows it directly.
    return QStringLiteral("u.uni_libelle, f.fou_libelle, o.lai_code, ")
        + articleRateColumns(QStringLiteral("a")) + QStringLiteral(" ");
}

// Outer joins, so that an article without unit, supplier or milk code stays in the list with that
// label empty. The text must come after a from clause that defines the alias a.
const char* const kLabelJoins = "left outer join unite u on (u.uni_id = a.uni_id) "
                                "left outer join fournisseur f on (f.fou_id = a.fou_id) "
                                "left outer join onilait o on (o.lai_id = a.lai_id) ";

} // namespace

QString TrbListeArticles::statement(Kind kind, bool byCode, bool withZeroMinimum)
{
    // This kind ignores byCode: it sorts by code with withZeroMinimum and by label without it. A
    // comparison with NULL is never true in SQL, hence the separate test for both unset. A minimum
    // of 10 lists a stock of 10 but not of 12; a minimum of 0 with a stock of -3 is listed only
    // with withZeroMinimum, as the other condition refuses a zero minimum.
    if (kind == Kind::Minimum) {
        // At or below the minimum; with the box, a minimum and a stock both 0 or both unset.
        const QString where = withZeroMinimum
            ? QStringLiteral("where (a.art_stockmini is null and a.art_stockqte is null) or "
                             "(a.art_stockmini = 0 and a.art_stockqte = 0) or "
                             "(a.art_stockmini >= a.art_stockqte) "
                             "order by a.art_code collate PXW_INTL")
            : QStringLiteral("where (a.art_stockmini <> 0 and a.art_stockmini >= a.art_stockqte) "
                             "order by a.art_libelle");
        return QStringLiteral("select a.*, ") + labels() + QStringLiteral("from article a ")
            + QString::fromLatin1(kLabelJoins) + where;
    }
    // Each article once per contract running on the working date that plans it, once
    // without contract when none does.
    QString sql = QStringLiteral(
        "select a.art_id, a.art_code, a.art_libelle, a.uni_id, a.art_stockmini, a.lai_id, "
        "a.tva_id, a.tax_id, a.txm_id, a.fou_id, p.mar_id, p.mar_debut, p.mar_libelle, ");
    // Only the Yearly layout prints these eight quantities, so the All edition does not read them.
    if (kind == Kind::Yearly)
        sql += QStringLiteral("a.art_avqtegc, a.art_avqteam, a.art_avqteautre, a.art_avqtelait, "
                              "a.art_qtegc, a.art_qteam, a.art_qteautre, a.art_qtelait, ");
    // The dates are tested inside the derived table, before the full join. Tested after it, they
    // would drop the articles that no running contract plans, whose contract columns are NULL. An
    // article planned by two running contracts gives two lines; one planned only by an ended
    // contract gives a single line without contract. A contract that starts or ends on the working
    // date counts as running. The contract number ends the order so that the lines of one article
    // keep a fixed sequence.
    sql += labels()
        + QStringLiteral("from (select pa.art_id, pa.mar_id, m.mar_debut, m.mar_libelle "
                         "from paa pa join marche m on (pa.mar_id = m.mar_id) "
                         "and ((m.mar_debut <= :datetravail) and (m.mar_fin >= :datetravail))) p "
                         "full outer join article a on (p.art_id = a.art_id) ")
        + QString::fromLatin1(kLabelJoins)
        + (byCode ? QStringLiteral("order by a.art_code collate PXW_INTL, p.mar_id")
                  : QStringLiteral("order by a.art_libelle collate PXW_INTL, p.mar_id"));
    return sql;
}

TrbListeArticles::TrbListeArticles(
    WorkingState& state, TdmMain& dm, Kind kind, bool byCode, bool withZeroMinimum)
    : ReportHolder(state, dm, { &dm.ibtArticles })
    , kind_(kind)
    , ibdsArticles(dm.ibtArticles, QStringLiteral("ibdsArticles"))
    , ppDBPipelineArticles(ibdsArticles, QStringLiteral("ppDBPipelineArticles"))
    , ppReport(kind == Kind::Minimum ? QStringLiteral("ppReportListeArticlesMini")
                                     : QStringLiteral("ppReportListeArticles"))
{
    // Must precede buildReport, which takes the report's caption from the window title.
    setWindowTitle(kind == Kind::All ? QStringLiteral("Liste des articles")
            : kind == Kind::Yearly   ? QStringLiteral("Liste globale des articles")
                                     : QStringLiteral("Liste des articles Mini"));
    buildReport();
    ibdsArticles.setSelectSql(statement(kind, byCode, withZeroMinimum));
    // The Minimum statement has no :datetravail, so the date is bound for the other two kinds
    // only.
    if (kind != Kind::Minimum)
        ibdsArticles.setParam(QStringLiteral("datetravail"), state.dateTravail());
    openEditionData(ibdsArticles);
}

void TrbListeArticles::buildReport()
{
    using report::Align;
    using report::Rect;
    report::Report& r = ppReport;
    r.caption = windowTitle();
    r.setPipeline(&ppDBPipelineArticles);
    const double width = printableWidth(r);
    // Outside the food domain the milk-subsidy cells are created all the same but hidden: their
    // place stays blank and the other columns do not move.
    const bool food = globale::domaineAlimentaire();

    auto& h = r.pageHeader(kind_ == Kind::All ? 40 : 44);
    addEstablishmentHeader(h, state_, width);
    const QString title = kind_ == Kind::All ? QStringLiteral("LISTE DES ARTICLES")
        : kind_ == Kind::Yearly
        ? QStringLiteral("EDITION GLOBALE ANNUELLE SUR LES ARTICLES")
        : QStringLiteral("LISTE DES ARTICLES AYANT ATTEINT LE STOCK MINIMUM");
    addEditionTitle(h, title, 22, width, 120);
    // Top of the column headings. The subtitle of the Minimum edition occupies 31 to 35, which
    // pushes its headings down to 36.
    double top = 32;
    if (kind_ == Kind::Minimum) {
        label(h, QStringLiteral("lblSousTitre"), Rect { 0, 31, width, 4 },
            QStringLiteral("(par rapport au stock réel de l'article)"), Align::Center);
        top = 36;
    }
    heading(h, QStringLiteral("lblArticle"), Rect { 0, top, 60, 4 }, QStringLiteral("ARTICLE"));
    heading(h, QStringLiteral("lblMesure"), Rect { 62, top, 14, 4 }, QStringLiteral("MESURE"));
    // The rule goes under the last heading row of the kind: at 39.5 for All, 42.5 for Yearly and
    // 40.5 for Minimum. Each value must stay within the header height chosen above, 40 for All and
    // 44 for the others.
    h.addLine(QStringLiteral("linEntete"),
        Rect { 0,
            top
                + (kind_ == Kind::All           ? 7.5
                        : kind_ == Kind::Yearly ? 10.5
                                                : 4.5),
            width, 0 });

    // The list of all articles gives its contract and supplier two lines of a smaller size.
    const double lineHeight = kind_ == Kind::Yearly ? 9 : kind_ == Kind::All ? 7 : 5;
    // The 9 mm of Yearly hold two rows of figures, this year's at 0.5 and last year's at 4.5; the
    // single row of Minimum ends at 4.5 out of 5.
    auto& d = r.detail(lineHeight);
    // The code, label and unit are common to the three kinds and end at 76; the columns of each
    // kind start to the right of that.
    field(d, QStringLiteral("ppDBTxtCode"), Rect { 0, 0.5, 16, 4 }, QStringLiteral("ART_CODE"));
    field(d, QStringLiteral("ppDBTxtLibelle"), Rect { 16, 0.5, 46, 4 },
        QStringLiteral("ART_LIBELLE"));
    field(d, QStringLiteral("UNILIBELLE"), Rect { 62, 0.5, 14, 4 }, QStringLiteral("UNI_LIBELLE"));

    if (kind_ == Kind::All) {
        // Headings too wide for their column take two lines.
        struct Column {
            const char* name;
            const char* head;
            const char* under;
            const char* field;
            double left, widthMm;
            QString format;
        };
        const Column columns[] = {
            { "ppDBTxtStockMini", "STOCK", "MIN", "ART_STOCKMINI", 77, 14, kRate },
            { "TVA", "TVA", "(%)", "TVA", 92, 10, kRate },
            { "TAXE", "TAXE", "(%)", "TAXE", 103, 10, kRate },
            { "TXM", "TAXE", "(montant)", "TXM", 114, 13, QStringLiteral("#,0.0000;-#,0.0000") },
        };
        // Each entry gives two headings 3.5 mm apart and one cell beneath them. The suffix "2"
        // keeps the name of the lower heading distinct from the upper one.
        for (const Column& c : columns) {
            heading(h, QStringLiteral("lbl") + QLatin1String(c.name),
                Rect { c.left, top, c.widthMm, 4 }, QString::fromLatin1(c.head), Align::Right);
            heading(h, QStringLiteral("lbl") + QLatin1String(c.name) + QStringLiteral("2"),
                Rect { c.left, top + 3.5, c.widthMm, 4 }, QString::fromLatin1(c.under),
                Align::Right);
            field(d, QLatin1String(c.name), Rect { c.left, 0.5, c.widthMm, 4 },
                QLatin1String(c.field), c.format, Align::Right);
        }
        heading(h, QStringLiteral("lblOnilait"), Rect { 129, top, 12, 4 },
            QStringLiteral("ONILAIT"), Align::Center)
            .visible
            = food;
        field(d, QStringLiteral("LAICOD"), Rect { 129, 0.5, 12, 4 }, QStringLiteral("LAI_CODE"),
            QString(), Align::Center)
            .visible
            = food;
        heading(h, QStringLiteral("lblMarche"), Rect { 142, top, 27, 4 }, QStringLiteral("MARCHE"));
        heading(h, QStringLiteral("lblFournisseur"), Rect { 170, top, 27, 4 },
            QStringLiteral("Dernier"));
        heading(h, QStringLiteral("lblFournisseur2"), Rect { 170, top + 3.5, 27, 4 },
            QStringLiteral("FOURNISSEUR"));
        for (const auto& [name, fieldName, left] :
            { std::tuple { "ppDBTxtMarche", "MAR_LIBELLE", 142.0 },
                std::tuple { "FOULIB", "FOU_LIBELLE", 170.0 } }) {
            auto& t = field(
                d, QLatin1String(name), Rect { left, 0.3, 27, 6.5 }, QLatin1String(fieldName));
            // The smaller type and the wrapping let a long name run over two lines in 27 mm; the
            // cell ends at 6.8, inside the 7 mm line.
            t.font.size = 7;
            t.wordWrap = true;
        }
    } else if (kind_ == Kind::Yearly) {
        // These three arrays run in parallel: index i is one purchase kind in all of them. Onilait
        // must stay last, because the visibility test below treats index 3 as the food column.
        const char* const heads[] = { "Groupements de Cde", "Autres marchés", "Autres", "Onilait" };
        const char* const now[] = { "ART_QTEGC", "ART_QTEAM", "ART_QTEAUTRE", "ART_QTELAIT" };
        const char* const before[]
            = { "ART_AVQTEGC", "ART_AVQTEAM", "ART_AVQTEAUTRE", "ART_AVQTELAIT" };
        for (int i = 0; i < 4; ++i) {
            const bool shown = i < 3 || food;
            // The columns start at 78, 108, 138 and 168; a width of 29 leaves 1 mm between them
            // and ends the last one at 197.
            const double left = 78 + 30.0 * i;
            heading(h, QStringLiteral("lblAchat%1").arg(i + 1), Rect { left, top, 29, 4 },
                QString::fromUtf8(heads[i]), Align::Right)
                .visible
                = shown;
            // The two years' lines of the column, as its two quantities print.
            label(h, QStringLiteral("lblAnnee%1").arg(i + 1), Rect { left, top + 3.5, 29, 3.5 },
                QStringLiteral("Année en cours"), Align::Right)
                .visible
                = shown;
            label(h, QStringLiteral("lblAnneePrec%1").arg(i + 1), Rect { left, top + 6.5, 29, 3.5 },
                QStringLiteral("Année précédente"), Align::Right)
                .visible
                = shown;
            // The array entry serves both as the cell's name and as the field it reads.
            field(d, QLatin1String(now[i]), Rect { left, 0.5, 29, 4 }, QLatin1String(now[i]), kRate,
                Align::Right)
                .visible
                = shown;
            field(d, QLatin1String(before[i]), Rect { left, 4.5, 29, 4 }, QLatin1String(before[i]),
                kRate, Align::Right)
                .visible
                = shown;
        }
    } else {
        // The supplier's name takes what the figures leave: 58 mm hold the longest.
        heading(h, QStringLiteral("lblStockMin"), Rect { 77, top, 18, 4 },
            QStringLiteral("STOCK MIN"), Align::Right);
        field(d, QStringLiteral("ppDBTxtStockMini"), Rect { 77, 0.5, 18, 4 },
            QStringLiteral("ART_STOCKMINI"), kRate, Align::Right);
        heading(h, QStringLiteral("lblStockReel"), Rect { 96, top, 18, 4 },
            QStringLiteral("STOCK REEL"), Align::Right);
        // ART_STOCKQTE and ART_DP come from the a.* of the Minimum statement; the column list
        // written out for the other kinds names neither.
        field(d, QStringLiteral("ppDBTxtStockQte"), Rect { 96, 0.5, 18, 4 },
            QStringLiteral("ART_STOCKQTE"), state_.FFormatQuantite, Align::Right);
        heading(h, QStringLiteral("lblDernierPU"), Rect { 115, top, 22, 4 },
            QStringLiteral("Dernier PU HT"), Align::Right);
        field(d, QStringLiteral("ppDBTxtDP"), Rect { 115, 0.5, 22, 4 }, QStringLiteral("ART_DP"),
            state_.FFormatPUMilliers, Align::Right);
        heading(h, QStringLiteral("lblFournisseur"), Rect { 139, top, 58, 4 },
            QStringLiteral("Dernier FOURNISSEUR"));
        field(d, QStringLiteral("FOULIB"), Rect { 139, 0.5, 58, 4 }, QStringLiteral("FOU_LIBELLE"));
    }
}

} // namespace stock
