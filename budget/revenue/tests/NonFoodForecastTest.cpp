#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "budget/revenue/RevenueMenu.h"
#include "budget/revenue/TFmBudgetNonAlim.h"
#include "budget/revenue/TRbBudgetAutreStock.h"
#include "platform/forms/FieldCheck.h"
#include "platform/forms/Messages.h"
#include "platform/report/RecordingPrinter.h"
#include "platform/report/testing/ReportTesting.h"
#include "stockcore/base/Globale.h"
#include "stockcore/testing/StockTest.h"

namespace
{

using budget::TFmBudgetNonAlim;

const QString kFermer
    = QStringLiteral("Voulez-vous fermer cette fenêtre sans enregistrer les modifications ?");

// A non-food installation (the domain ECO) in 2026, worked up to 15 May, whose entries
// so far amount to 1512.50 (1000 printed on an edition, 512.50 not yet).
class NonFoodForecastTest : public stocktest::ParametersTest
{
protected:
    void SetUp() override
    {
        ParametersTest::SetUp();
        globale::gCodeDomaine = QStringLiteral("ECO");
        globale::gNomDomaine = QStringLiteral("Gestion du stock économat");
        state.setNbDecimales(2);
        exec({ QStringLiteral("UPDATE ETABLISSEMENT SET ETA_ENTREE_ED = 1000, "
                              "ETA_ENTREE_NED = 512.5") });
        stock::registerRevenueMenuHandlers();
    }
    void TearDown() override
    {
        ParametersTest::TearDown();
        globale::gCodeDomaine.clear();
        globale::gNomDomaine.clear();
    }

    // The menu item run with `step` driving the dialog, whose boxes get `answers`.
    void openForecast(const forms::ModalScript::DialogStep& step,
        std::initializer_list<QMessageBox::StandardButton> answers = {})
    {
        script.dialog(QStringLiteral("FmBudgetNonAlim"), step);
        for (const QMessageBox::StandardButton a : answers)
            script.answer(a);
        runMenuItem(QStringLiteral("mitGDBudget"));
        EXPECT_TRUE(script.done());
    }
    static TFmBudgetNonAlim& form(QDialog& d) { return static_cast<TFmBudgetNonAlim&>(d); }
    static QColor colour(const QLabel* label)
    {
        return label->palette().color(QPalette::WindowText);
    }
    db::Value budget(const char* column)
    {
        return scalar(
            QStringLiteral("SELECT %1 FROM BUDGET WHERE BUD_NUM = 0").arg(QLatin1String(column)));
    }

    void failedWrite(bool rowExists, const char* event, const QString& text);

