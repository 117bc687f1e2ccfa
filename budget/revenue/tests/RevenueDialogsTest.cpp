#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "budget/revenue/RevenueFiles.h"
#include "budget/revenue/RevenueMenu.h"
#include "budget/revenue/TfmBudgetTALVO.h"
#include "budget/revenue/TfmRecetteTALVO.h"
#include "budget/revenue/TfmRecupBudgetTALVO.h"
#include "platform/forms/EditGrid.h"
#include "platform/forms/Messages.h"
#include "platform/forms/testing/Clipping.h"
#include "platform/forms/testing/ModalScript.h"
#include "stockcore/base/Globale.h"
#include "stockcore/testing/StockTest.h"
#include "stockcore/ui/MenuDispatch.h"

namespace
{

using budget::TfmBudgetTALVO;
using budget::TfmRecetteTALVO;

const QString kValider = QStringLiteral("Etes-vous sûr de vouloir valider votre saisie ?");

// Runs the import dialog from `opener`'s import button on `path`: imported, or closed.
void importFrom(forms::ModalScript& script, QPushButton* button, const QString& path, bool take)
{
    script.dialog(QStringLiteral("fmRecupBudgetTALVO"), [&](QDialog& d) {
        auto& recup = static_cast<budget::TfmRecupBudgetTALVO&>(d);
        recup.choisirFichier(path);
        (take ? recup.btnTXT : recup.btnFermer)->click();
    });
    if (take)
        script.answer(QMessageBox::Yes);
    button->click();
}

// The headings of the visible columns of a grid, as its header shows them.
QStringList headings(const QTableView* grid)
{
    QStringList h;
    if (grid->horizontalHeader()->isHidden())
        return h;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            h << grid->model()->headerData(c, Qt::Horizontal).toString();
    return h;
}

// The caption of the label that names `field`.
QString labelOf(const QWidget* window, const QWidget* field)
{
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() == field)
            return l->text();
    return {};
}

// What the entry page of both dialogs shows: every heading, the boxes' labels, all the lines
// of the revenue grid; a click in a box selects its whole amount.
void expectEntryPageShown(QWidget& dialog, budget::RevenueEntryPage& m, const QString& first)
{
    EXPECT_EQ(headings(m.tsgrdMontants),
        QStringList({ first, "Montant Brut", "RCT", "FCSH", "CUCF", "Total net" }));
    EXPECT_EQ(headings(m.tsgrdDep), QStringList({ "Dépenses", "Montant" }));
    EXPECT_EQ(headings(m.tsgrdComptes), QStringList({ "Compte", "Montant" }));
    EXPECT_EQ(QStringList({ labelOf(&dialog, m.edtRCT), labelOf(&dialog, m.edtFCSH),
                  labelOf(&dialog, m.edtCUCF), labelOf(&dialog, m.edtCUCF2) }),
        QStringList({ "RCT", "FCSH", "CUCF", "Autres CUCF" }));
    forms::expectNothingClipped(&dialog);
    auto* tabs = dialog.findChild<QTabWidget*>();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(m.tsgrdMontants))
            tabs->setCurrentIndex(i);
    QApplication::processEvents();
    const int last = m.tsgrdMontants->rowViewportPosition(7) + m.tsgrdMontants->rowHeight(7);
    EXPECT_LE(last, m.tsgrdMontants->viewport()->height());
    EXPECT_GE(m.tsgrdMontants->rowViewportPosition(0), 0);

    for (QLineEdit* box : { m.edtRCT, m.edtFCSH, m.edtCUCF, m.edtCUCF2 }) {
        box->setText(QStringLiteral("12,50"));
        box->deselect();
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_EQ(box->selectedText(), QStringLiteral("12,50")) << box->objectName().toStdString();
    }
}

// The year 2026: periods January-March (90 days), April-June (91), September-December (122).
class RevenueDialogsTest : public stocktest::ParametersTest
{
protected:
    void SetUp() override
    {
        ParametersTest::SetUp();
        state.setNbDecimales(2);
        state.FDebutAnnee = QStringLiteral("N");
        state.FPrevisionRecette = QStringLiteral("N");
    }
    // The gross 1000 of line 1, RCT 100, FCSH 50, CUCF 25: a total net of 825.
    static void typeForecast(budget::RevenueEntryPage& m)
    {
        m.setBrut(1, 1000);
        m.edtRCT->setText(QStringLiteral("100"));
        m.edtFCSH->setText(QStringLiteral("50"));
        m.edtCUCF->setText(QStringLiteral("25"));
    }
    double value(const QString& sql) { return scalar(sql).toDouble(); }

