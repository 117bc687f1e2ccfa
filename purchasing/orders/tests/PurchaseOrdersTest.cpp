// The purchase orders: their report, the validation that follows a confirmed printout, and
// their PDF files.
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "platform/forms/DBRadioGroup.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Messages.h"
#include "platform/report/RecordingPrinter.h"
#include "platform/report/testing/ReportTesting.h"
#include "purchasing/orders/OrdersMenu.h"
#include "purchasing/orders/PurchaseOrderExport.h"
#include "purchasing/orders/TfmVoirBonsDeCommande.h"
#include "purchasing/orders/TrbBonCommande.h"
#include "stockcore/testing/StockTest.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

using namespace stocktest;
using stock::PurchaseOrderSelection;
using stock::TfmVoirBonsDeCommande;
using stock::TrbBonCommande;

namespace
{

// Bound as :OBS by exec(), and looked for in one piece on the PDF's page.
const QString kObservation = QStringLiteral("LIVRER PAR LA COUR ARRIERE AVANT 7H, SONNER 2 FOIS");
const QString kConfirmCaption = QStringLiteral("EDITION DES BONS DE COMMANDE");

// Three orders: 202600001 (two lines) and 202600002 (one) are pending, 202600003 (one) is
// validated, so states() starts at "A A V 1". Printouts go to a recording printer and PDF files to
// a temporary folder.
class PurchaseOrdersTest : public ReferenceTest
{
protected:
    void SetUp() override
    {
        ReferenceTest::SetUp();
        // FDateJour is the today against which the end of a period is checked.
        state.FDateJour = QStringLiteral("15/05/2026");
        state.FDateTravail = QStringLiteral("15/05/2026");
        state.FAnneeExercice = QStringLiteral("2026");
        // These are globals of the process, not of the fixture: whatever is set here has to be
        // cleared in TearDown() as well. gUAJ is also the start of the PDF files' names.
        globale::gUAJ = QStringLiteral("0123456X");
        globale::gLibelleEtab = QStringLiteral("LYCEE DU VAL");
        globale::gAdresse = QStringLiteral("1 RUE DES ECOLES");
        globale::gCodePostal = 1000;
        globale::gVille = QStringLiteral("BOURG");
        globale::gOrdonnateur = QStringLiteral("M. DUPRE");
        globale::gTitreOrdonnateur = QStringLiteral("Le proviseur");
        // The help file's path decides where the PDF files go: the torvel folder above aide, which
        // has to exist. No stock.html is created, the path alone is used.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("torvel/aide")));
        globale::gFicAide = dir.path() + QStringLiteral("/torvel/aide/stock.html");
        // The lines of 202600001, at 5.5 %, give 3.705 + 2.008 = 5.713 before VAT, 0.204 + 0.110 =
        // 0.314 of VAT and 6.027 in all. They have different delivery dates, 18 and 20 May.
        exec({
            QStringLiteral("UPDATE ETABLISSEMENT SET ETA_LIVRAISON = 'CUISINE', ETA_CHAPITRE = "
                           "'C01', ETA_NBFAC = 2, ETA_DIFFUSION = 'INTENDANCE', ETA_HORAIRES1 = "
                           "'7H-11H', ETA_HORAIRES3 = '8H-10H'"),
            QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('kg')"),
            QStringLiteral("INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE, FOU_CODEPOSTAL, "
                           "FOU_VILLE, FOU_NOCLIENT) VALUES (1, 'PRIMEURS DU LAC', 1250, 'ANNECY', "
                           "'CL-42')"),
            QStringLiteral("INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE) VALUES (2, 'LAITERIE')"),
            QStringLiteral("INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID) "
                           "VALUES (1, 'POM01', 'Pommes', 1, 1)"),
            QStringLiteral("INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID) "
                           "VALUES (2, 'POI01', 'Poires', 1, 1)"),
            QStringLiteral("INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT, CDE_DATE, CDE_COMPTE1) "
                           "VALUES (202600001, 1, 'A', '2026-05-04', 6011)"),
            QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_QTECDE, LIG_PU, "
                           "LIG_QTELIVREE, LIG_ETAT, LIG_REFFOU, LIG_OBSERVATION) VALUES "
                           "(202600001, 1, '2026-05-18', 3, 1.235, 0, 'A', 'P-77', :OBS)"),
            QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_QTECDE, LIG_PU, "
                           "LIG_QTELIVREE, LIG_ETAT) VALUES (202600001, 2, '2026-05-20', 2, 1.004, "
                           "0, 'A')"),
            QStringLiteral("INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT, CDE_DATE) VALUES "
                           "(202600002, 2, 'A', '2026-05-05')"),
            QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_QTECDE, LIG_PU, "
                           "LIG_QTELIVREE, LIG_ETAT) VALUES (202600002, 2, '2026-05-18', 10, 2, 0, "
                           "'A')"),
            QStringLiteral("INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT, CDE_DATE) VALUES "
                           "(202600003, 2, 'V', '2026-05-06')"),
            QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_QTECDE, LIG_PU, "
                           "LIG_QTELIVREE, LIG_ETAT) VALUES (202600003, 1, '2026-05-18', 1, 1, 0, "
                           "'V')"),
        });
    }
    void TearDown() override
    {
        ReferenceTest::TearDown();
        // The establishment's identity is the program's own: the next test of this process
        // finds it as it was (the "Restes à livrer" report prints it).
        globale::gFicAide.clear();
        globale::gUAJ.clear();
        globale::gLibelleEtab.clear();
        globale::gAdresse.clear();
        globale::gCodePostal = 0;
        globale::gVille.clear();
        globale::gOrdonnateur.clear();
        globale::gTitreOrdonnateur.clear();
    }
    // One transaction for the whole list, committed at the end, so other transactions see the rows
    // together.
    void exec(const QStringList& statements)
    {
        db::Transaction t(*stock);
        for (const QString& sql : statements) {
            db::Query q(t, sql);
            // One statement of SetUp() names :OBS; the others have no such parameter to bind.
            if (q.hasParam(QStringLiteral("OBS")))
                q.setParam(QStringLiteral("OBS"), db::Value(kObservation));
            q.execute();
        }
        t.commit();
    }
    // The states of the three orders, then the number of validated lines in the whole table, not
    // just theirs: a validated line of a fourth order would raise it.
    QString states()
    {
        QStringList s;
        for (int i = 1; i <= 3; ++i)
            s << scalar(
                QStringLiteral("SELECT CDE_ETAT FROM COMMANDE WHERE CDE_ID = 20260000%1").arg(i))
                     .toString();
        s << QString::number(count(QStringLiteral("LIGNECDE WHERE LIG_ETAT = 'V'")));
        return s.join(u' ');
    }
    // The expected place and name: the torvel folder, the establishment's code, then the full
    // order number.
    QString fileOf(qint64 cdeId)
    {
        return dir.path() + QStringLiteral("/torvel/0123456X_GAL_bc%1.pdf").arg(cdeId);
    }

    // A fresh folder for each test, which QTemporaryDir removes with its files, so a PDF left by
    // one test cannot satisfy another.
    QTemporaryDir dir;
    report::RecordingPrinter printer;
    // Declared after printer because members are built in this order and destroyed in reverse: the
    // printer exists for as long as it is in use.
    report::UsePrinter use { printer };
};

