// The inventory: the values stored before it, the three editions, the confirmation that
// dates a printed inventory by article, and the viewer opened from the menu.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTableWidget>

#include <memory>

#include "platform/forms/DBRadioGroup.h"
#include "platform/forms/Messages.h"
#include "platform/report/RecordingPrinter.h"
#include "platform/report/testing/ReportTesting.h"
#include "purchasing/movements/InventoryMenu.h"
#include "purchasing/movements/InventoryWrites.h"
#include "purchasing/movements/TfmVoirInventaire.h"
#include "purchasing/movements/TfmVoirInventaire2.h"
#include "purchasing/movements/TrbInventaire.h"
#include "stockcore/testing/StockTest.h"

using namespace stocktest;
using stock::InventoryChoice;
using stock::TfmVoirInventaire2;
using stock::TrbInventaire;

namespace
{

// Compared with the whole status bar message, so it must match the dialog's text to the letter.
const QString Busy = QStringLiteral("TRAITEMENT EN COURS, VEUILLEZ PATIENTER...");

// The status bar of the choice dialog as it stood at a moment of its treatment.
struct BarState {
    QString message;
    QColor colour;
};
using BarSeen = std::shared_ptr<BarState>;

// The status bar of `dialog` as it stands once the treatment started by the next click lets
// events in (its progress window, shown, does).
BarSeen barWhileTreating(QDialog& dialog)
{
    auto seen = std::make_shared<BarState>();
    auto* bar = child<QStatusBar>(dialog, "StatusBar1");
    // With the bar as context object, Qt drops the queued call if the bar is destroyed first, so
    // the raw pointer captured here is not used after its end.
    QMetaObject::invokeMethod(
        bar,
        [bar, seen] {
            seen->message = bar->currentMessage();
            seen->colour = bar->palette().color(QPalette::Window);
        },
        Qt::QueuedConnection);
    return seen;
}

// The status bar of `dialog` idle: the button colour, two blanks.
bool isIdle(const QDialog& dialog)
{
    const auto* bar = child<QStatusBar>(dialog, "StatusBar1");
    return bar->currentMessage() == QStringLiteral("  ")
        && bar->palette().color(QPalette::Window)
        == QApplication::palette().color(QPalette::Button);
}

// The four articles cover the cases of the value: VAT only (1), both extra taxes (2), no stock (3)
// and stock at a zero price (4). Articles 1, 3 and 4 start with the stale totals 99, 5 and 3, so a
// row the computation skipped would show. Location 3 holds no article, which gives the empty
// inventory.
class InventoryTest : public ReferenceTest
{
protected:
    void SetUp() override
    {
        ReferenceTest::SetUp();
        // The working date is what PAR_DATEINV receives when an inventory is confirmed.
        state.FDateTravail = QStringLiteral("15/05/2026");
        state.FAnneeExercice = QStringLiteral("2026");
        globale::gUAJ = QStringLiteral("0123456X");
        globale::gLibelleEtab = QStringLiteral("LYCEE DU VAL");
        exec({
            QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('kg')"),
            QStringLiteral("INSERT INTO LOCALISATION (LOC_ID, LOC_LIBELLE) VALUES (1, 'Réserve')"),
            QStringLiteral(
                "INSERT INTO LOCALISATION (LOC_ID, LOC_LIBELLE) VALUES (2, 'Chambre froide')"),
            QStringLiteral("INSERT INTO LOCALISATION (LOC_ID, LOC_LIBELLE) VALUES (3, 'Cave')"),
            QStringLiteral(
                "INSERT INTO TAXE (TAX_ID, TAX_LIBELLE, TAX_TAUX) VALUES (2, 'TAXE 10', 10)"),
            QStringLiteral(
                "INSERT INTO TAXEM (TXM_ID, TXM_LIBELLE, TXM_TAUX) VALUES (1, 'TAXE LAIT', 0.5)"),
            QStringLiteral(
                "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, LOC_ID, "
                "ART_STOCKQTE, ART_PMP, ART_DP, ART_QTEENTREE, ART_QTESORTIE, ART_TOTAL) "
                "VALUES (1, 'A01', 'Lait', 1, 1, 1, 10, 2, 2.5, 12, 2, 99)"),
            QStringLiteral(
                "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, TAX_ID, "
                "TXM_ID, LOC_ID, ART_STOCKQTE, ART_PMP, ART_DP, ART_STOCKMINI) VALUES (2, "
                "'B01', 'Pommes', 1, 1, 2, 1, 2, 10, 2, 1.8, 3)"),
            QStringLiteral(
                "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, LOC_ID, "
                "ART_STOCKQTE, ART_PMP, ART_TOTAL) VALUES (3, 'C01', 'Sel', 1, 1, 1, 0, 1, 5)"),
            QStringLiteral(
                "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, LOC_ID, "
                "ART_STOCKQTE, ART_PMP, ART_DP, ART_TOTAL) VALUES (4, 'D01', 'Sucre', 1, 1, "
                "2, 4, 0, 0, 3)"),
        });
    }
    void TearDown() override
    {
        ReferenceTest::TearDown();
        // These are globals and outlive the fixture, so they are emptied to keep them out of the
        // tests that run next.
        globale::gUAJ.clear();
        globale::gLibelleEtab.clear();
    }
    // Returns the raw value rather than a number, so that a null total can be told from a stored
    // 0.
    db::Value total(int artId)
    {
        return scalar(QStringLiteral("SELECT ART_TOTAL FROM ARTICLE WHERE ART_ID = %1").arg(artId));
    }
    // Kind A is the inventory by article, L the one by location and C the stock check. A locId of
    // 0 sets no limit: the viewer by article then lists articles of locations 1 and 2 together.
    InventoryChoice choice(QChar kind, bool withZero = false, qint64 locId = 0)
    {
        InventoryChoice c;
        c.kind = kind;
        c.withZero = withZero;
        c.locId = locId;
        return c;
    }