    forms::ModalScript script;
};

TEST_F(RevenueDialogsTest, AForecastIsSavedWholeAndReadAgain)
{
    {
        TfmBudgetTALVO dialog(state, *dm);
        ASSERT_EQ(dialog.modalResult(), forms::mrOk);
        EXPECT_FALSE(dialog.FJoursExistants);
        EXPECT_EQ(dialog.jours.periods[0].group->title(),
            QStringLiteral("1ère Période  du 01/01/2026 au 31/03/2026"));
        EXPECT_EQ(dialog.jours.periods[2].grid->cell(1, 1), QStringLiteral("septembre"));
        EXPECT_EQ(dialog.FNbJoursAnnee, 303);
        typeForecast(*dialog.montants);
        dialog.montants->tsgrdComptes->setRowCount(1);
        dialog.montants->tsgrdComptes->setCell(1, 1, QStringLiteral("M1"));
        dialog.montants->tsgrdComptes->setCell(2, 1, QStringLiteral("15"));
        script.answer(QMessageBox::Yes);
        dialog.btnOKClick();
        EXPECT_EQ(script.texts(), QStringList { kValider });
        EXPECT_EQ(dialog.lastClosing(), forms::Form::Closing::Completed);
    }
    EXPECT_EQ(state.FPrevisionRecette, QStringLiteral("O"));
    EXPECT_EQ(count(QStringLiteral("JOURSTHEORIQUES")), 10);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(JTF_NBJTMOIS) FROM JOURSTHEORIQUES")), 303.0);
    EXPECT_EQ(value(QStringLiteral("SELECT BUD_MBIIE FROM BUDGET WHERE BUD_NUM = 0")), 1000.0);
    EXPECT_EQ(value(QStringLiteral("SELECT BUD_RCT FROM BUDGET WHERE BUD_NUM = 0")), 100.0);
    EXPECT_EQ(
        value(QStringLiteral("SELECT CPT_BUDGET FROM COMPTE WHERE CPT_LIBELLE = 'M1'")), 15.0);
    // 825 / 303 = 2.7227...; no real day yet.
    EXPECT_EQ(value(QStringLiteral("SELECT ACT_BUDNOUJOUR FROM ACTIVITE WHERE ACT_ID = 1")), 2.72);
    EXPECT_EQ(value(QStringLiteral("SELECT ACT_CREDITBUDNET FROM ACTIVITE WHERE ACT_ID = 1")), 0.0);

    // Read again, changed and saved in place; the realised columns stay as they are.
    exec({ QStringLiteral("UPDATE JOURSREELS SET JRF_NBJRMOIS = 10 WHERE ACT_ID = 1 AND "
                          "JRF_NUMPER = 1 AND JRF_NUMMOIS = 1"),
        QStringLiteral("UPDATE COMPTE SET CPT_RECETTE = 3 WHERE CPT_LIBELLE = 'M1'"),
        QStringLiteral("UPDATE ACTIVITE SET ACT_RECETTENET = 44 WHERE ACT_ID = 1") });
    TfmBudgetTALVO again(state, *dm);
    EXPECT_TRUE(again.FJoursExistants);
    EXPECT_TRUE(again.FPrevisionExistante);
    EXPECT_EQ(again.montants->edtRCT->text(), QStringLiteral("100,00"));
    EXPECT_EQ(again.montants->tsgrdComptes->cell(1, 1), QStringLiteral("M1"));
    EXPECT_TRUE(again.montants->tsgrdComptes->cellReadOnlyRule(1, 1));
    EXPECT_EQ(again.montants->lblNourriture->text(), QStringLiteral("810,00"));
    again.jours.periods[0].grid->setCell(2, 1, QStringLiteral("20"));
    again.montants->edtRCT->setText(QStringLiteral("125"));
    script.answer(QMessageBox::Yes);
    again.btnOKClick();
    EXPECT_EQ(count(QStringLiteral("JOURSTHEORIQUES")), 10);
    EXPECT_EQ(count(QStringLiteral("BUDGET")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT BUD_RCT FROM BUDGET WHERE BUD_NUM = 0")), 125.0);
    EXPECT_EQ(
        value(QStringLiteral("SELECT CPT_RECETTE FROM COMPTE WHERE CPT_LIBELLE = 'M1'")), 3.0);
    EXPECT_EQ(value(QStringLiteral("SELECT ACT_RECETTENET FROM ACTIVITE WHERE ACT_ID = 1")), 44.0);
    // 800 / 292 = 2.7397 → 2.74; 10 real days → 27.40.
    EXPECT_EQ(value(QStringLiteral("SELECT ACT_BUDNOUJOUR FROM ACTIVITE WHERE ACT_ID = 1")), 2.74);
    EXPECT_EQ(
        value(QStringLiteral("SELECT ACT_CREDITBUDNET FROM ACTIVITE WHERE ACT_ID = 1")), 27.4);
}

TEST_F(RevenueDialogsTest, AFailedSaveStoresNothingAndTheNextOkDoesNotDoubleTheDays)
{
    exec({ QStringLiteral("UPDATE PARAMETRE SET PAR_DEBUTANNEE = 'O'") });
    state.FDebutAnnee = QStringLiteral("O");
    TfmBudgetTALVO dialog(state, *dm);
    typeForecast(*dialog.montants);
    // Another workstation stored the account meanwhile: the insert breaks the key.
    elsewhere({ QStringLiteral("INSERT INTO BUDGET (BUD_NUM, BUD_DATE) VALUES (5, '2026-05-15')"),
        QStringLiteral("INSERT INTO COMPTE (BUD_NUM, CPT_LIBELLE) VALUES (0, 'M1')") });
    dialog.montants->tsgrdComptes->setRowCount(1);
    dialog.montants->tsgrdComptes->setCell(1, 1, QStringLiteral("M1"));
    dialog.montants->tsgrdComptes->setCell(2, 1, QStringLiteral("15"));
    const QString valorisation = QStringLiteral(
        "Le code de valorisation du stock, ainsi que le nombre de décimales ne seront plus "
        "modifiables après la validation de la saisie");
    script.answer(QMessageBox::Ok).answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    dialog.btnOKClick();
    EXPECT_EQ(script.texts().mid(0, 2), (QStringList { valorisation, kValider }));
    EXPECT_EQ(script.texts().last(),
        QStringLiteral("Problème de création dans la table COMPTE - enregistrement 1"));
    EXPECT_EQ(count(QStringLiteral("JOURSTHEORIQUES")), 0);
    EXPECT_EQ(count(QStringLiteral("BUDGET WHERE BUD_NUM = 0")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PAR_DEBUTANNEE FROM PARAMETRE")).toString(),
        QStringLiteral("O"));
    EXPECT_EQ(state.FDebutAnnee, QStringLiteral("O"));
    EXPECT_EQ(state.FPrevisionRecette, QStringLiteral("N"));
    EXPECT_NE(dialog.lastClosing(), forms::Form::Closing::Completed);

    dialog.montants->tsgrdComptes->setCell(1, 1, QStringLiteral("M2"));
    script.answer(QMessageBox::Ok).answer(QMessageBox::Yes);
    dialog.btnOKClick();
    EXPECT_EQ(count(QStringLiteral("JOURSTHEORIQUES")), 10);
    EXPECT_EQ(count(QStringLiteral("JOURSREELS WHERE ACT_ID = 1")), 10);
    EXPECT_EQ(count(QStringLiteral("COMPTE WHERE CPT_LIBELLE = 'M2'")), 1);
    EXPECT_EQ(state.FDebutAnnee, QStringLiteral("N"));
    EXPECT_EQ(state.FPrevisionRecette, QStringLiteral("O"));
}

TEST_F(RevenueDialogsTest, ChecksOfOkStoreNothing)
{
    TfmBudgetTALVO dialog(state, *dm);
    // A text that no key would have let in, then OK clicked.
    dialog.montants->edtFCSH->setText(QStringLiteral("12,5,3"));
    script.answer(QMessageBox::Ok);
    dialog.btnOKClick();
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().at(0).contains(QStringLiteral("12,5,3")));

    dialog.montants->edtFCSH->setText(QStringLiteral("0"));
    dialog.montants->setNet(1, 10);
    dialog.montants->setBrut(1, 11);
    script.answer(QMessageBox::Ok);
    dialog.btnOKClick();
    EXPECT_EQ(script.texts().last(),
        QStringLiteral("TOTAL NET INCOMPATIBLE AVEC TOTAL BRUT ET DEDUCTIONS."));

    for (int p = 0; p < 3; ++p)
        for (int r = 1; r <= dialog.jours.periods[size_t(p)].grid->rowCount(); ++r)
            dialog.jours.periods[size_t(p)].grid->setCell(2, r, QStringLiteral("0"));
    script.answer(QMessageBox::Ok);
    dialog.btnOKClick();
    EXPECT_EQ(script.texts().last(),
        QStringLiteral("LE NOMBRE TOTAL DE JOURS DE FONCTIONNEMENT NE DOIT PAS ETRE NUL."));
    EXPECT_EQ(dialog.pcBudget->currentWidget(), dialog.tshtNbJour);

    dialog.jours.periods[0].grid->setCell(2, 2, QStringLiteral("29"));
    script.answer(QMessageBox::Ok);
    dialog.btnOKClick();
    EXPECT_EQ(script.texts().last(),
        QStringLiteral("LE NOMBRE DE JOURS SAISI DOIT ETRE INFERIEUR AU NOMBRE DE JOURS DU MOIS."));
    EXPECT_EQ(count(QStringLiteral("JOURSTHEORIQUES")), 0);
    EXPECT_EQ(count(QStringLiteral("BUDGET")), 0);
}

TEST_F(RevenueDialogsTest, TheForecastShowsEveryHeadingAndAllItsLines)
{
    TfmBudgetTALVO dialog(state, *dm);
    for (const budget::PeriodGroup& g : dialog.jours.periods)
        EXPECT_EQ(headings(g.grid), QStringList({ "Mois", "Nb jours" }));
    expectEntryPageShown(dialog, *dialog.montants, QStringLiteral("Catégorie"));
}

TEST_F(RevenueDialogsTest, AnAmountBeyondWhatAFieldTakesIsRefusedAsTyped)
{
    TfmBudgetTALVO dialog(state, *dm);
    budget::RevenueEntryPage& m = *dialog.montants;
    typeForecast(m);
    ASSERT_EQ(m.lblTotNet->text(), QStringLiteral("825,00"));

    // Twelve digits where nine whole ones go: kept as typed, no total from them.
    stocktest::paste(dialog, "edtRCT", QStringLiteral("999999999999"));
    EXPECT_EQ(m.edtRCT->text(), QStringLiteral("999999999999"));
    EXPECT_EQ(m.lblTotNet->text(), QStringLiteral("825,00"));
    script.answer(QMessageBox::Ok);
    dialog.btnOKClick();
    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral("« 999999999999 » n'est pas une valeur correcte.") });
    EXPECT_EQ(m.edtRCT->text(), QStringLiteral("999999999999"));
    EXPECT_EQ(m.lblTotNet->text(), QStringLiteral("825,00"));
    EXPECT_EQ(count(QStringLiteral("BUDGET")), 0);

    // Twenty digits in a gross cell: longer than the cell takes, refused at once.
    forms::EditGrid* grid = m.tsgrdMontants;
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(grid->setCurrentCell(2, 2));
    ASSERT_TRUE(grid->editCurrentCell());
    script.answer(QMessageBox::Ok);
    pasteText(grid->cellEditor(), QStringLiteral("99999999999999999999"));
    EXPECT_EQ(script.texts().last(),
        QStringLiteral("« 99999999999999999999 » n'est pas une valeur correcte."));
    grid->endEdit();
    EXPECT_EQ(grid->cell(2, 2), QStringLiteral("0,00"));
}

