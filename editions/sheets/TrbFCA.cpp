/*
 * Prepares a sheet of pending exits for one activity, or its correction variant, from the query to
 * the laid-out report. The constructor reads the establishment row, builds the report, then opens
 * the movements and copies their ids. The band callbacks set in buildReport run later, at print
 * time, and read the opened dataset. They share total_: it is reset at the start of the report,
 * increased after each detail line and shown in the summary.
 */
#include "editions/sheets/TrbFCA.h"

#include "platform/core/DateFormat.h"
#include "platform/db/Query.h"
#include "purchasing/engine/MovementRecord.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MovementValues.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"
#include "stockcore/ui/ReportCells.h"

namespace stock
{

using namespace cells;

QString TrbFCA::pendingCondition(bool correction)
{
    // The null test is separate because in SQL a null mark compared with 'O' is not true, so an
    // unmarked movement would be lost. The outer parentheses of the correction part keep its "or"
    // from escaping the activity and mark tests. Both forms end with a blank so that statement can
    // append "order by".
    return QStringLiteral("m.act_id = :act and m.mvt_typesortie = '2' "
                          "and (m.mvt_edfca is null or m.mvt_edfca <> 'O') ")
        + (correction ? QStringLiteral("and ((m.mvt_type = 'C') or ((m.mvt_type = 'S') and "
                                       "(m.mvt_mvt_id is not null))) ")
                      : QString());
}

QString TrbFCA::statement(bool correction)
{
    // The outer join on unite keeps articles that have no unit; their unit label is null. The
    // inner join on article leaves out a movement whose article is not found.
    return QStringLiteral("select ") + purchasing::MovementRecord::columns(QStringLiteral("m"))
        + QStringLiteral(", a.art_code, a.art_libelle, a.uni_id, a.art_stockmini, u.uni_libelle, ")
        + exitValueColumns()
        + QStringLiteral(" from mouvement m inner join article a on (m.art_id = a.art_id) "
                         "left outer join unite u on (u.uni_id = a.uni_id) where ")
        + pendingCondition(correction) + QStringLiteral("order by a.art_libelle, m.mvt_date");
}

TrbFCA::TrbFCA(WorkingState& state, TdmMain& dm, bool correction, const QString& account)
    : ReportHolder(state, dm, { &dm.ibtArticles })
    , correction_(correction)
    , ibdsFCA(dm.ibtArticles, QStringLiteral("ibdsFCA"))
    , ppDBPipelineFCA(ibdsFCA, QStringLiteral("ppDBPipelineFCA"))
    , ppReportListeSortiesAutres(QStringLiteral("ppReportListeSortiesAutres"))
{
    setWindowTitle(QStringLiteral("Edition de la Feuille de Consommation Autre"));
    // The current activity, its label and other exits, and the number of the last sheet.
    db::Query eta(dm.ibtArticles,
        QStringLiteral("select e.act_id, coalesce(e.eta_nofconsautre, 0), a.act_libelle, "
                       "a.act_sortieautre from etablissement e left outer join activite a "
                       "on (a.act_id = e.act_id)"),
        QStringLiteral("ibdsEtablissement"));
    // On failure the constructor stops with no report layout and an empty movements_.
    if (!OuvreQuery(eta)) {
        abandonReading();
        return;
    }
    // With no establishment row, activity 1 is used and the members keep their defaults: sheet
    // number 1, an empty label and a zero total. Otherwise a last number of 12 gives sheet 13, and
    // a null one counts as 0 and gives sheet 1.
    const int activity = eta.eof() ? 1 : eta.field(0).toInt();
    if (!eta.eof()) {
        number_ = eta.field(1).toInt() + 1;
        activityLabel_ = eta.field(2).toString();
        sortieAutre_ = eta.field(3).toDouble();
    }
    eta.close();
    // Must follow the establishment read, because the number, the activity label and the exits
    // total are copied into the layout at once. It can precede the opening of ibdsFCA, whose
    // values are fetched at print time.
    buildReport(account);
    ibdsFCA.setSelectSql(statement(correction_));
    ibdsFCA.setParam(QStringLiteral("act"), activity);
    if (!openEditionData(ibdsFCA))
        return;
    // The ids are taken from the rows just opened, in their order, rather than from a second query
    // that might see other movements.
    for (int row = 0; row < ibdsFCA.recordCount(); ++row)
        movements_.push_back(ibdsFCA.valueAt(row, QStringLiteral("MVT_ID")).toInt64());
}

void TrbFCA::buildReport(const QString& account)
{
    using report::Align;
    using report::Rect;
    report::Report& r = ppReportListeSortiesAutres;
    r.caption = windowTitle();
    r.setPipeline(&ppDBPipelineFCA);
    const double width = printableWidth(r);
    const QString pu = state_.FFormatPUMilliers;
    const QString qte = correction_ ? state_.FFormatQuantite : pu;

    auto& h = r.pageHeader(48);
    addEstablishmentHeader(h, state_, width);
    addEditionTitle(h,
        correction_ ? QStringLiteral("FEUILLE DE CORRECTION DE SORTIE AUTRE")
                    : QStringLiteral("FEUILLE DE CONSOMMATION AUTRES N°  %1").arg(number_),
        22, width, 120);
    if (!correction_) {
        label(h, QStringLiteral("lblAu"), Rect { 0, 31, 10, 4 }, QStringLiteral("AU : "));
        label(h, QStringLiteral("ppDateTravail"), Rect { 10, 31, 25, 4 },
            core::formatDate(state_.dateTravail()));
        // The dates of the first and last lines of the sheet, in the sheet's order.
        auto* first = &label(h, QStringLiteral("ppPremiereDate"), Rect { 70, 31, 22, 4 });
        auto* last = &label(h, QStringLiteral("ppDerniereDate"), Rect { 100, 31, 22, 4 });
        label(h, QStringLiteral("lblMouvementsDu"), Rect { 45, 31, 25, 4 },
            QStringLiteral("(Mouvements du"));
        label(h, QStringLiteral("lblMouvementsAu"), Rect { 93, 31, 6, 4 }, QStringLiteral("au"));
        label(h, QStringLiteral("lblParenthese"), Rect { 122, 31, 3, 4 }, QStringLiteral(")"));
        // The rows are not open yet while the layout is built, so the two dates are set just
        // before the header prints. With no rows their captions stay as they were created.
        h.beforePrint = [this, first, last] {
            if (ibdsFCA.isEmpty())
                return;
            first->caption
                = core::formatDate(ibdsFCA.valueAt(0, QStringLiteral("MVT_DATE")).toDate());
            last->caption = core::formatDate(
                ibdsFCA.valueAt(ibdsFCA.recordCount() - 1, QStringLiteral("MVT_DATE")).toDate());
        };
    }
    heading(h, QStringLiteral("lblActivite"), Rect { 0, 36, 20, 4 }, QStringLiteral("ACTIVITE : "));
    label(h, QStringLiteral("ppActLibelle"), Rect { 20, 36, 80, 4 }, activityLabel_);
    struct Head {
        const char* name;
        const char* text;
        double left, w;
        Align align;
    };
    const Head plain[] = {
        { "lblCode", "CODE ", 0, 16, Align::Left },
        { "lblDesignation", "DESIGNATION", 17, 50, Align::Left },
        { "lblMesure", "MESURE", 68, 14, Align::Left },
        { "lblQuantite", "QUANTITE", 83, 18, Align::Right },
        { "lblPUHT", "PU HT", 102, 18, Align::Right },
        { "lblMontantTTC", "Montant TTC", 121, 20, Align::Right },
        { "lblNumMvt", "N° MVT", 143, 12, Align::Left },
        { "lblObservations", "OBSERVATIONS", 156, 41, Align::Left },
    };
    // The first six entries must stay in the order of correctionFields below, as the plain ones
    // must match fields. The seventh, STOCK, has no database column; ppNouvStock fills it.
    const Head corrections[] = {
        { "lblCode", "CODE ", 0, 16, Align::Left },
        { "lblDesignation", "DESIGNATION", 17, 60, Align::Left },
        { "lblNumMvt", "N° MVT", 78, 14, Align::Left },
        { "lblQuantite", "QUANTITE", 93, 22, Align::Right },
        { "lblPUHT", "PU HT", 116, 22, Align::Right },
        { "lblMontantTTC", "Montant TTC", 139, 26, Align::Right },
        { "lblStock", "STOCK", 166, 30, Align::Right },
    };
    auto& d = r.detail(5);
    // Binding the temporary vector to a const reference keeps it alive until the end of the
    // method.
    const auto& heads = correction_
        ? std::vector<Head>(std::begin(corrections), std::end(corrections))
        : std::vector<Head>(std::begin(plain), std::end(plain));
    heading(h, QStringLiteral("lblArticle"), Rect { 17, 39.5, 40, 4 }, QStringLiteral("ARTICLE"));
    for (const Head& hd : heads)
        heading(h, QLatin1String(hd.name), Rect { hd.left, 43, hd.w, 4 },
            QString::fromUtf8(hd.text), hd.align);
    h.addLine(QStringLiteral("linEntete"), Rect { 0, 47.5, width, 0 });
    const char* const fields[] = { "ART_CODE", "ART_LIBELLE", "UNI_LIBELLE", "MVT_QUANTITE",
        "MVT_PU", "TOTAL", "MVT_ID", "MVT_OBSERVATION" };
    const char* const correctionFields[]
        = { "ART_CODE", "ART_LIBELLE", "MVT_ID", "MVT_QUANTITE", "MVT_PU", "TOTAL" };
    const int count = correction_ ? 6 : 8;
    for (int i = 0; i < count; ++i) {
        const Head& hd = heads[size_t(i)];
        const QString name = QLatin1String(correction_ ? correctionFields[i] : fields[i]);
        // Quantity is tested before alignment because its column is right-aligned too and would
        // otherwise take the price format. Left-aligned columns, MVT_ID among them, get no format.
        const bool quantity = name == QLatin1String("MVT_QUANTITE");
        const bool amount = hd.align == Align::Right;
        field(d, QStringLiteral("ppDBTxt") + name, Rect { hd.left, 0.5, hd.w, 4 }, name,
            quantity     ? qte
                : amount ? pu
                         : QString(),
            hd.align);
    }
    if (correction_) {
        auto* stock = &number(d, QStringLiteral("ppNouvStock"), Rect { 166, 0.5, 30, 4 }, qte);
        // Works out the stock left by the exit for each line: an initial stock of 40 and a
        // quantity of 3 give 37, while a quantity of -3 gives 43.
        d.beforePrint = [this, stock] {
            stock->value = ibdsFCA.value(QStringLiteral("MVT_STOCKINI")).toDouble()
                - ibdsFCA.value(QStringLiteral("MVT_QUANTITE")).toDouble();
        };
    }
    d.afterPrint = [this] { total_ += ibdsFCA.value(QStringLiteral("TOTAL")).toDouble(); };

    // The plain sheet needs the greater height for its two extra lines: the account at 3, the
    // total at 8 and the exits since the start of the year at 13. On the correction sheet the
    // total stays at 3.
    auto& s = r.summary(correction_ ? 8 : 18);
    s.addLine(QStringLiteral("linTotal"), Rect { 0, 1, width, 0 });
    double top = 3;
    if (!correction_) {
        label(s, QStringLiteral("lblCompte"), Rect { 0, top, 60, 4 },
            QStringLiteral("Compte d'imputation de la recette :"));
        label(s, QStringLiteral("ppCompte"), Rect { 60, top, 30, 4 }, account);
        top += 5;
    }
    heading(s, QStringLiteral("lblTotal"), Rect { 60, top, 58, 4 },
        correction_ ? QStringLiteral("TOTAL GENERAL : ") : QStringLiteral("TOTAL  : "),
        Align::Right);
    auto* total = &number(s, QStringLiteral("ppTotal"), Rect { 121, top, 20, 4 }, pu);
    if (!correction_) {
        label(s, QStringLiteral("lblSortiesAutres"), Rect { 0, top + 5, 100, 4 },
            QStringLiteral("Total des sorties autres depuis le début de l'année : "));
        // This is the figure read by the constructor; the total of the present sheet is not added
        // to it.
        number(s, QStringLiteral("ppSortieAutre"), Rect { 100, top + 5, 41, 4 }, pu).value
            = sortieAutre_;
    }
    s.beforePrint = [this, total] { total->value = total_; };
    // Without this reset a second run of the same report would add to the first: lines of 10 and
    // 15 would total 25, then 50.
    r.beforePrint = [this] { total_ = 0; };
}

} // namespace stock
