/*
 * Lists the articles that have an Onilait code, grouped by code. The constructor lays out the
 * report over a pipeline on ibdsArticles and then opens the data, so the holder can be printed as
 * soon as it is built with an OK result. The bands refer to the columns of kArticles by name, and
 * the group relies on the order of that query, so the two have to be changed together.
 */
#include "stockcore/onilait/TrbListeArticlesOnilait.h"

#include "platform/db/Error.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/DatasetRoutines.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/base/TdmMain.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/EditionHeader.h"

namespace stock
{

namespace
{

// The articles of a code, with the code's columns and the unit's label beside them (a code
// or unit row that is missing leaves its columns empty).
const QString kArticles = QStringLiteral(
    "select a.*, o.lai_code, o.lai_unite, o.lai_montant, u.uni_libelle from article a "
    "left outer join onilait o on (o.lai_id = a.lai_id) "
    "left outer join unite u on (u.uni_id = a.uni_id) "
    "where a.lai_id <> 0 order by a.lai_id, a.art_libelle");

} // namespace

// pipeline_ is given ibdsArticles, so the header must keep ibdsArticles declared before it:
// members are built in the order of their declaration.
TrbListeArticlesOnilait::TrbListeArticlesOnilait(WorkingState& state, TdmMain& dm)
    : ReportHolder(state, dm, { &dm.ibtArticles, &dm.ibtEtablissement })
    , ibdsArticles(dm.ibtArticles, QStringLiteral("ibdsArticles"))
    , pipeline_(ibdsArticles, QStringLiteral("ppDBPipeline1"))
    , ppReport(QStringLiteral("ppReportListeArticlesOnilait"))
{
    setObjectName(QStringLiteral("rbListeArticlesOnilait"));
    setWindowTitle(QStringLiteral("Liste articles Onilait"));
    buildReport();
    FormCreate();
}

void TrbListeArticlesOnilait::FormCreate()
{
    ibdsArticles.close();
    // The filter lai_id <> 0 also drops articles whose lai_id is null, as SQL does not take that
    // comparison for true. Sorting by lai_id first keeps the articles of a code together; without
    // it one code would start several groups.
    ibdsArticles.setSelectSql(kArticles);
    openEditionData(ibdsArticles);
}

void TrbListeArticlesOnilait::buildReport()
{
    using report::Align;
    using report::Rect;
    ppReport.caption = QStringLiteral("Liste articles Onilait");
    ppReport.setPipeline(&pipeline_);
    const double width = printableWidth(ppReport);

    auto& h = ppReport.pageHeader(32);
    addEstablishmentHeader(h, state_, width);
    addEditionTitle(
        h, QStringLiteral("LISTE DES ARTICLES BENEFICIANT D'UNE AIDE ONILAIT"), 22, width, 120);

    // One group per code: the code, its unit, its aid and the headings of its articles.
    auto& group = ppReport.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("LAI_ID"));
    // Grouping on LAI_ID and not on LAI_CODE keeps the articles of a missing code row in a group
    // of their own, under an empty code.
    auto& gh = group.header();
    // The code's row runs from 2 to 6 and the headings from 9 to 13, above the line at 14.
    gh.height = 17;
    gh.addLabel(
          QStringLiteral("lblCategorie"), Rect { 0, 2, 26, 4 }, QStringLiteral("Catégorie aide :"))
        .font.bold
        = true;
    gh.addDBText(
          QStringLiteral("ppDBTxtLaiCode"), Rect { 26, 2, 20, 4 }, QStringLiteral("LAI_CODE"))
        .font.bold
        = true;
    gh.addLabel(QStringLiteral("lblUnite"), Rect { 60, 2, 14, 4 }, QStringLiteral("Unité : "));
    gh.addDBText(
        QStringLiteral("ppDBTxtLaiUnite"), Rect { 74, 2, 20, 4 }, QStringLiteral("LAI_UNITE"));
    gh.addLabel(
        QStringLiteral("lblMontant"), Rect { 110, 2, 24, 4 }, QStringLiteral("Montant aide : "));
    auto& amount = gh.addDBText(
        QStringLiteral("ppDBTxtLaiMontant"), Rect { 134, 2, 22, 4 }, QStringLiteral("LAI_MONTANT"));
    // One pattern for positive and one for negative amounts, both with grouped thousands and five
    // decimals.
    amount.displayFormat = QStringLiteral("#,0.00000;-#,0.00000");
    amount.align = Align::Right;
    gh.addLabel(QStringLiteral("lblArticle"), Rect { 10, 9, 60, 4 }, QStringLiteral("ARTICLE"))
        .font.bold
        = true;
    gh.addLabel(QStringLiteral("lblColUnite"), Rect { 100, 9, 30, 4 }, QStringLiteral("UNITE"))
        .font.bold
        = true;
    auto& eq = gh.addLabel(QStringLiteral("lblEquivalence"), Rect { 140, 9, 45, 4 },
        QStringLiteral("EQUIVALENCE MESURE"));
    eq.font.bold = true;
    eq.align = Align::Right;
    gh.addLine(QStringLiteral("linGroupe"), Rect { 0, 14, width, 0 });
    group.footer().height = 3;

    // One line per article.
    auto& d = ppReport.detail(5);
    // The fields start at the left edges of their headings: 10 for the article, 100 for the unit
    // and 140 for the equivalence. The article code at 72 has no heading.
    d.addDBText(
        QStringLiteral("ppDBTxtLibelle"), Rect { 10, 0.5, 60, 4 }, QStringLiteral("ART_LIBELLE"));
    d.addDBText(QStringLiteral("ppDBTxtCode"), Rect { 72, 0.5, 20, 4 }, QStringLiteral("ART_CODE"));
    d.addDBText(
        QStringLiteral("ppDBTxtUnite"), Rect { 100, 0.5, 30, 4 }, QStringLiteral("UNI_LIBELLE"));
    auto& eqm = d.addDBText(
        QStringLiteral("ppDBTxtEquivalence"), Rect { 140, 0.5, 45, 4 }, QStringLiteral("ART_EQM"));
    // Thousands are not grouped here, unlike in the aid: 1234.5 is shown with its five decimals as
    // 1234.50000.
    eqm.displayFormat = QStringLiteral("#########0.00000");
    eqm.align = Align::Right;
}

} // namespace stock