// Deleted while shown, a cell being edited on its entry page: the pages go first, and the
// grid's end of edit (the window hiding moves the focus out of the cell) reaches none of them.
TEST_F(RevenueDialogsTest, ADialogDeletedWhileACellIsEditedEndsWithNothingStored)
{
    auto dialog = std::make_unique<TfmBudgetTALVO>(state, *dm);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    dialog->pcBudget->setCurrentWidget(dialog->tshtBudget);
    forms::EditGrid* grid = dialog->montants->tsgrdMontants;
    grid->setFocus();
    ASSERT_TRUE(grid->setCurrentCell(2, 1));
    ASSERT_TRUE(grid->editCurrentCell());
    QTest::keyClicks(grid->cellEditor(), QStringLiteral("12"));
    ASSERT_EQ(QApplication::focusWidget(), grid->cellEditor());
    dialog.reset();
    QApplication::processEvents();
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_EQ(count(QStringLiteral("BUDGET")), 0);
}

TEST_F(RevenueDialogsTest, TheSpreadPageFollowsTheDays)
{
    TfmBudgetTALVO dialog(state, *dm);
    typeForecast(*dialog.montants);
    dialog.pcBudget->setCurrentIndex(2);
    // 825 over 303 days: January's 31 days get 84.41.
    EXPECT_EQ(dialog.spread.periods[0].grid->cell(2, 1), QStringLiteral("84,41"));
    EXPECT_EQ(dialog.spread.totalAn->text(), QStringLiteral("825,00"));
}