TEST_F(PurchaseOrdersTest, EachOrderHasItsPagesDatesAndTotals)
{
    PurchaseOrderSelection pending;
    // Pending orders: 202600003, validated, must not be among those printed.
    pending.etat = QStringLiteral("A");
    TrbBonCommande holder(state, *dm, pending);
    // Set by the constructor; without mrOk there is no report to compare.
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    EXPECT_EQ(holder.printedOrders(), (std::vector<qint64> { 202600001, 202600002 }));
    // The comparison gives back a text, and an empty one means that the report matches the
    // reference.
    EXPECT_EQ(report_testing::compareWithReference(TORVEL_TEST_REFERENCE_DIR,
                  QStringLiteral("bons_de_commande.txt"), holder.report().renderText()),
        QString());
}

TEST_F(PurchaseOrdersTest, AConfirmedPrintoutValidatesWhatItPrintedOnly)
{
    TfmVoirBonsDeCommande window(state, *dm);
    forms::ModalScript script;
    // The confirmation opens after the printing, so the order inserted by this handler exists
    // before the validation but is not on paper. A validation that selected the pending orders
    // again would take it in.
    script.dialog(QStringLiteral("fmVoirListeEntrees2"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), kConfirmCaption);
        // Another workstation adds a pending order meanwhile: it was not printed.
        elsewhere({ QStringLiteral("INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT, CDE_DATE) "
                                   "VALUES (202600004, 1, 'A', '2026-05-07')"),
            QStringLiteral("INSERT INTO LIGNECDE (CDE_ID, ART_ID, LIG_DATE, LIG_QTECDE, LIG_PU, "
                           "LIG_QTELIVREE, LIG_ETAT) VALUES (202600004, 1, '2026-05-18', 1, 1, 0, "
                           "'A')") });
        // The choice is left as it opens, which is yes; "Non" is item 1.
        click(d, QStringLiteral("btnOK"));
    });
    window.btnImprimerClick();
    EXPECT_TRUE(script.done());
    ASSERT_EQ(printer.jobs().size(), 1u);
    // One job holds both orders, and the page number starts again at 1 for the second.
    EXPECT_EQ(printer.jobs()[0].pageNumbers, (std::vector<int> { 1, 1 }));
    // The 2 + 1 lines just validated and the one of 202600003; the line of 202600004 would make 5.
    EXPECT_EQ(states(), QStringLiteral("V V V 4"));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT CDE_ETAT FROM COMMANDE WHERE CDE_ID = 202600004")).toString(),
        QStringLiteral("A"));
}

