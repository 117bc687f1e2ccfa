// The milk-subsidy editions and the meals-served edition on a small seeded database: each
// rendering is held against its reference file, and the figures that matter are checked by
// hand beside it.
#include <gtest/gtest.h>

#include "platform/report/testing/ReportTesting.h"
#include "stockcore/onilait/OnilaitPeriods.h"
#include "stockcore/onilait/TrbListeArticlesOnilait.h"
#include "stockcore/onilait/TrbListeEntreesOnilaitD.h"
#include "stockcore/onilait/TrbListeEntreesOnilaitF.h"
#include "stockcore/onilait/TrbListeEntreesOnilaitO.h"
#include "stockcore/onilait/TrbListeeffectifs.h"
#include "stockcore/onilait/TrbTableauOnilait.h"
#include "stockcore/onilait/tests/OnilaitFixture.h"

using namespace stock;
using onilaittest::OnilaitEditionsTest;
using report_testing::only;
using report_testing::texts;

namespace
{

QString reference(const QString& file, report::Report& r)
{
    return report_testing::compareWithReference(
        QStringLiteral(TORVEL_TEST_REFERENCE_DIR), file, r.renderText());
}

// The text of every drawn item of these names, page and band left out: "item: text".
QStringList values(report::Report& r, const QStringList& items)
{
    QStringList out;
    for (const QString& line : only(texts(r.layout()), items))
        out << line.section(QLatin1Char(' '), 2);
    return out;
}

OnilaitPeriod firstHalf()
{
    return onilaitPeriods(2026, 14, OnilaitList::Entries).at(0);
}

// Numbers as the editions print them (no-break space between thousands).
QString n(const char* text)
{
    return QString::fromUtf8(text);
}

TEST_F(OnilaitEditionsTest, EntriesByCodeListEveryKindOfEntryWithTheTotalsPerCode)
{
    TrbListeEntreesOnilaitO holder(state, *dm, firstHalf());
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    const QString problem = reference("onilait_entries_code.txt", holder.report());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();

    // Movements 1, 3, 5 (IA), 2, 10 (IC), 4 (FB, an adjustment without supplier); neither
    // an exit, nor an article without code or with code 0, nor an entry without kind.
    EXPECT_EQ(values(holder.report(), { "ppDBTxtMvtId" }),
        (QStringList { "ppDBTxtMvtId: 4", "ppDBTxtMvtId: 1", "ppDBTxtMvtId: 3", "ppDBTxtMvtId: 5",
            "ppDBTxtMvtId: 2", "ppDBTxtMvtId: 10" }));
    // Line amounts: 18.63 (discount, VAT, early payment), 5.275, 1.93698, 6.60 (keyed with
    // taxes), 3.621815 (amount tax); the adjustment 5 x 1.055.
    EXPECT_EQ(values(holder.report(), { "TTC" }),
        (QStringList { n("TTC: 5,275"), n("TTC: 18,630"), n("TTC: 5,275"), n("TTC: 1,937"),
            n("TTC: 6,600"), n("TTC: 3,622") }));
    // FB: 5.275, all with the aid; IA: 18.63 + 5.275 + 1.937, the "R" entry out of the
    // aid (18.63 + 1.93698); IC: 6.6 + 3.622, all with the aid (6.6 + 3.621815).
    EXPECT_EQ(values(holder.report(), { "ppsomTTC", "pptotalAIDE" }),
        (QStringList { n("ppsomTTC: 5,275"), n("pptotalAIDE: 5,275"), n("ppsomTTC: 25,842"),
            n("pptotalAIDE: 20,567"), n("ppsomTTC: 10,222"), n("pptotalAIDE: 10,222") }));
    // HT: 5 + 17.64 + 5 + 1.8 + 12 x 0.5213 x 0.95 + 3.333 = 38.71582; TTC 41.339; aid
    // 36.063795.
    EXPECT_EQ(values(holder.report(), { "ppDBCalcTotalHT", "ppTaxes", "pptotale", "pptotaleAide" }),
        (QStringList { n("ppDBCalcTotalHT: 38,716"), n("ppTaxes: 2,623"), n("pptotale: 41,339"),
            n("pptotaleAide: 36,064") }));
    // The "R" entry is flagged, the adjustment marked and explained; the contract's code in
    // its place; the rates only where they are not 0.
    EXPECT_EQ(values(holder.report(), { "ppLblNonAide" }).count("ppLblNonAide: *"), 1);
    EXPECT_EQ(values(holder.report(), { "ppLblObservation" }).first(),
        "ppLblObservation: MAJ après édition");
    EXPECT_TRUE(values(holder.report(), { "ppLblGC" }).contains("ppLblGC: M01"));
    EXPECT_TRUE(values(holder.report(), { "ppLblAM" }).contains("ppLblAM: A02"));
    EXPECT_EQ(values(holder.report(), { "ppLblRRR", "ppLblEscompte" }),
        (QStringList { "ppLblRRR: ", "ppLblEscompte: ", n("ppLblRRR: 10,00"),
            n("ppLblEscompte: 2,00"),
            "ppLblRRR: ", "ppLblEscompte: ", "ppLblRRR: ", "ppLblEscompte: ", n("ppLblRRR: 5,00"),
            "ppLblEscompte: ", "ppLblRRR: ", "ppLblEscompte: " }));
}

TEST_F(OnilaitEditionsTest, EntriesBySupplierLeaveOutTheEntriesWithoutSupplier)
{
    TrbListeEntreesOnilaitF holder(state, *dm, firstHalf());
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    const QString problem = reference("onilait_entries_supplier.txt", holder.report());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    // Crèmerie Martin: 6.6 + 1.937; Laiterie du Val: 18.63 + 5.275 + 3.622, the "R" entry
    // out of the aid.
    EXPECT_EQ(values(holder.report(), { "ppsomTTC", "pptotalAIDE" }),
        (QStringList { n("ppsomTTC: 8,537"), n("pptotalAIDE: 8,537"), n("ppsomTTC: 27,527"),
            n("pptotalAIDE: 22,252") }));
    EXPECT_EQ(values(holder.report(), { "ppDBCalcTotalHT", "ppTaxes", "pptotale", "pptotaleAide" }),
        (QStringList { n("ppDBCalcTotalHT: 33,716"), n("ppTaxes: 2,348"), n("pptotale: 36,064"),
            n("pptotaleAide: 30,789") }));
}

TEST_F(OnilaitEditionsTest, EntriesByDateCloseTheSupplierTotalsWhenTheSupplierChanges)
{
    TrbListeEntreesOnilaitD holder(state, *dm, firstHalf());
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    const QString problem = reference("onilait_entries_date.txt", holder.report());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    // 03/02 Crèmerie | 03/02 and 10/03 Laiterie | 02/04 Crèmerie | 31/07 Laiterie.
    EXPECT_EQ(values(holder.report(), { "ppsomTTC" }),
        (QStringList { n("ppsomTTC: 6,600"), n("ppsomTTC: 23,905"), n("ppsomTTC: 1,937"),
            n("ppsomTTC: 3,622") }));
    EXPECT_EQ(values(holder.report(), { "pptotale" }), (QStringList { n("pptotale: 36,064") }));
}

TEST_F(OnilaitEditionsTest, TheSecondHalfYearListsItsOwnEntriesAndAnEmptyPeriodNothing)
{
    TrbListeEntreesOnilaitF second(
        state, *dm, onilaitPeriods(2026, 14, OnilaitList::Entries).at(1));
    ASSERT_EQ(second.modalResult(), forms::mrOk);
    EXPECT_EQ(values(second.report(), { "ppDBTxtMvtId" }), (QStringList { "ppDBTxtMvtId: 6" }));
    EXPECT_EQ(values(second.report(), { "pplbldebutperiode", "pplblfinperiode" }),
        (QStringList { "pplbldebutperiode: 1er août 2026", "pplblfinperiode: 31 décembre 2026" }));

    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    TrbListeEntreesOnilaitO empty(state, *dm, onilaitPeriods(2025, 14, OnilaitList::Entries).at(0));
    EXPECT_EQ(empty.modalResult(), forms::mrAbort);
    EXPECT_EQ(script.texts(), (QStringList { "AUCUN ELEMENT A EDITER !" }));
}

TEST_F(OnilaitEditionsTest, TheArticleListGroupsTheArticlesOfEachCode)
{
    TrbListeArticlesOnilait holder(state, *dm);
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    const QString problem = reference("onilait_articles.txt", holder.report());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(values(holder.report(), { "ppDBTxtLaiCode", "ppDBTxtLibelle" }),
        (QStringList { "ppDBTxtLaiCode: IA", "ppDBTxtLibelle: Lait entier", "ppDBTxtLaiCode: IC",
            "ppDBTxtLibelle: Yaourt nature", "ppDBTxtLaiCode: FB",
            "ppDBTxtLibelle: Fromage blanc" }));
}

TEST_F(OnilaitEditionsTest, NoArticleWithACodeGivesNothingToPrint)
{
    elsewhere({ "UPDATE ARTICLE SET LAI_ID = NULL" });
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    TrbListeArticlesOnilait holder(state, *dm);
    EXPECT_EQ(holder.modalResult(), forms::mrAbort);
    EXPECT_EQ(script.texts(), (QStringList { "AUCUN ELEMENT A EDITER !" }));
}

// The columns of the table for the chosen period, in print order.
QStringList tableLine(report::Report& r, int period, const QString& code)
{
    const QStringList lines = texts(r.layout());
    QStringList out;
    bool inCode = false;
    for (const QString& line : lines) {
        const QString item = line.section(QLatin1Char(' '), 2).section(QLatin1Char(':'), 0, 0);
        if (item == QLatin1String("ppdbtxtCodeOnilait"))
            inCode = line.endsWith(QStringLiteral(": ") + code);
        else if (inCode && item.endsWith(QString::number(period)) && item.startsWith("pp")
            && (item.startsWith("ppQte") || item.startsWith("ppAideCategorie")))
            out << line.section(QLatin1Char(' '), 2);
    }
    return out;
}

TEST_F(OnilaitEditionsTest, TheTableOfTheFirstHalfYearTakesOffTheNonBeneficiariesShare)
{
    TrbTableauOnilait holder(state, *dm, onilaitPeriods(2026, 14, OnilaitList::Table).at(0));
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    // Pupils: 120 + 90 (no evening count) + 30 (another activity) + 60 (boarders); others
    // 100.
    EXPECT_EQ(holder.repasEleves(), 300);
    EXPECT_EQ(holder.repasAutres(), 100);
    const QString problem = reference("onilait_table.txt", holder.report());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(holder.report().page.orientation, report::Orientation::Landscape);
    // IA: E 35, F 5, F' 30, F'' 20 x 100 / 400 = 5, G 25, aid 25 x 0.1815.
    EXPECT_EQ(tableLine(holder.report(), 1, "IA"),
        (QStringList { n("ppQteLivree1: 35,0000"), n("ppQteConfection1: 5,0000"),
            n("ppQteRestante1: 30,0000"), n("ppQteNonBenef1: 5,0000"), n("ppQteEligible1: 25,0000"),
            n("ppAideCategorie1: 4,5375") }));
    // IC: 12 for all consumers: F'' 3, G 9, aid 1.6335. FB (a code of the establishment,
    // listed after the regulated ones): 7 for all: F'' 1.75, G 5.25, aid 2.625.
    EXPECT_EQ(tableLine(holder.report(), 1, "IC"),
        (QStringList { n("ppQteLivree1: 12,0000"), n("ppQteConfection1: 0,0000"),
            n("ppQteRestante1: 12,0000"), n("ppQteNonBenef1: 3,0000"), n("ppQteEligible1: 9,0000"),
            n("ppAideCategorie1: 1,6335") }));
    EXPECT_EQ(values(holder.report(), { "ppdbtxtCodeOnilait" }).last(), "ppdbtxtCodeOnilait: FB");
    // The other periods' columns are hidden.
    EXPECT_TRUE(tableLine(holder.report(), 2, "IA").isEmpty());
    EXPECT_EQ(values(holder.report(),
                  { "ppAideTotale", "ppRepasEleves", "ppRepasAutres", "ppRepasTotal" }),
        (QStringList { n("ppAideTotale: 8,7960"), "ppRepasEleves: 300", "ppRepasAutres: 100",
            "ppRepasTotal: 400" }));
    // The unit signs: litre, kg and another unit.
    const QStringList signs = values(holder.report(), { "ppLblUnite1" });
    EXPECT_EQ(signs.at(0), "ppLblUnite1: l");
    EXPECT_EQ(signs.at(4), "ppLblUnite1: kg");
    EXPECT_EQ(signs.last(), "ppLblUnite1: u.");
}

TEST_F(OnilaitEditionsTest, TheSecondLinePrintsTheSecondCountersAndItsMeals)
{
    TrbTableauOnilait holder(state, *dm, onilaitPeriods(2026, 14, OnilaitList::Table).at(1));
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    EXPECT_EQ(holder.repasEleves(), 140);
    EXPECT_EQ(holder.repasAutres(), 30);
    EXPECT_EQ(tableLine(holder.report(), 2, "IA"),
        (QStringList { n("ppQteLivree2: 5,0000"), n("ppQteConfection2: 1,0000"),
            n("ppQteRestante2: 4,0000"), n("ppQteNonBenef2: 0,0000"), n("ppQteEligible2: 4,0000"),
            n("ppAideCategorie2: 0,7260") }));
    EXPECT_EQ(values(holder.report(), { "pplbldebutperiode", "pplblfinperiode" }).mid(0, 2),
        (QStringList { "pplbldebutperiode: 1er août 2026", "pplblfinperiode: 31 décembre 2026" }));
}

TEST_F(OnilaitEditionsTest, AcademyTwentyEightClaimsJulyApartWithTheThirdCounters)
{
    const auto lines = onilaitPeriods(2026, 28, OnilaitList::Table);
    ASSERT_EQ(lines.size(), 3u);
    TrbTableauOnilait july(state, *dm, lines.at(2));
    ASSERT_EQ(july.modalResult(), forms::mrOk);
    // No meal in July: nothing is taken off, G equals F'.
    EXPECT_EQ(july.repasTotal(), 0);
    EXPECT_EQ(tableLine(july.report(), 3, "IA"),
        (QStringList { n("ppQteLivree3: 6,0000"), n("ppQteConfection3: 0,0000"),
            n("ppQteRestante3: 6,0000"), n("ppQteNonBenef3: 0,0000"), n("ppQteEligible3: 6,0000"),
            n("ppAideCategorie3: 1,0890") }));
    // The first half-year stops at June: its meals leave July out.
    TrbTableauOnilait first(state, *dm, lines.at(0));
    EXPECT_EQ(first.repasEleves(), 300);
    EXPECT_EQ(
        values(first.report(), { "pplblfinperiode" }).first(), "pplblfinperiode: 30 juin 2026");
}

TEST_F(OnilaitEditionsTest, TheMealsServedCompareTheoreticalAndRealMealsMonthByMonth)
{
    TrbListeeffectifs holder(state, *dm);
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    const QString problem = reference("meals_served.txt", holder.report());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(holder.report().page.orientation, report::Orientation::Landscape);

    // Listed: the half-board at a flat rate and the free category; not the boarders.
    EXPECT_EQ(values(holder.report(), { "ppDBTxtCat" }),
        (QStringList { "ppDBTxtCat: DEMI-PENSION", "ppDBTxtCat: COMMENSAUX" }));
    // Half-board: 120 + 30 a day; 18, 20, 15 days in period 1, 17 in April, 16 in
    // September and 12 in December.
    EXPECT_EQ(values(holder.report(),
                  { "ppT11", "ppT12", "ppT13", "ppT14", "ppTP1", "ppT21", "ppTP2", "ppT31", "ppT34",
                      "ppTP3", "ppTAnnee" })
                  .mid(0, 11),
        (QStringList { n("ppT11: 2\u00A0700"), n("ppT12: 3\u00A0000"), n("ppT13: 2\u00A0250"),
            "ppT14: 0", n("ppTP1: 7\u00A0950"), n("ppT21: 2\u00A0550"), n("ppTP2: 2\u00A0550"),
            n("ppT31: 2\u00A0400"), n("ppT34: 1\u00A0800"), n("ppTP3: 4\u00A0200"),
            n("ppTAnnee: 14\u00A0700") }));
    // Real: January 120, 31 March (the last day of period 1) 90, 2 September 90; the day
    // of August lies between two periods and the other activity's day is not counted.
    EXPECT_EQ(values(holder.report(),
                  { "ppR11", "ppR12", "ppR13", "ppRP1", "ppRP2", "ppR31", "ppRP3", "ppRAnnee" })
                  .mid(0, 8),
        (QStringList { "ppR11: 120", "ppR12: 0", "ppR13: 90", "ppRP1: 210", "ppRP2: 0", "ppR31: 90",
            "ppRP3: 90", "ppRAnnee: 300" }));
    // Totals: the free category adds no theoretical meal (no theoretical row) and 40 + 60
    // in February, 25 + 5 in October.
    EXPECT_EQ(values(holder.report(), { "ppTotTAnnee", "ppTotR12", "ppTotR32", "ppTotRAnnee" }),
        (QStringList {
            n("ppTotTAnnee: 14\u00A0700"), "ppTotR12: 100", "ppTotR32: 30", "ppTotRAnnee: 430" }));
    // Month headings: three months in period 1, four in the others.
    EXPECT_EQ(
        values(holder.report(), { "ppLblMois11", "ppLblMois14", "ppLblMois31", "ppLblMois34" })
            .mid(0, 4),
        (QStringList { "ppLblMois11: janvier", "ppLblMois14: ", "ppLblMois31: septemb",
            "ppLblMois34: décembr" }));
    EXPECT_EQ(values(holder.report(), { "pplblDateTravail", "pplblActivite" }).mid(0, 2),
        (QStringList { "pplblDateTravail: 15/10/2026", "pplblActivite: GESTION ALIMENTAIRE" }));
}

TEST_F(OnilaitEditionsTest, NoCategoryToListGivesNothingToPrint)
{
    elsewhere(
        { "DELETE FROM CATEGORIE WHERE CAT_TYPE <> '1'", "UPDATE CATEGORIE SET CAT_REGIME = 'T'" });
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    TrbListeeffectifs holder(state, *dm);
    EXPECT_EQ(holder.modalResult(), forms::mrAbort);
    EXPECT_EQ(script.texts(), (QStringList { "AUCUN ELEMENT A EDITER !" }));
}

} // namespace