// A forecast of 9090 over 303 theoretical days (30 a day), and real days in January (20) and
// February (10).
class RealisedTest : public RevenueDialogsTest
{
protected:
    void SetUp() override
    {
        RevenueDialogsTest::SetUp();
        {
            TfmBudgetTALVO dialog(state, *dm);
            dialog.montants->setBrut(1, 9090);
            dialog.montants->edtRCT->setText(QStringLiteral("0"));
            script.answer(QMessageBox::Yes);
            dialog.btnOKClick();
        }
        exec({ QStringLiteral("UPDATE JOURSREELS SET JRF_NBJRMOIS = 20 WHERE JRF_NUMPER = 1 AND "
                              "JRF_NUMMOIS = 1"),
            QStringLiteral("UPDATE JOURSREELS SET JRF_NBJRMOIS = 10 WHERE JRF_NUMPER = 1 AND "
                           "JRF_NUMMOIS = 2") });
    }
    // Gross 4000 on line 1 and 600 on line 7, net 3500 on line 1, RCT 400 (food 4200).
    void type(TfmRecetteTALVO& d)
    {
        d.montants->setBrut(1, 4000);
        d.montants->setBrut(7, 600);
        d.montants->edtRCT->setText(QStringLiteral("400"));
    }
    std::vector<double> stored()
    {
        return { value(QStringLiteral("SELECT ACT_RECETTENET FROM ACTIVITE WHERE ACT_ID = 1")),
            value(QStringLiteral("SELECT ACT_DIFFBUDREC FROM ACTIVITE WHERE ACT_ID = 1")),
            value(QStringLiteral("SELECT RCP_MTIIE FROM RECETTE WHERE RCP_NUMPER = 0")),
            value(QStringLiteral("SELECT RCP_MTON FROM RECETTE WHERE RCP_NUMPER = 9")),
            value(QStringLiteral("SELECT ACT_BUDNOUJOUR FROM ACTIVITE WHERE ACT_ID = 1")) };
    }
};

