// The two editions of the year-end closing: the recapitulation of the food movements not yet
// on a daily sheet, and the stock variation table with its four lines.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "editions/sheets/TfmVoirVarStocks.h"
#include "editions/sheets/TrbFCorrE.h"
#include "editions/sheets/tests/SheetsFixture.h"
#include "platform/forms/Messages.h"
#include "platform/forms/testing/Clipping.h"

using namespace stock;
using liststest::n;
using sheetstest::SheetsTest;

namespace
{

TEST_F(SheetsTest, TheRecapitulationListsTheFoodMovementsNoDailySheetTookUp)
{
    // The movements up to 5 March are on a daily sheet already.
    exec({ "UPDATE MOUVEMENT SET MVT_EDFCJ = 'O' WHERE MVT_DATE <= '2026-03-05'" });
    state.FActivite = 1;
    TrbFCorrE holder(state, *dm);
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    const QString problem = reference(QStringLiteral("recapitulation.txt"), holder.report());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    // By article label: Beurre doux 9 (adjustment down); Lait entier 4 (adjustment up), 6
    // (food exit), 8, 12 (its correction); Steak haché 5 (entry correction). Neither the
    // other exits 11 and 13 nor the other activity's 7 and 10.
    EXPECT_EQ(values(holder.report(), { "ppDBTxtMvtId" }),
        (QStringList { "ppDBTxtMvtId: 9", "ppDBTxtMvtId: 4", "ppDBTxtMvtId: 6", "ppDBTxtMvtId: 8",
            "ppDBTxtMvtId: 12", "ppDBTxtMvtId: 5" }));
    // An upward adjustment with the stock after it, a downward one on the exit side.
    EXPECT_EQ(values(holder.report(), { "ppStock" }).mid(0, 2),
        (QStringList { n("ppStock: 7,000"), n("ppStock: 13,000") }));
    // Entries 6.33 + 6.33 - 7.913; exits 6.33 + 9.495 - 1.899.
    EXPECT_EQ(values(holder.report(), { "ppTotalEntrees", "ppTotalSorties" }),
        (QStringList { n("ppTotalEntrees: 4,747"), n("ppTotalSorties: 13,926") }));
    holder.annule();

    // Nothing pending: the headings and a total of 0, no message.
    exec({ "UPDATE MOUVEMENT SET MVT_EDFCJ = 'O'" });
    TrbFCorrE empty(state, *dm);
    ASSERT_EQ(empty.modalResult(), forms::mrOk);
    EXPECT_EQ(values(empty.report(), { "ppTotalEntrees", "ppTotalSorties" }),
        (QStringList { n("ppTotalEntrees: 0,000"), n("ppTotalSorties: 0,000") }));
    empty.annule();
}

TEST_F(SheetsTest, TheVariationTableValuesTheStockAsTheEstablishmentDoes)
{
    exec({ "UPDATE ETABLISSEMENT SET ETA_NUMCPT3 = 6031, ETA_LIBELLECPT3 = 'Variation stocks', "
           "ETA_STOCKTTCINI = 1200.5, ETA_STOCKPMP = 1350.25, ETA_STOCKDP = 1380" });
    struct Case {
        const char* valuation;
        int decimals;
        QStringList figures;
    } cases[] = {
        { "2", 2,
            { n("ppStockIni: 1\u00a0200,50"), n("ppStockFin: 1\u00a0350,25"),
                n("ppVariation: 149,75") } },
        { "1", 2,
            { n("ppStockIni: 1\u00a0200,50"), n("ppStockFin: 1\u00a0380,00"),
                n("ppVariation: 179,50") } },
        { "2", 0,
            { n("ppStockIni: 1\u00a0201"), n("ppStockFin: 1\u00a0350"), n("ppVariation: 150") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valuation);
        state.FCodeValorisation = QString::fromLatin1(c.valuation);
        state.setNbDecimales(c.decimals);
        TrbVariationStocks holder(state, *dm, { "Ligne 1", "", "Ligne 3" });
        ASSERT_EQ(holder.modalResult(), forms::mrOk);
        EXPECT_EQ(
            values(holder.report(), { "ppStockIni", "ppStockFin", "ppVariation" }), c.figures);
        EXPECT_EQ(values(holder.report(), { "pplblTitre", "ppLigne1", "ppLigne4" }),
            (QStringList { "pplblTitre: VARIATION DU STOCK AU 31 Décembre 2026",
                "ppLigne1: Ligne 1", "ppLigne4: " }));
        holder.annule();
    }
}

TEST_F(SheetsTest, TheFourLinesAreHandedOnByOkAndKeptByTheFrame)
{
    QStringList lines { "Avant" };
    forms::ModalScript script;
    script
        .dialog("fmVoirVarStocks",
            [](QDialog& d) {
                d.findChild<QLineEdit*>("edtLigne2")->setText("Deuxième ligne");
                d.close();
            })
        .dialog("fmVoirVarStocks", [](QDialog& d) {
            EXPECT_EQ(d.findChild<QLineEdit*>("edtLigne1")->text(), "Avant");
            d.findChild<QLineEdit*>("edtligne4")->setText("Quatrième ligne");
            d.findChild<QPushButton*>("btnOK")->click();
        });
    TfmVoirVarStocks(lines).showModal();
    EXPECT_EQ(lines, QStringList { "Avant" });
    {
        // Each line shows its fifty characters, the window its whole title.
        TfmVoirVarStocks dialog(lines);
        forms::expectNothingClipped(&dialog);
        for (const char* name : { "edtLigne1", "edtLigne2", "edtLigne3", "edtligne4" }) {
            auto* edit = dialog.findChild<QLineEdit*>(name);
            EXPECT_GE(edit->width(), edit->fontMetrics().averageCharWidth() * 50) << name;
        }
        EXPECT_GE(dialog.width(), dialog.fontMetrics().horizontalAdvance(dialog.windowTitle()));
    }
    TfmVoirVarStocks(lines).showModal();
    EXPECT_EQ(lines, (QStringList { "Avant", "", "", "Quatrième ligne" }));
    EXPECT_TRUE(script.done());
}

// A line the print could not show is refused at OK, quoting its character and naming the line;
// the dialog stays open on it, and hands the lines on once mended.
TEST_F(SheetsTest, ALineThePrintCannotShowIsRefused)
{
    QStringList lines;
    forms::ModalScript script;
    script
        .dialog("fmVoirVarStocks",
            [](QDialog& d) {
                auto* third = d.findChild<QLineEdit*>("edtLigne3");
                d.findChild<QLineEdit*>("edtLigne1")->setText("Ligne un");
                third->setText(QStringLiteral("Ligne \U0001F34E trois"));
                d.findChild<QPushButton*>("btnOK")->click();
                EXPECT_TRUE(d.isVisible());
                EXPECT_EQ(d.focusWidget(), third);
                third->setText(QStringLiteral("Ligne trois"));
                d.findChild<QPushButton*>("btnOK")->click();
            })
        .answer(QMessageBox::Ok);
    TfmVoirVarStocks(lines).showModal();
    EXPECT_EQ(script.texts(), QStringList { forms::notStorableText(0x1F34E, "Ligne 3") });
    EXPECT_EQ(lines, (QStringList { "Ligne un", "", "Ligne trois", "" }));
    EXPECT_TRUE(script.done());
}

} // namespace
