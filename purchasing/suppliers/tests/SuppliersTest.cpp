// The supplier list: its order, its pick lists, and the deletion of a supplier.
#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include "platform/forms/Messages.h"
#include "purchasing/suppliers/SuppliersMenu.h"
#include "purchasing/suppliers/TfmFournisseurs.h"
#include "stockcore/testing/StockTest.h"

using namespace stocktest;
using stock::TfmFournisseurs;

namespace
{

// The line break at the end belongs to the expected text, since the tests compare whole message
// texts for equality.
const QString kQuestion = QStringLiteral("Voulez-vous vraiment supprimer ce fournisseur ?\n");

// The tests share one starting state: supplier 1 is the usual supplier of two articles, supplier 2
// of one, suppliers 3 and 10 of none. Only supplier 2 has a turnover.
class SuppliersTest : public ReferenceTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the statements below run on the database it
        // prepares.
        ReferenceTest::SetUp();
        // Suppliers 1, 2, 3 and 10: 10 comes before 1 by name.
        exec({
            QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES ('kg')"),
            QStringLiteral("INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE, FOU_NOCLIENT, FOU_CAHT) "
                           "VALUES (1, 'PRIMEURS DU LAC', 'C9', 0)"),
            QStringLiteral("INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE, FOU_NOCLIENT, FOU_CAHT) "
                           "VALUES (2, 'LAITERIE DU VAL', 'C1', 120.5)"),
            QStringLiteral("INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE, FOU_NOCLIENT, FOU_CAHT) "
                           "VALUES (3, 'BOUCHERIE CENTRALE', 'C5', 0)"),
            QStringLiteral("INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE, FOU_NOCLIENT, FOU_CAHT) "
                           "VALUES (10, 'ALPHA FRAIS', 'C3', 0)"),
            QStringLiteral("SET GENERATOR GEN_FOURNISSEUR_ID TO 10"),
            QStringLiteral(
                "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, FOU_ID) "
                "VALUES (1, 'POM01', 'Pommes', 1, 1, 1)"),
            QStringLiteral(
                "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, FOU_ID) "
                "VALUES (2, 'POI01', 'Poires', 1, 1, 1)"),
            QStringLiteral(
                "INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, FOU_ID) "
                "VALUES (3, 'LAI01', 'Lait', 1, 1, 2)"),
        });
    }

    // The list opened on supplier `fouId`.
    std::unique_ptr<TfmFournisseurs> listOn(qint64 fouId)
    {
        // The form is built but not shown: the tests call its click methods themselves. The checks
        // here do not stop the test, so a supplier that is not found is reported and the list
        // stays on whatever row it had.
        auto list = std::make_unique<TfmFournisseurs>(state, *dm);
        EXPECT_EQ(list->modalResult(), forms::mrOk);
        EXPECT_TRUE(dm->ibdsFou.locate(QStringLiteral("FOU_ID"), db::Value(fouId)));
        return list;
    }
    // The text given to count() follows FROM, which is why other calls can add a WHERE to the
    // table name.
    qint64 suppliers() { return count(QStringLiteral("FOURNISSEUR")); }
};

// One way of being referred to: the rows to insert, the supplier to delete and the messages that
// must refuse it.
struct Reference {
    const char* name;
    QStringList rows; // what refers to supplier 1 or 2
    qint64 fouId;
    // In the order the messages must appear, as the texts are compared as one ordered list.
    std::vector<const char*> codes;
};