    report::RecordingPrinter printer;
    // Built from printer, so it must be declared after it; members are also destroyed in reverse
    // order, which ends its use before the printer goes.
    report::UsePrinter use { printer };
};

TEST_F(InventoryTest, TheViewerStoresEveryArticlesValueZeroIncluded)
{
    // The constructor does all the work: it computes and stores the values, fills the grid and
    // sets modalResult, without the viewer being shown.
    TfmVoirInventaire2 viewer(state, *dm, choice(u'A'));
    ASSERT_EQ(viewer.modalResult(), forms::mrOk);
    // 10 × 2 × 1.055: quantity by ART_PMP, with the VAT on top.
    EXPECT_NEAR(total(1).toDouble(), 21.1, 1e-9);
    // (10 × 2 × 1.1 + 0.5 × 10) × 1.055
    EXPECT_NEAR(total(2).toDouble(), 28.485, 1e-9);
    // No stock gives a null total that replaces the old 5, whereas article 4, with 4 in stock at
    // price 0, has its old 3 replaced by 0.
    EXPECT_TRUE(total(3).isNull());
    EXPECT_EQ(total(4).toDouble(), 0.0);
    // The articles without stock are left out unless asked for.
    EXPECT_EQ(viewer.grdArticles->rowCount(), 3);
    // 21.1 + 28.485 + 0, written with a decimal comma.
    EXPECT_EQ(viewer.lblTotal->text(), QStringLiteral("49,585"));
    // Codes and labels to the left, quantities and amounts to the right.
    for (int c = 0; c < viewer.grdArticles->columnCount(); ++c) {
        const auto align = Qt::Alignment(viewer.grdArticles->item(0, c)->textAlignment());
        EXPECT_EQ(bool(align & Qt::AlignRight), c >= 2) << c;
    }
}

TEST_F(InventoryTest, TheThreeEditions)
{
    // Not used again, but its constructor stores the article values, so it must come before the
    // editions; otherwise ARTICLE would still hold the totals of SetUp.
    stock::TfmVoirInventaire2 values(state, *dm, choice(u'A'));
    struct Edition {
        InventoryChoice choice;
        const char* reference;
    };
    const Edition editions[] = {
        { choice(u'A', true), "inventaire_article.txt" },
        { choice(u'L'), "inventaire_localisation.txt" },
        { choice(u'C', false, 1), "controle_stock.txt" },
    };
    for (const Edition& e : editions) {
        SCOPED_TRACE(e.reference);
        TrbInventaire holder(state, *dm, e.choice);
        ASSERT_EQ(holder.modalResult(), forms::mrOk);
        // The comparison returns a text describing the mismatch, and an empty one when the
        // rendered report equals the reference.
        EXPECT_EQ(report_testing::compareWithReference(TORVEL_TEST_REFERENCE_DIR,
                      QString::fromLatin1(e.reference), holder.report().renderText()),
            QString());
        // Every column within the page, no heading over its neighbour.
        const report::Document doc = holder.report().layout();
        EXPECT_EQ(report_testing::layoutFaults(doc).join('\n').toStdString(), "");
        EXPECT_EQ(report_testing::outputsPlaceAlike(doc).join('\n').toStdString(), "");
    }
}

// Three prints are made: by location, by article with the second choice, and by article with the
// choice left as it opens. All three reach the printer, but only the last one writes PAR_DATEINV.
TEST_F(InventoryTest, OnlyAConfirmedInventoryByArticleIsDated)
{
    {
        TfmVoirInventaire2 viewer(state, *dm, choice(u'L'));
        forms::ModalScript script; // nothing asked
        viewer.btnImprimerClick();
    }
    {
        TfmVoirInventaire2 viewer(state, *dm, choice(u'A'));
        forms::ModalScript script;
        // The question reuses the dialog of the entries list under another title, so it is found
        // by that dialog's name. Index 1 prints without dating.
        script.dialog(QStringLiteral("fmVoirListeEntrees2"), [&](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("EDITION DE L'INVENTAIRE"));
            child<forms::DBRadioGroup>(d, "rdgChoix")->setItemIndex(1);
            click(d, QStringLiteral("btnOK"));
        });
        viewer.btnImprimerClick();
        // Still null here, which also shows that the print by location above left no date.
        EXPECT_TRUE(scalar(QStringLiteral("SELECT PAR_DATEINV FROM PARAMETRE")).isNull());
        // Added only now because each print asks again; the choice is left untouched, and btnOK
        // alone confirms the inventory.
        script.dialog(QStringLiteral("fmVoirListeEntrees2"),
            [&](QDialog& d) { click(d, QStringLiteral("btnOK")); });
        viewer.btnImprimerClick();
    }
    EXPECT_EQ(printer.jobs().size(), 3u);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT PAR_DATEINV FROM PARAMETRE")).toDate(), QDate(2026, 5, 15));
}

