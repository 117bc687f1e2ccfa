// The article lists and the minimum-stock list: an article once per running contract that
// plans it, the sorts, the milk-subsidy columns of the food domain, and which articles have
// reached their minimum.
#include <gtest/gtest.h>

#include <QCheckBox>

#include "editions/lists/ListsMenu.h"
#include "editions/lists/TrbListeArticles.h"
#include "editions/lists/tests/ListsFixture.h"

using namespace stock;
using liststest::ListsTest;
using Kind = TrbListeArticles::Kind;

namespace
{

TEST_F(ListsTest, AnArticleIsListedOncePerContractRunningOnTheWorkingDate)
{
    struct Case {
        const char* name;
        Kind kind;
        bool byCode;
        QStringList rows;
    } cases[] = {
        // Article 1 under its two contracts; 2 without its contract ended yesterday; 3 under
        // the contract ending today.
        { "by code", Kind::All, true,
            { "B200|", "E400|", "F500|", "G600|", "L100|Produits laitiers", "L100|Beurre",
                "Z300|Crèmerie" } },
        { "by label", Kind::All, false,
            { "Z300|Crèmerie", "E400|", "F500|", "G600|", "L100|Produits laitiers", "L100|Beurre",
                "B200|" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrbListeArticles holder(state, *dm, c.kind, c.byCode);
        ASSERT_EQ(holder.modalResult(), forms::mrOk);
        QStringList rows;
        for (const QString& line : values(holder.report(), { "ppDBTxtCode", "ppDBTxtMarche" })) {
            if (line.startsWith(QLatin1String("ppDBTxtCode")))
                rows << line.section(QLatin1String(": "), 1);
            else
                rows.last() += QStringLiteral("|") + line.section(QLatin1String(": "), 1);
        }
        EXPECT_EQ(rows, c.rows);
        holder.annule();
    }
}

TEST_F(ListsTest, TheArticleListMatchesItsReferenceAndHidesTheMilkColumnsOutsideFood)
{
    exec({ "UPDATE ARTICLE SET LAI_ID = 1, TAX_ID = NULL WHERE ART_ID = 1" });
    TrbListeArticles holder(state, *dm, Kind::All, true);
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    const QString problem = reference(QStringLiteral("articles.txt"), holder.report());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_TRUE(values(holder.report(), { "LAICOD" }).contains("LAICOD: IA"));
    holder.annule();
    // The contract's label and the supplier's name, each at the longest it can be, keep to
    // their columns; nothing passes the page.
    exec({ "UPDATE MARCHE SET MAR_LIBELLE = 'RESTAURATION COLLECTIVE ANNUEL' WHERE MAR_ID = 1",
        "UPDATE FOURNISSEUR SET FOU_LIBELLE = 'GROUPEMENT DES PRODUCTEURS LAITI' WHERE FOU_ID = "
        "1" });
    {
        TrbListeArticles longest(state, *dm, Kind::All, true);
        ASSERT_EQ(longest.modalResult(), forms::mrOk);
        const report::Document doc = longest.report().layout();
        EXPECT_EQ(report_testing::layoutFaults(doc).join('\n').toStdString(), "");
        EXPECT_EQ(report_testing::outputsPlaceAlike(doc).join('\n').toStdString(), "");
        longest.annule();
    }

    globale::gCodeDomaine = QStringLiteral("ECO");
    for (Kind kind : { Kind::All, Kind::Yearly }) {
        TrbListeArticles other(state, *dm, kind, true);
        EXPECT_TRUE(values(
            other.report(), { "LAICOD", "lblOnilait", "ART_QTELAIT", "ART_AVQTELAIT", "lblAchat4" })
                        .isEmpty());
        other.annule();
    }
}

TEST_F(ListsTest, TheMinimumStockListTakesTheArticlesAtOrBelowTheirMinimum)
{
    struct Case {
        bool withZeroMinimum;
        QStringList codes;
    } cases[] = {
        // Eau minérale at its minimum of 5; by label.
        { false, { "ppDBTxtCode: E400" } },
        // Also the minimum of 0 with a stock of -1 and the article with neither; by code.
        { true, { "ppDBTxtCode: E400", "ppDBTxtCode: F500", "ppDBTxtCode: G600" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withZeroMinimum);
        TrbListeArticles holder(state, *dm, Kind::Minimum, true, c.withZeroMinimum);
        ASSERT_EQ(holder.modalResult(), forms::mrOk);
        EXPECT_EQ(values(holder.report(), { "ppDBTxtCode" }), c.codes);
        holder.annule();
    }
    TrbListeArticles holder(state, *dm, Kind::Minimum, true, false);
    const QString problem = reference(QStringLiteral("articles_minimum.txt"), holder.report());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    holder.annule();
}

TEST_F(ListsTest, TheMinimumStockDialogIsShownAndPrintsWithItsBox)
{
    registerListsMenuHandlers();
    forms::ModalScript script;
    report::RecordingPrinter printer;
    report::UsePrinter usePrinter { printer };
    script.dialog("fmVoirListeArticlesMini", [](QDialog& d) {
        d.findChild<QCheckBox*>("chkStocknul")->click();
        d.findChild<QAbstractButton*>("btnImprimer")->click();
        d.findChild<QAbstractButton*>("btnFermer")->click();
    });
    runMenuItem(QStringLiteral("mitVSListearticlesmini"));
    EXPECT_TRUE(script.done());
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_TRUE(printer.jobs()[0].text.contains("\"Gruyère\""));
    EXPECT_FALSE(anyTransactionActive());
}

} // namespace