TEST_F(RealisedTest, TheStoredFiguresDoNotDependOnThePagesVisited)
{
    std::vector<double> visited;
    {
        TfmRecetteTALVO dialog(state, *dm);
        ASSERT_EQ(dialog.modalResult(), forms::mrOk);
        EXPECT_EQ(dialog.FNbJoursReels, 30);
        type(dialog);
        dialog.pcRecette->setCurrentIndex(1);
        EXPECT_EQ(dialog.recettes.periods[0].grid->cell(2, 1), QStringLiteral("2800,00"));
        dialog.pcRecette->setCurrentIndex(2);
        // January: 2800 realised against 31 × 30 forecast.
        EXPECT_EQ(dialog.differences.periods[0].grid->cell(2, 1), QStringLiteral("1870,00"));
        dialog.btnOKClick();
        visited = stored();
    }
    // 4200 realised, 9090 forecast over the year.
    EXPECT_EQ(visited, (std::vector<double> { 4200.0, -4890.0, 4000.0, 600.0, 30.0 }));

    exec({ QStringLiteral("UPDATE ACTIVITE SET ACT_RECETTENET = NULL, ACT_DIFFBUDREC = NULL"),
        QStringLiteral("DELETE FROM RECETTE") });
    TfmRecetteTALVO dialog(state, *dm);
    type(dialog);
    dialog.btnOKClick();
    EXPECT_EQ(stored(), visited);
}