TEST_F(PurchaseOrdersTest, NothingIsValidatedWithoutPaperAndAYes)
{
    TfmVoirBonsDeCommande window(state, *dm);
    {
        // "Non".
        forms::ModalScript script;
        script.dialog(QStringLiteral("fmVoirListeEntrees2"), [&](QDialog& d) {
            child<forms::DBRadioGroup>(d, "rdgChoix")->setItemIndex(1);
            click(d, QStringLiteral("btnOK"));
        });
        // The paper is out but the answer is no: the orders stay pending.
        window.btnImprimerClick();
    }
    {
        // The print dialog cancelled: nothing asked.
        forms::ModalScript script;
        // The script of this block has no step, so a question after the cancelled dialog would
        // find no answer.
        printer.cancelNextDialog();
        window.btnImprimerClick();
    }
    {
        // "Soldés": the settled orders print, nothing is asked.
        exec({ QStringLiteral("UPDATE COMMANDE SET CDE_ETAT = 'S' WHERE CDE_ID = 202600003"),
            QStringLiteral("UPDATE LIGNECDE SET LIG_ETAT = 'S' WHERE CDE_ID = 202600003") });
        forms::ModalScript script;
        window.rdbSoldes->setChecked(true);
        window.btnImprimerClick();
    }
    // The jobs of "Non" and of "Soldés"; the cancelled one left none.
    EXPECT_EQ(printer.jobs().size(), 2u);
    // The first two are still pending. The 0 comes from the update above, which took the one
    // validated line to 'S'.
    EXPECT_EQ(states(), QStringLiteral("A A S 0"));
}

TEST_F(PurchaseOrdersTest, OneOrdersFileIsReadableAndValidatesNothing)
{
    TfmVoirBonsDeCommande window(state, *dm);
    // Row 1 of the list is the single order, row 0 the whole selection. The year field already
    // holds 2026, so typing 1 gives 202600001.
    window.lstListeeditions->setCurrentRow(1);
    window.edtno->setText(QStringLiteral("1"));
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    window.btnFichierClick();
    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral(
                          "EXPORTATION de l'édition des BONS DE COMMANDE dans un fichier PDF sous ")
            + fileOf(202600001) });
    // The file is read back as text, so its content is checked and not merely its existence.
    const QStringList pages = report_testing::pdfPages(fileOf(202600001));
    // One page, although its two lines have different delivery dates.
    ASSERT_EQ(pages.size(), 1);
    // The postcode 1250 is printed on five digits, 01250. "C01 - 6011" joins the establishment's
    // chapter and the order's account. The three amounts are the totals of the two rounded lines.
    for (const QString& part :
        { QStringLiteral("Numéro du bon : 2026 - 1"), QStringLiteral("PRIMEURS DU LAC"),
            QStringLiteral("01250 ANNECY"), QStringLiteral("Code Client :CL-42"),
            QStringLiteral("Pommes"), QStringLiteral("Poires"), QStringLiteral("TOTAL TTC"),
            QStringLiteral("6,027"), QStringLiteral("5,713"), QStringLiteral("0,314"),
            QStringLiteral("C01 - 6011"), kObservation })
        EXPECT_TRUE(pages[0].contains(part)) << part.toStdString() << "\n"
                                             << pages[0].toStdString();
    // A file is not a printout: no confirmation is asked and no state changes.
    EXPECT_EQ(states(), QStringLiteral("A A V 1"));
}