    forms::ModalScript script;
};

TEST_F(NonFoodForecastTest, TheFirstOkCreatesRowZeroAndTheNextUpdatesIt)
{
    openForecast([](QDialog& d) {
        TFmBudgetNonAlim& f = form(d);
        EXPECT_EQ(d.windowTitle(),
            QStringLiteral("Prévisions de recette pour Gestion du stock économat"));
        EXPECT_TRUE(f.FInsertion);
        EXPECT_EQ(f.lblMontantBudget->text(), QStringLiteral("0,00"));
        EXPECT_EQ(f.LblCumul->text(), QStringLiteral("1512,50"));
        EXPECT_EQ(f.lblDispo->text(), QStringLiteral("-1512,50"));
        EXPECT_EQ(colour(f.lblDispo), QColor(Qt::red));
        stocktest::type(d, "lblMontantBudget", QStringLiteral("10000"));
        EXPECT_EQ(f.lblDispo->text(), QStringLiteral("8487,50"));
        EXPECT_EQ(colour(f.lblDispo), QColor(Qt::blue));
        f.btnOK->click();
    });
    EXPECT_EQ(count(QStringLiteral("BUDGET")), 1);
    EXPECT_EQ(budget("BUD_MBAR").toDouble(), 10000.0);
    EXPECT_EQ(budget("BUD_DATE").toDate(), QDate(2026, 5, 15));

    state.FDateTravail = QStringLiteral("20/05/2026");
    openForecast([](QDialog& d) {
        TFmBudgetNonAlim& f = form(d);
        EXPECT_FALSE(f.FInsertion);
        EXPECT_EQ(f.lblMontantBudget->text(), QStringLiteral("10000,00"));
        stocktest::type(d, "lblMontantBudget", QStringLiteral("1000"));
        EXPECT_EQ(f.lblDispo->text(), QStringLiteral("-512,50"));
        EXPECT_EQ(colour(f.lblDispo), QColor(Qt::red));
        f.btnOK->click();
    });
    EXPECT_EQ(count(QStringLiteral("BUDGET")), 1);
    EXPECT_EQ(budget("BUD_MBAR").toDouble(), 1000.0);
    EXPECT_EQ(budget("BUD_DATE").toDate(), QDate(2026, 5, 20));
    EXPECT_TRUE(script.texts().isEmpty());
}

// Another workstation creates row 0 while the dialog is open: OK updates that row.
TEST_F(NonFoodForecastTest, OkStoresInTheRowAnotherWorkstationCreatedMeanwhile)
{
    TFmBudgetNonAlim dialog(state, *dm);
    ASSERT_TRUE(dialog.FInsertion);
    elsewhere({ QStringLiteral(
        "INSERT INTO BUDGET (BUD_NUM, BUD_MBAR, BUD_DATE) VALUES (0, 5, '2026-01-02')") });
    stocktest::type(dialog, "lblMontantBudget", QStringLiteral("750,5"));
    dialog.btnOKClick();
    EXPECT_EQ(dialog.lastClosing(), forms::Form::Closing::Completed);
    EXPECT_EQ(count(QStringLiteral("BUDGET")), 1);
    EXPECT_EQ(budget("BUD_MBAR").toDouble(), 750.5);
}

TEST_F(NonFoodForecastTest, TheAmountTakesOnlyWhatItsDecimalsAllow)
{
    // A number longer than the amount takes is kept whole, to be refused whole.
    const struct {
        int decimals;
        QString typed;
        QString shown;
        bool refused;
    } cases[] = {
        { 2, QStringLiteral("1234567890"), QStringLiteral("1234567890"), true },
        { 2, QStringLiteral("123456789,123"), QStringLiteral("123456789,123"), true },
        { 2, QStringLiteral("123456789,12"), QStringLiteral("123456789,12"), false },
        { 2, QStringLiteral("12.5"), QStringLiteral("12,5"), false },
        { 2, QStringLiteral("1,2,3"), QStringLiteral("1,23"), false },
        { 2, QStringLiteral("-4a5 "), QStringLiteral("45"), false },
        { 0, QStringLiteral("123456789012"), QStringLiteral("123456789012"), true },
        { 0, QStringLiteral("7,5"), QStringLiteral("75"), false },
        { 3, QStringLiteral("123456789,1234"), QStringLiteral("123456789,1234"), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        state.setNbDecimales(c.decimals);
        TFmBudgetNonAlim dialog(state, *dm);
        stocktest::type(dialog, "lblMontantBudget", c.typed);
        EXPECT_EQ(dialog.lblMontantBudget->text(), c.shown);
        EXPECT_EQ(forms::fieldProblem(dialog.lblMontantBudget),
            c.refused ? std::optional(forms::notAValueText(c.shown)) : std::nullopt);
    }

    // A separator typed over the whole text replaces it.
    TFmBudgetNonAlim dialog(state, *dm);
    stocktest::type(dialog, "lblMontantBudget", QStringLiteral("1,5"));
    dialog.lblMontantBudget->selectAll();
    QTest::keyClick(dialog.lblMontantBudget, Qt::Key_Period);
    EXPECT_EQ(dialog.lblMontantBudget->text(), QStringLiteral(","));

    // A click in the amount selects all of it, so that the next key replaces it.
    stocktest::type(dialog, "lblMontantBudget", QStringLiteral("42,5"));
    dialog.lblMontantBudget->deselect();
    QTest::mouseClick(dialog.lblMontantBudget, Qt::LeftButton);
    EXPECT_EQ(dialog.lblMontantBudget->selectedText(), QStringLiteral("42,5"));
    QTest::keyClick(dialog.lblMontantBudget, '7');
    EXPECT_EQ(dialog.lblMontantBudget->text(), QStringLiteral("7"));
}

// A text that is no amount (a lone separator, a pasted word) is refused at OK with the
// message about that text: nothing is stored and the dialog stays open with it.
TEST_F(NonFoodForecastTest, AnAmountThatIsNoNumberIsRefusedAtOk)
{
    const struct {
        bool pasted;
        QString text;
    } cases[] = {
        { false, QStringLiteral(",") },
        { true, QStringLiteral("12a") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        openForecast(
            [&](QDialog& d) {
                TFmBudgetNonAlim& f = form(d);
                if (c.pasted)
                    stocktest::paste(d, "lblMontantBudget", c.text);
                else
                    stocktest::type(d, "lblMontantBudget", c.text);
                f.btnOK->click();
                EXPECT_TRUE(d.isVisible());
                EXPECT_EQ(f.lblMontantBudget->text(), c.text);
                f.btnAnnuler->click();
            },
            { QMessageBox::Ok, QMessageBox::Yes });
        EXPECT_EQ(script.texts().mid(script.texts().size() - 2),
            (QStringList { forms::notAValueText(c.text), kFermer }));
        EXPECT_EQ(script.boxes().at(script.boxes().size() - 2).icon, QMessageBox::NoIcon);
        EXPECT_EQ(count(QStringLiteral("BUDGET")), 0);
    }
}

// A write that fails shows its own text; the save is rolled back whole and the dialog
// stays open with the amount typed. `event` names the write refused (on a fresh database).
void NonFoodForecastTest::failedWrite(bool rowExists, const char* event, const QString& text)
{
    if (rowExists)
        exec({ QStringLiteral(
            "INSERT INTO BUDGET (BUD_NUM, BUD_MBAR, BUD_DATE) VALUES (0, 5, '2026-01-02')") });
    refuse(QStringLiteral("BUDGET"), QString::fromLatin1(event));
    TFmBudgetNonAlim dialog(state, *dm);
    stocktest::type(dialog, "lblMontantBudget", QStringLiteral("300"));
    script.answer(QMessageBox::Ok);
    dialog.btnOKClick();
    EXPECT_EQ(script.texts(), QStringList { text });
    EXPECT_EQ(dialog.lastClosing(), forms::Form::Closing::None);
    EXPECT_EQ(dialog.lblMontantBudget->text(), QStringLiteral("300"));
    EXPECT_EQ(count(QStringLiteral("BUDGET")), rowExists ? 1 : 0);
    if (rowExists) {
        EXPECT_EQ(budget("BUD_MBAR").toDouble(), 5.0);
    }
}

TEST_F(NonFoodForecastTest, AFailedCreationKeepsNothingAndTheDialogOpen)
{
    failedWrite(false, "INSERT",
        QStringLiteral("Problème de création dans la table BUDGET - enregistrement 0"));
}

TEST_F(NonFoodForecastTest, AFailedUpdateKeepsNothingAndTheDialogOpen)
{
    failedWrite(true, "UPDATE",
        QStringLiteral("Problème de mise à jour dans la table BUDGET - enregistrement 0"));
}

TEST_F(NonFoodForecastTest, WithoutTheEstablishmentRowTheDialogIsNotShown)
{
    exec({ QStringLiteral("DELETE FROM ETABLISSEMENT") });
    script.answer(QMessageBox::Ok);
    runMenuItem(QStringLiteral("mitGDBudget"));
    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral("PROBLEME DE LECTURE DES TABLES BUDGET ET COMPTE.") });
    EXPECT_TRUE(script.dialogs().isEmpty());
}

// Annuler after a change asks the question: No keeps the amount typed, Yes closes without
// storing it. Without a change (or with the amount emptied) nothing is asked.
TEST_F(NonFoodForecastTest, AnnulerAsksBeforeLosingAChange)
{
    openForecast(
        [](QDialog& d) {
            TFmBudgetNonAlim& f = form(d);
            stocktest::type(d, "lblMontantBudget", QStringLiteral("250"));
            f.btnAnnuler->click();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(f.lblMontantBudget->text(), QStringLiteral("250"));
            f.btnAnnuler->click();
        },
        { QMessageBox::No, QMessageBox::Yes });
    EXPECT_EQ(script.texts(), (QStringList { kFermer, kFermer }));
    EXPECT_EQ(count(QStringLiteral("BUDGET")), 0);

    for (const QString& typed : { QStringLiteral("0,00"), QString() }) {
        openForecast([&](QDialog& d) {
            stocktest::type(d, "lblMontantBudget", typed);
            form(d).btnAnnuler->click();
        });
    }
    EXPECT_EQ(script.texts().size(), 2);
}

// Imprimer prints the figures as they stand, saved or not, then closes as OK's button does:
// the unsaved amount asks the question.
TEST_F(NonFoodForecastTest, ImprimerPrintsTheFiguresShown)
{
    globale::gLibelleEtab = QStringLiteral("Lycée Malherbe");
    globale::gUAJ = QStringLiteral("0140013A");
    report::RecordingPrinter printer;
    report::UsePrinter usePrinter { printer };
    state.FDateTravail = QStringLiteral("15/05/2026");
    openForecast(
        [](QDialog& d) {
            stocktest::type(d, "lblMontantBudget", QStringLiteral("2000"));
            form(d).btnImprimer->click();
        },
        { QMessageBox::Yes });
    EXPECT_EQ(script.texts(), QStringList { kFermer });
    EXPECT_EQ(count(QStringLiteral("BUDGET")), 0);
    ASSERT_EQ(printer.dialogs().size(), 1u);
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_TRUE(state.FEditionImprimee);

    const QString& sent = printer.jobs()[0].text;
    for (const char* shown : { "\"PREVISIONS DE RECETTE AU 15/05/2026\"", "\"2000\"", "\"1512,50\"",
             "\"487,50\"", "\"Gestion du stock économat\"" })
        EXPECT_TRUE(sent.contains(QString::fromUtf8(shown))) << shown;

    budget::TRbBudgetAutreStock holder(state, *dm,
        { QStringLiteral("2000"), QStringLiteral("1512,50"), QStringLiteral("487,50") });
    EXPECT_EQ(report_testing::compareWithReference(QStringLiteral(TORVEL_TEST_REFERENCE_DIR),
                  QStringLiteral("previsions_autre_stock.txt"), holder.report().renderText()),
        QString());
}

} // namespace