TEST_F(SuppliersTest, ASupplierStillReferredToStaysWithEveryReasonTold)
{
    // In the first case only the movement is inserted, the turnover being the 120.5 that SetUp
    // gave supplier 2, hence two codes. In the second, the planned purchase has supplier 3 in
    // FOU_ID and supplier 1 only in PAA_IDFOU2, so a check of FOU_ID alone would miss it.
    const Reference references[] = {
        { "an entry and a turnover",
            { QStringLiteral("INSERT INTO MOUVEMENT (MVT_DATE, ART_ID, ACT_ID, FOU_ID, MVT_TYPE, "
                             "MVT_QUANTITE, MVT_TVA) "
                             "VALUES ('2026-03-02', 3, 1, 2, 'E', 10, 5.5)") },
            2, { "FOU_004", "FOU_002" } },
        { "the replacement supplier of a planned purchase",
            { QStringLiteral("INSERT INTO MARCHE (MAR_ID, MAR_CODE, MAR_LIBELLE, MAR_DEBUT, "
                             "MAR_FIN, MAR_TYPE) VALUES (1, 'M01', 'FRUITS', '2026-01-01', "
                             "'2026-12-31', 'GC')"),
                QStringLiteral("INSERT INTO PAA (MAR_ID, ART_ID, FOU_ID, PAA_PAA, PAA_IDFOU2) "
                               "VALUES (1, 1, 3, 100, 1)") },
            1, { "FOU_003" } },
        { "an order",
            { QStringLiteral("INSERT INTO COMMANDE (CDE_ID, FOU_ID, CDE_ETAT, CDE_DATE) VALUES "
                             "(202600001, 1, 'A', '2026-03-02')") },
            1, { "FOU_007" } },
    };
    for (const Reference& r : references) {
        SCOPED_TRACE(r.name);
        // Clears the previous case, so that its rows add no reason to this one. PAA goes before
        // MARCHE, whose MAR_ID it carries.
        exec({ QStringLiteral("DELETE FROM MOUVEMENT"), QStringLiteral("DELETE FROM PAA"),
            QStringLiteral("DELETE FROM MARCHE"), QStringLiteral("DELETE FROM COMMANDE") });
        exec(r.rows);
        auto list = listOn(r.fouId);
        forms::ModalScript script;
        script.answer(QMessageBox::Yes);
        QStringList told { kQuestion };
        // One OK per reason: each is told in a message of its own, after the question has been
        // answered with Yes.
        for (const char* code : r.codes) {
            script.answer(QMessageBox::Ok);
            told << msg(code);
        }
        list->btnSupprimerClick();
        EXPECT_EQ(script.texts(), told);
        EXPECT_EQ(suppliers(), 4);
        // A refused deletion must not have detached any article on the way.
        EXPECT_EQ(count(QStringLiteral("ARTICLE WHERE FOU_ID IS NULL")), 0);
        // The list is read again, from its first supplier.
        EXPECT_EQ(dm->ibdsFou.value(QStringLiteral("FOU_ID")).toInt64(), 1);
    }
}

TEST_F(SuppliersTest, AFreeSupplierGoesWithItsArticlesUsualSupplierInOneSave)
{
    auto list = listOn(1);
    {
        // This script ends with its block, before the next one starts. The menu action asks the
        // same question as the button, and No leaves the four suppliers.
        forms::ModalScript script;
        script.answer(QMessageBox::No);
        list->Supprimer2->trigger();
        EXPECT_EQ(suppliers(), 4);
    }
    forms::ModalScript script;
    script.answer(QMessageBox::Yes);
    list->btnSupprimerClick();
    EXPECT_EQ(script.texts(), QStringList { kQuestion });
    EXPECT_EQ(suppliers(), 3);
    EXPECT_EQ(count(QStringLiteral("FOURNISSEUR WHERE FOU_ID = 1")), 0);
    // Articles 1 and 2 have lost their supplier while article 3 keeps supplier 2: only the deleted
    // supplier's articles are touched.
    EXPECT_EQ(count(QStringLiteral("ARTICLE WHERE FOU_ID IS NULL")), 2);
    EXPECT_EQ(count(QStringLiteral("ARTICLE WHERE FOU_ID = 2")), 1);
    // Both pick lists are filled again after the deletion, otherwise a supplier that is gone could
    // still be picked.
    EXPECT_EQ(list->RxDBCmbCodeFou->count(), 3);
    EXPECT_EQ(list->RxDBCmbLibelleFou->findText(QStringLiteral("PRIMEURS DU LAC")), -1);
}

TEST_F(SuppliersTest, AFailedDeletionKeepsTheArticlesUsualSupplier)
{
    // The supplier's own deletion is made to fail, so whatever the same save did to the articles
    // has to be undone with it.
    refuse(QStringLiteral("FOURNISSEUR"), QStringLiteral("DELETE"));
    auto list = listOn(1);
    forms::ModalScript script;
    script.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    list->btnSupprimerClick();
    EXPECT_EQ(script.texts(), (QStringList { kQuestion, msg("G_003") }));
    EXPECT_EQ(suppliers(), 4);
    EXPECT_EQ(count(QStringLiteral("ARTICLE WHERE FOU_ID = 1")), 2);
}