TEST_F(PurchaseOrdersTest, EveryOrdersFileOrWhyNot)
{
    // As it opens, the window stands on the whole selection of pending orders.
    TfmVoirBonsDeCommande window(state, *dm);
    {
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        window.btnFichierClick();
        ASSERT_EQ(script.texts().size(), 1);
        // One message for the batch, giving the pattern of the names instead of each path.
        EXPECT_TRUE(script.texts()[0].endsWith(
            QStringLiteral("\"0123456X_GAL_bc\" suivi du n° de la commande.")));
        EXPECT_TRUE(QFile::exists(fileOf(202600001)));
        EXPECT_TRUE(QFile::exists(fileOf(202600002)));
        // Validated, so outside the selection.
        EXPECT_FALSE(QFile::exists(fileOf(202600003)));
    }
    struct Refusal {
        const char* name;
        QString ficAide;
    };
    // A path with no torvel folder in it, one whose torvel folder does not exist, and one with a
    // drive and backslashes, which are not separators outside Windows.
    const Refusal refusals[] = {
        { "no torvel folder", dir.path() + QStringLiteral("/aide/stock.html") },
        { "an unwritable folder", dir.path() + QStringLiteral("/absent/torvel/aide/stock.html") },
        { "a Windows path", QStringLiteral("D:\\Applis\\torvel\\aide\\stock.html") },
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        // The same window is used again: the path is read at the time of the export, not when the
        // window is built.
        globale::gFicAide = r.ficAide;
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        window.btnFichierClick();
        // One message for the batch, though two orders were to be written.
        EXPECT_EQ(script.texts(),
            QStringList { QStringLiteral("L' EXPORTATION DES COMMANDES N'A PAS ABOUTI.") });
    }
    // Nothing written in the working folder under a name holding the Windows path.
    EXPECT_TRUE(QDir::current().entryList({ QStringLiteral("*bc2026*") }).isEmpty());
    // For a single order the message gives its full number instead.
    window.lstListeeditions->setCurrentRow(1);
    window.edtno->setText(QStringLiteral("1"));
    forms::ModalScript one;
    one.answer(QMessageBox::Ok);
    window.btnFichierClick();
    EXPECT_EQ(one.texts(),
        QStringList { QStringLiteral("L'EXPORTATION DE LA COMMANDE N°202600001 N'A PAS ABOUTI.") });
    EXPECT_TRUE(QDir::current().entryList({ QStringLiteral("*bc2026*") }).isEmpty());
    EXPECT_EQ(states(), QStringLiteral("A A V 1"));
}

TEST_F(PurchaseOrdersTest, AnEstablishmentWithoutPostcodeOrTownPrintsNoneOfThem)
{
    // Zero stands for no postcode and must not be printed as a number.
    globale::gCodePostal = 0;
    globale::gVille.clear();
    PurchaseOrderSelection pending;
    pending.etat = QStringLiteral("A");
    TrbBonCommande holder(state, *dm, pending);
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    // Among the texts laid out, those of pplblVille, given as the name, a colon and the text:
    // nothing may follow the colon.
    const QStringList lines = report_testing::only(
        report_testing::texts(holder.report().layout()), { QStringLiteral("pplblVille") });
    // Without this, a report lacking the label would skip the loop and pass.
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines)
        EXPECT_TRUE(line.endsWith(QStringLiteral("pplblVille: "))) << line.toStdString();
    holder.annule();
}

TEST_F(PurchaseOrdersTest, AnExportCancelledStopsBetweenTwoWholeFiles)
{
    // The last argument is asked whether to go on and answers no once n is 1: the first file is
    // finished, the second not begun.
    const stock::ExportOutcome outcome = stock::exportPurchaseOrders(state, *dm,
        { 202600001, 202600002 }, QString(), dir.path() + QStringLiteral("/torvel/"), globale::gUAJ,
        globale::gCodeDomaine, [](int n, int) { return n < 1; });
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.written, 1);
    // The file left behind can be read and has its page, so the stop did not cut it short.
    EXPECT_EQ(report_testing::pdfPages(fileOf(202600001)).size(), 1);
    EXPECT_FALSE(QFile::exists(fileOf(202600002)));
}