TEST_F(InventoryTest, NothingToShowLeavesNoViewer)
{
    // The script must be in place before the viewer is built, since the message comes up inside
    // the constructor. Location 3 has no article, so there is nothing to list.
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    TfmVoirInventaire2 viewer(state, *dm, choice(u'C', false, 3));
    EXPECT_EQ(viewer.modalResult(), forms::mrAbort);
    EXPECT_EQ(script.texts(), QStringList { msg("G_009") });
}

// A save that fails while the viewer computes the values ends the treatment all the same: the
// failure told under the red status bar, the bar idle again after it, no viewer to show.
TEST_F(InventoryTest, AFailureWhileTheViewerComputesLeavesTheStatusBarIdle)
{
    // Makes updates of ARTICLE fail, which hits the viewer as it stores the computed totals.
    refuse(QStringLiteral("ARTICLE"), QStringLiteral("UPDATE"));
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    stock::TfmVoirInventaire dialog(state, *dm);
    const BarSeen during = barWhileTreating(dialog);
    click(dialog, QStringLiteral("btnOK"));
    EXPECT_EQ(during->message, Busy);
    EXPECT_EQ(during->colour, QColor(Qt::red));
    EXPECT_EQ(script.texts(), QStringList { msg("G_003") });
    EXPECT_TRUE(isIdle(dialog));
    // The dialog hands over the viewer even after a failure. Its presence proves nothing, so a
    // caller has to look at modalResult before showing it.
    const std::unique_ptr<TfmVoirInventaire2> viewer = dialog.takeViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->modalResult(), forms::mrAbort);
}

TEST_F(InventoryTest, TheMenuItemOpensTheViewerInTheMainWindow)
{
    // The handler has to be registered before it can be looked up by the menu item's name.
    stock::registerInventoryMenuHandlers();
    forms::ModalScript script;
    // Scripted ahead of the call, because the handler runs the dialog to its end before returning.
    // Row 1 of the list is the inventory by location, as the title checked at the end confirms.
    script.dialog(QStringLiteral("fmVoirInventaire"), [&](QDialog& d) {
        child<QListWidget>(d, "lstListeeditions")->setCurrentRow(1);
        const BarSeen during = barWhileTreating(d);
        click(d, QStringLiteral("btnOK"));
        // The dialog created the viewer, which computed the values, under its red status bar,
        // its buttons out of reach; the bar is idle again once the values are there.
        EXPECT_EQ(during->message, Busy);
        EXPECT_EQ(during->colour, QColor(Qt::red));
        EXPECT_TRUE(isIdle(d));
        EXPECT_FALSE(child<QWidget>(d, "btnOK")->isEnabled());
        EXPECT_FALSE(child<QWidget>(d, "btnAnnuler")->isEnabled());
    });
    QWidget* opened = nullptr;
    const stock::MenuHandler* handler = stock::menuHandler(QStringLiteral("mitVSInventaire"));
    ASSERT_NE(handler, nullptr);
    // The fourth member is the callback through which the handler hands over the window to open;
    // here it only keeps the pointer.
    stock::MenuContext context { nullptr, state, *dm, [&](QWidget* w) { opened = w; }, refresh };
    (*handler)(context);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(state.FModeInventaire, QChar(u'E'));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->windowTitle(), QStringLiteral("Inventaire par localisation"));
    // The callback received a bare pointer and no main window took the viewer, so the test must
    // delete it itself, while the state and the data module it was built on still exist.
    delete opened;
}

} // namespace