TEST_F(RealisedTest, AnImportKeepsTheNetsTypedOnLinesOneToFive)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CBTORVEL.DBF"));
    ASSERT_TRUE(budget::writeRevenueFile(path, false, globale::gUAJ, 2026,
        { { "INTERNATR", 5000 }, { "AR_R", 70 }, { "MGLOBRPIR", 100 } }));
    {
        TfmRecetteTALVO dialog(state, *dm);
        type(dialog);
        // Typed before the import: they add up, with the imported 70 of line 8, to the net
        // total of the imported figures (5070 - 100).
        dialog.montants->setNet(1, 4500);
        dialog.montants->setNet(2, 380);
        dialog.montants->setNet(3, 20);
        importFrom(script, dialog.montants->btnDovren, path, true);
        forms::EditGrid* grid = dialog.montants->tsgrdMontants;
        EXPECT_EQ(
            QStringList({ grid->cell(6, 1), grid->cell(6, 2), grid->cell(6, 3), grid->cell(6, 8) }),
            QStringList({ "4500,00", "380,00", "20,00", "70,00" }));
        dialog.btnOKClick();
        EXPECT_EQ(dialog.lastClosing(), forms::Form::Closing::Completed);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT RCP_MNIIE + RCP_MNDP + RCP_MNPE FROM RECETTE WHERE "
                                   "RCP_NUMPER = 0")),
        4900.0);
    EXPECT_EQ(value(QStringLiteral("SELECT RCP_MTIIE FROM RECETTE WHERE RCP_NUMPER = 0")), 5000.0);
    EXPECT_EQ(value(QStringLiteral("SELECT RCP_RCT FROM RECETTE WHERE RCP_NUMPER = 9")), 100.0);
    // 4970 over 30 real days, all in months of the year.
    EXPECT_EQ(
        value(QStringLiteral("SELECT ACT_RECETTENET FROM ACTIVITE WHERE ACT_ID = 1")), 4970.0);
}

// Twelve nines typed over the selected amount of a box go in whole, to be refused whole,
// quoted, when Tab leaves the box and again at OK; nothing is stored.
TEST_F(RealisedTest, AnAmountTypedTooLongOverASelectionIsRefusedWhole)
{
    TfmRecetteTALVO dialog(state, *dm);
    type(dialog);
    QLineEdit* rct = dialog.montants->edtRCT;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    rct->setFocus(Qt::OtherFocusReason);
    rct->selectAll();
    typeText(rct, QStringLiteral("999999999999"));
    EXPECT_EQ(rct->text(), QStringLiteral("999999999999"));
    const QString refusal = forms::notAValueText(QStringLiteral("999999999999"));
    const qsizetype before = script.texts().size();
    script.answer(QMessageBox::Ok);
    QTest::keyClick(rct, Qt::Key_Tab);
    EXPECT_EQ(script.texts().mid(before), QStringList { refusal });
    EXPECT_EQ(rct->text(), QStringLiteral("999999999999"));
    script.answer(QMessageBox::Ok);
    dialog.btnOKClick();
    EXPECT_EQ(script.texts().mid(before), (QStringList { refusal, refusal }));
    EXPECT_EQ(count(QStringLiteral("RECETTE")), 0);
    EXPECT_TRUE(script.done());
}

// Typed key by key, a number longer than RCT takes: the totals follow its digits while the box
// takes them; once it refuses the text they read the amount it held before, also when they are
// worked out again after another amount changed; nothing is stored.
TEST_F(RealisedTest, TheTotalsNeverReadAnAmountTheBoxRefuses)
{
    TfmRecetteTALVO dialog(state, *dm);
    type(dialog);
    budget::RevenueEntryPage& m = *dialog.montants;
    const QString net = m.lblTotNet->text();
    ASSERT_EQ(net, QStringLiteral("4200,00"));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    m.edtRCT->setFocus(Qt::OtherFocusReason);
    m.edtRCT->selectAll();
    typeText(m.edtRCT, QStringLiteral("123456789"));
    EXPECT_NE(m.lblTotNet->text(), net);
    for (const char* digit : { "0", "1", "2" }) {
        typeText(m.edtRCT, QString::fromLatin1(digit));
        EXPECT_EQ(m.lblTotNet->text(), net) << m.edtRCT->text().toStdString();
    }
    m.setBrut(1, 5000);
    m.CalcMt();
    EXPECT_EQ(m.lblTotNet->text(), QStringLiteral("5200,00"));
    EXPECT_EQ(m.edtRCT->text(), QStringLiteral("123456789012"));
    script.answer(QMessageBox::Ok);
    dialog.btnOKClick();
    EXPECT_EQ(count(QStringLiteral("RECETTE")), 0);
    EXPECT_TRUE(script.done());
}

TEST_F(RealisedTest, TheRealisedRevenueShowsEveryHeadingAndAllItsLines)
{
    TfmRecetteTALVO dialog(state, *dm);
    ASSERT_EQ(dialog.modalResult(), forms::mrOk);
    expectEntryPageShown(dialog, *dialog.montants, QStringLiteral("Recette"));
}