// A case fills the window's fields, an empty text meaning nothing typed. The flag tells whether a
// single order is asked for, by an and no, or a period, by debut and fin.
struct CheckCase {
    const char* name;
    bool one;
    const char* an;
    const char* no;
    const char* debut;
    const char* fin;
    QString message;
};

TEST_F(PurchaseOrdersTest, TheChecksComeBeforeAnyPrint)
{
    // Puts the purge on 1 February; a period starting on 31 January, the day before, is refused.
    exec({ QStringLiteral("UPDATE ACTIVITE SET ACT_DATEPURGE = '2026-02-01' WHERE ACT_ID = 1") });
    // 16 May is the day after the fixture's today. Order 202600003 exists but is validated, while
    // the window opens on the pending ones, hence G_009.
    const CheckCase cases[] = {
        { "no year", true, "", "1", "", "", msg("CDE_004") },
        { "no number", true, "2026", "", "", "", msg("CDE_001") },
        { "end before start", false, "", "", "10/05/26", "01/05/26", msg("G_005") },
        { "before the purge", false, "", "", "31/01/26", "01/05/26", msg("ART_012") },
        { "after today", false, "", "", "01/05/26", "16/05/26", msg("ART_013") },
        { "an order of another state", true, "2026", "3", "", "", msg("G_009") },
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so no field is left over from the one before.
        TfmVoirBonsDeCommande window(state, *dm);
        window.lstListeeditions->setCurrentRow(c.one ? 1 : 0);
        // In the "no year" case this erases the year prefilled. The period cases leave both fields
        // empty and are not refused for it: the number is checked for a single order alone.
        window.edtan->setText(QString::fromLatin1(c.an));
        window.edtno->setText(QString::fromLatin1(c.no));
        window.mskDateDebut->setText(QString::fromLatin1(c.debut));
        window.mskDateFin->setText(QString::fromLatin1(c.fin));
        forms::ModalScript script;
        script.answer(QMessageBox::Ok);
        window.btnImprimerClick();
        // Exactly one box: the first check that fails ends the attempt.
        EXPECT_EQ(script.texts(), QStringList { c.message });
    }
    EXPECT_TRUE(printer.jobs().empty());
}

TEST_F(PurchaseOrdersTest, TheOrderPickedFillsTheNumber)
{
    TfmVoirBonsDeCommande window(state, *dm);
    window.lstListeeditions->setCurrentRow(1);
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmListeCommandes"), [&](QDialog& d) {
        auto* grid = child<QTableWidget>(d, "RxDBgrdCommande");
        // The pending orders, sorted by supplier name.
        ASSERT_EQ(grid->rowCount(), 2);
        // The header's signal is raised directly, in place of a click on the supplier column.
        // LAITERIE then comes first, which puts 202600002 above 202600001.
        QMetaObject::invokeMethod(grid->horizontalHeader(), "sectionClicked", Q_ARG(int, 3));
        EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("LAITERIE"));
        grid->selectRow(0);
        click(d, QStringLiteral("btnOK"));
    });
    window.spdNoCommandeClick();
    EXPECT_TRUE(script.done());
    // The number picked is split into the year and the sequence without its zeros: 202600002 gives
    // 2026 and 2.
    EXPECT_EQ(window.edtan->text(), QStringLiteral("2026"));
    EXPECT_EQ(window.edtno->text(), QStringLiteral("2"));
    EXPECT_EQ(window.edtNoCommande->text(), QStringLiteral("202600002"));
    EXPECT_EQ(state.FAppelListeCommandes, QChar(u'B'));
}

TEST_F(PurchaseOrdersTest, TheMenuItemOpensTheWindow)
{
    stock::registerOrdersMenuHandlers();
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmVoirBonsDeCommande"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Bons de commande"));
        // The defaults other tests rely on: the year 2026 and the pending orders.
        EXPECT_EQ(child<QLineEdit>(d, "edtan")->text(), QStringLiteral("2026"));
        EXPECT_TRUE(child<QRadioButton>(d, "rdbAttente")->isChecked());
        click(d, QStringLiteral("btnFermer"));
    });
    runMenuItem(QStringLiteral("mitVABonscommande"));
    EXPECT_TRUE(script.done());
}

} // namespace