TEST_F(SuppliersTest, TitlesSortAndThePickListsFollowEachOther)
{
    auto list = listOn(1);
    EXPECT_EQ(list->RxDBCmbCodeFou->count(), 4);
    EXPECT_EQ(list->RxDBCmbLibelleFou->itemText(0), QStringLiteral("ALPHA FRAIS"));
    // The numbers are in numeric order, 1, 2, 3, 10. Sorted as text, 10 would come second and the
    // last would be 3.
    EXPECT_EQ(list->RxDBCmbCodeFou->itemText(3), QStringLiteral("10"));

    // Ordered by name, the number 1 picked moves to whichever of 1 and 10 comes first by
    // name: here 10.
    list->RxDBgrdFournisseursTitleClick(1);
    EXPECT_EQ(dm->ibdsFou.value(QStringLiteral("FOU_ID")).toInt(), 10);
    list->RxDBgrdFournisseursTitleClick(1);
    // The text "1" begins both 1 and 10, and the first match in the grid's order wins. Reaching
    // supplier 1 therefore needs PRIMEURS DU LAC ahead of ALPHA FRAIS, the reverse of the order
    // the first click gave.
    pick(list->RxDBCmbCodeFou, QStringLiteral("1"));
    EXPECT_EQ(list->RxDBCmbLibelleFou->currentText(), QStringLiteral("PRIMEURS DU LAC"));
    EXPECT_EQ(dm->ibdsFou.value(QStringLiteral("FOU_ID")).toInt(), 1);

    // By number, the name picked finds its number.
    list->RxDBgrdFournisseursTitleClick(0);
    pick(list->RxDBCmbLibelleFou, QStringLiteral("LAITERIE DU VAL"));
    EXPECT_EQ(list->RxDBCmbCodeFou->currentText(), QStringLiteral("2"));
    EXPECT_EQ(dm->ibdsFou.value(QStringLiteral("FOU_ID")).toInt(), 2);

    // By customer code.
    list->RxDBgrdFournisseursTitleClick(2);
    // C1 belongs to supplier 2, who is first neither by number nor by name, so this result can
    // only come from the order by customer code.
    dm->ibdsFou.first();
    EXPECT_EQ(dm->ibdsFou.value(QStringLiteral("FOU_NOCLIENT")).toString(), QStringLiteral("C1"));
}

TEST_F(SuppliersTest, AnAddedSupplierIsTheCurrentOneAndAnEmptyListOffersOnlyTheAdd)
{
    // The articles go first, since they refer to the suppliers.
    exec({ QStringLiteral("DELETE FROM ARTICLE"), QStringLiteral("DELETE FROM FOURNISSEUR") });
    // Built directly, because listOn would have no supplier to find.
    TfmFournisseurs list(state, *dm);
    EXPECT_FALSE(list.btnModifier->isEnabled());
    EXPECT_FALSE(list.btnSupprimer->isEnabled());
    EXPECT_FALSE(list.Modifier2->isEnabled());
    {
        // Calling the methods directly goes round the disabled buttons, so each must itself do
        // nothing on an empty list.
        forms::ModalScript script; // nothing is asked
        list.btnSupprimerClick();
        list.btnModifierClick();
    }
    forms::ModalScript script;
    // The function runs when the dialog opens, inside btnAjouterClick, so it has to be queued
    // beforehand.
    script.dialog(QStringLiteral("fmModifierFournisseur"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Création d'un nouveau fournisseur"));
        type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("Maraîcher"));
        click(d, QStringLiteral("btnOK"));
    });
    list.btnAjouterClick();
    // Without this, a dialog that never opened would pass unnoticed, as the checks in the function
    // would not have run.
    EXPECT_TRUE(script.done());
    // The name is stored in capitals, the accented letter included, and the list stands on the new
    // row.
    EXPECT_EQ(
        dm->ibdsFou.value(QStringLiteral("FOU_LIBELLE")).toString(), QStringLiteral("MARAÎCHER"));
    EXPECT_TRUE(list.btnModifier->isEnabled());
    EXPECT_EQ(list.RxDBCmbLibelleFou->count(), 1);
}

TEST_F(SuppliersTest, TheMenuItemOpensTheList)
{
    // Registering comes first: it ties the menu item to the code that opens the list.
    stock::registerSuppliersMenuHandlers();
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmFournisseurs"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Gestion des fournisseurs"));
        click(d, QStringLiteral("btnFermer"));
    });
    runMenuItem(QStringLiteral("mitGAFournisseurs"));
    EXPECT_TRUE(script.done());
    // Closing the list must not leave ibtFou active behind it.
    EXPECT_FALSE(dm->ibtFou.active());
}

} // namespace