TEST_F(RealisedTest, TheOtherCucfShownIsTheOneStored)
{
    exec({ QStringLiteral("INSERT INTO RECETTE (RCP_NUMPER, RCP_CUCFAJOUT, RCP_CUCFDED) VALUES "
                          "(0, 50, 20)") });
    {
        TfmRecetteTALVO dialog(state, *dm);
        EXPECT_TRUE(dialog.FRecetteExiste);
        EXPECT_EQ(dialog.montants->edtCUCF2->text(), QStringLiteral("30,00"));
        dialog.btnOKClick();
    }
    TfmRecetteTALVO again(state, *dm);
    EXPECT_EQ(again.montants->edtCUCF2->text(), QStringLiteral("30,00"));
    EXPECT_EQ(value(QStringLiteral("SELECT RCP_CUCFAJOUT - RCP_CUCFDED FROM RECETTE WHERE "
                                   "RCP_NUMPER = 0")),
        30.0);
}

TEST_F(RevenueDialogsTest, AnImportFillsThePageAndAClosedOneChangesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FTTORVEL.DBF"));
    ASSERT_TRUE(budget::writeRevenueFile(path, true, globale::gUAJ, 2026,
        { { "INTERNATB", 1000 }, { "INTERNATN", 800 }, { "VERS_FORFN", 30 }, { "MGLOBPCC", 90 },
            { "PCCAJOU", 20 }, { "PCCDED", 5 }, { "MGLOBRPI", 100 }, { "REPAS", 7 } }));
    TfmBudgetTALVO dialog(state, *dm);
    budget::RevenueEntryPage& m = *dialog.montants;
    importFrom(script, m.btnDovren, path, true);
    EXPECT_EQ(m.tsgrdMontants->cell(2, 1), QStringLiteral("1000,00"));
    EXPECT_EQ(m.tsgrdMontants->cell(6, 1), QStringLiteral("800,00"));
    EXPECT_EQ(m.tsgrdMontants->cell(2, 6), QStringLiteral("30,00"));
    EXPECT_EQ(m.edtCUCF->text(), QStringLiteral("75,00")); // 90 - 20 + 5
    EXPECT_EQ(m.edtCUCF2->text(), QStringLiteral("15,00"));
    EXPECT_EQ(m.tsgrdDep->cell(2, 3), QStringLiteral("7,00"));
    // 1030 - 100 - 75 = 855; less 15 and 7.
    EXPECT_EQ(m.lblNourriture->text(), QStringLiteral("833,00"));

    m.edtRCT->setText(QStringLiteral("50,00"));
    importFrom(script, m.btnDovren, path, false);
    EXPECT_EQ(m.edtRCT->text(), QStringLiteral("50,00"));
    EXPECT_EQ(dialog.FRecupFaite, false);
}

TEST_F(RevenueDialogsTest, TheForecastItemFollowsTheDomain)
{
    stock::registerRevenueMenuHandlers();
    globale::gCodeDomaine = QStringLiteral("GNA");
    script.dialog(QStringLiteral("FmBudgetNonAlim"),
        [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("btnAnnuler"))->click(); });
    runMenuItem(QStringLiteral("mitGDBudget"));
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(script.texts().isEmpty());

    globale::gCodeDomaine = globale::CodeDomaineAlimentaire;
    state.setNbDecimales(0);
    script.dialog(QStringLiteral("fmBudgetTALVO"),
        [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); });
    runMenuItem(QStringLiteral("mitGDBudget"));
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(count(QStringLiteral("BUDGET")), 0);
}

} // namespace

namespace
{

TEST_F(RevenueDialogsTest, WithoutPeriodsNeitherDialogOpens)
{
    exec({ QStringLiteral("UPDATE PARAMETRE SET PAR_PERIODE1DEBUT = NULL") });
    const QString dot010 = QStringLiteral(
        "LES DATES DE PERIODES NE SONT PAS RENSEIGNEES, IL N'EST DONC PAS POSSIBLE DE SAISIR");
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    TfmBudgetTALVO forecast(state, *dm);
    TfmRecetteTALVO realised(state, *dm);
    EXPECT_EQ(forecast.modalResult(), forms::mrAbort);
    EXPECT_EQ(realised.modalResult(), forms::mrAbort);
    EXPECT_EQ(script.texts(),
        (QStringList { dot010 + QStringLiteral(" LES PREVISIONS DE RECETTE."),
            dot010 + QStringLiteral(" la recette réalisée.") }));
}

} // namespace

namespace
{

TEST_F(RevenueDialogsTest, TheKeysPassFromGridToGrid)
{
    TfmBudgetTALVO dialog(state, *dm);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    const struct {
        forms::EditGrid* from;
        int row;
        int key;
        Qt::KeyboardModifiers modifiers;
        forms::EditGrid* to;
        int toRow;
    } cases[] = {
        { dialog.jours.periods[0].grid, 3, Qt::Key_Down, Qt::NoModifier,
            dialog.jours.periods[1].grid, 1 },
        { dialog.jours.periods[2].grid, 4, Qt::Key_PageDown, Qt::NoModifier,
            dialog.jours.periods[0].grid, 1 },
        { dialog.jours.periods[0].grid, 1, Qt::Key_Up, Qt::NoModifier, dialog.jours.periods[2].grid,
            4 },
        { dialog.montants->tsgrdMontants, 8, Qt::Key_Down, Qt::NoModifier,
            dialog.montants->tsgrdComptes, 0 },
        { dialog.jours.periods[1].grid, 2, Qt::Key_Down, Qt::NoModifier,
            dialog.jours.periods[1].grid, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from->objectName().toStdString());
        dialog.pcBudget->setCurrentWidget(
            c.from == dialog.montants->tsgrdMontants ? dialog.tshtBudget : dialog.tshtNbJour);
        c.from->setFocus();
        ASSERT_TRUE(c.from->setCurrentCell(2, c.row));
        QTest::keyClick(c.from, Qt::Key(c.key), c.modifiers);
        EXPECT_EQ(QApplication::focusWidget(), c.to);
        if (c.toRow > 0) {
            EXPECT_EQ(c.to->currentRow(), c.toRow);
        }
    }
    dialog.FModifie = false;
    dialog.close();
}

} // namespace

namespace
{

TEST_F(RevenueDialogsTest, AnAddedAccountRowIsCheckedWhenLeftAndGoesWhenEmpty)
{
    TfmBudgetTALVO dialog(state, *dm);
    forms::EditGrid* g = dialog.montants->tsgrdComptes;
    g->setRowCount(2);
    g->setCell(1, 1, QStringLiteral("M1"));
    g->setCell(2, 1, QStringLiteral("15,00"));
    ASSERT_TRUE(g->setCurrentCell(2, 2));
    g->setCell(2, 2, QStringLiteral("5"));
    script.answer(QMessageBox::Ok);
    EXPECT_FALSE(g->setCurrentCell(2, 1));
    EXPECT_EQ(script.texts().last(), QStringLiteral("LE NUMERO DE COMPTE DOIT ETRE RENSEIGNE."));
    EXPECT_EQ(g->currentRow(), 2);

    g->setCell(2, 2, QString());
    ASSERT_TRUE(g->setCurrentCell(2, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(g->rowCount(), 1);
    EXPECT_EQ(g->cell(2, 1), QStringLiteral("15,00"));
}

} // namespace

namespace
{

TEST_F(RevenueDialogsTest, ANullOrNegativeForecastIsAskedOrRefused)
{
    const QString nulles
        = QStringLiteral("Confirmez-vous la validation des prévisions de recette nulles ?\r\n");
    const struct {
        const char* what;
        double brut;
        double autres; // "Autres CUCF"
        std::vector<QMessageBox::StandardButton> answers;
        QString last;
        qint64 days;
        qint64 forecasts;
    } cases[] = {
        { "null, days only", 0, 0, { QMessageBox::Yes, QMessageBox::No }, nulles, 10, 0 },
        { "null, saved", 0, 0, { QMessageBox::Yes, QMessageBox::Yes }, nulles, 10, 1 },
        { "negative", 100, 150, { QMessageBox::Yes, QMessageBox::Ok },
            QStringLiteral("ATTENTION : Votre prévision de recette annuelle doit être "
                           "obligatoirement positive!"),
            0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec({ QStringLiteral("DELETE FROM JOURSREELS"),
            QStringLiteral("DELETE FROM JOURSTHEORIQUES"), QStringLiteral("DELETE FROM BUDGET") });
        state.FPrevisionRecette = QStringLiteral("N");
        TfmBudgetTALVO dialog(state, *dm);
        dialog.montants->setBrut(1, c.brut);
        dialog.montants->edtCUCF2->setText(QString::number(c.autres));
        for (auto a : c.answers)
            script.answer(a);
        dialog.btnOKClick();
        EXPECT_EQ(script.texts().last(), c.last);
        EXPECT_EQ(count(QStringLiteral("JOURSTHEORIQUES")), c.days);
        EXPECT_EQ(count(QStringLiteral("BUDGET")), c.forecasts);
        EXPECT_EQ(state.FPrevisionRecette, c.forecasts ? QStringLiteral("O") : QStringLiteral("N"));
    }
}

} // namespace
