// The supplier dialog, as the "+" buttons and the supplier list open it.
#include <QCheckBox>
#include <QTabWidget>

#include "platform/forms/Messages.h"
#include "stockcore/reference/TfmModifierFournisseur.h"
#include "stockcore/testing/StockTest.h"
#include "stockcore/ui/FormRoutines.h"

using namespace stocktest;
using stock::TfmModifierFournisseur;

namespace
{

// Each test starts with one supplier, BIOCOOP, whose figures are chosen for how they display: the
// postal code 1000 needs a leading zero, and one weekday is on while another is off.
class SupplierDialogTest : public ReferenceTest
{
protected:
    void SetUp() override
    {
        ReferenceTest::SetUp();
        exec({ QStringLiteral("INSERT INTO FOURNISSEUR (FOU_LIBELLE, FOU_CODEPOSTAL, FOU_LUNDI, "
                              "FOU_JEUDI, FOU_CAHT) VALUES ('BIOCOOP', 1000, 'O', 'N', 1250.5)") });
    }
};

// The key must come from the insert itself. A supplier numbered 100 is added by another connection
// while the dialog is open, so looking up the highest number afterwards would hand back the wrong
// one.
TEST_F(SupplierDialogTest, ACreatedSupplierIsHandedBackByTheKeyItsInsertReturned)
{
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmModifierFournisseur"), [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Création d'un nouveau fournisseur"));
        auto* pages = child<QTabWidget>(d, QStringLiteral("pcFournisseur"));
        EXPECT_EQ(pages->currentWidget()->objectName(), QStringLiteral("tshtCoordonnees"));
        // A new supplier has no turnover to show, so that page stays hidden.
        EXPECT_FALSE(pages->isTabVisible(pages->indexOf(child(d, QStringLiteral("tshtCA")))));
        type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("laiterie du val"));
        // The letter is there to be dropped: "4900a1" has to end up as the number 49001, checked
        // below.
        type(d, QStringLiteral("dbedtCodePostal"), QStringLiteral("4900a1"));
        child<QCheckBox>(d, QStringLiteral("chkMardi"))->setChecked(true);
        child<QCheckBox>(d, QStringLiteral("chkVendredi"))->setChecked(true);
        // Another workstation adds a supplier meanwhile, under a higher number: it is not
        // the one handed back.
        testing_db::exec(*otherWorkstation(),
            { QStringLiteral(
                "INSERT INTO FOURNISSEUR (FOU_ID, FOU_LIBELLE) VALUES (100, 'CASINO')") });
        click(d, QStringLiteral("btnOK"));
    });
    const std::optional<qint64> key = TfmModifierFournisseur::creation(state, *dm, nullptr);
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    ASSERT_TRUE(key);
    EXPECT_EQ(*key,
        scalar(QStringLiteral("SELECT FOU_ID FROM FOURNISSEUR WHERE FOU_LIBELLE = "
                              "'LAITERIE DU VAL'"))
            .toInt64());
    // Makes sure that the other workstation's row really had the higher number, without which this
    // test would prove nothing.
    EXPECT_LT(*key, scalar(QStringLiteral("SELECT MAX(FOU_ID) FROM FOURNISSEUR")).toInt64());
    EXPECT_EQ(globale::gSignetFournisseur, db::Bookmark { db::Value(*key) });
    EXPECT_EQ(dm->ibdsFou.value(QStringLiteral("FOU_ID")).toInt64(), *key);
    // Reads the week from Monday to Sunday as one string: NONNONN has O in second and fifth place,
    // the two days ticked. A day left NULL would make the whole concatenation NULL, so this also
    // shows that unticked days are written as N.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FOU_LUNDI || FOU_MARDI || FOU_MERCREDI || FOU_JEUDI || "
                                    "FOU_VENDREDI || FOU_SAMEDI || FOU_DIMANCHE FROM FOURNISSEUR "
                                    "WHERE FOU_ID = %1")
                         .arg(*key))
                  .toString(),
        QStringLiteral("NONNONN"));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT FOU_CODEPOSTAL FROM FOURNISSEUR WHERE FOU_ID = %1").arg(*key))
            .toInt(),
        49001);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT FOU_CAHT + FOU_CATTC FROM FOURNISSEUR WHERE FOU_ID = %1")
                   .arg(*key))
            .toDouble(),
        0.0);
}

// No answer is scripted, as btnAnnuler closes without the question that closing the window brings.
TEST_F(SupplierDialogTest, ACancelledCreationHandsNothingBackAndWritesNothing)
{
    forms::ModalScript script;
    script.dialog([&](QDialog& d) {
        type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("ALPHA FRAIS"));
        click(d, QStringLiteral("btnAnnuler"));
    });
    EXPECT_FALSE(TfmModifierFournisseur::creation(state, *dm, nullptr));
    EXPECT_TRUE(globale::gSignetFournisseur.empty());
    EXPECT_EQ(count(QStringLiteral("FOURNISSEUR")), 1);
    // The dataset is back to the fixture's supplier alone, so the row begun for the creation is
    // gone from memory too.
    EXPECT_EQ(dm->ibdsFou.recordCount(), 1);
}

TEST_F(SupplierDialogTest, ANameIsRequiredAndMayNotBeAnotherSuppliers)
{
    forms::ModalScript script;
    script
        .dialog([&](QDialog& d) {
            click(d, QStringLiteral("btnOK"));
            // Lower case on purpose: the name must still be recognised as that of BIOCOOP.
            type(d, QStringLiteral("dbedtLibelle"), QStringLiteral("biocoop"));
            click(d, QStringLiteral("btnOK"));
            // The three scripted answers fall in this order: the empty name, the name already
            // used, then the question raised by this close, where Yes abandons the creation.
            d.close(); // the refused OK is no completed OK: the question comes
        })
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::Ok)
        .answer(QMessageBox::Yes);
    EXPECT_FALSE(TfmModifierFournisseur::creation(state, *dm, nullptr));
    EXPECT_EQ(script.texts(),
        (QStringList { QStringLiteral("RAISON SOCIALE DU FOURNISSEUR OBLIGATOIRE."),
            QStringLiteral("FOURNISSEUR EXISTANT DEJA."), forms::kCloseWithoutSavingQuestion }));
    EXPECT_EQ(count(QStringLiteral("FOURNISSEUR")), 1);
}

TEST_F(SupplierDialogTest, AModifiedSupplierKeepsItsNameAndShowsItsFigures)
{
    // Another supplier happens to share the name: keeping it is accepted.
    exec({ QStringLiteral("INSERT INTO FOURNISSEUR (FOU_LIBELLE) VALUES ('BIOCOOP')") });
    // The modification works on the dataset's current row, so the dataset must be open, here
    // standing on supplier 1, before the dialog is asked for.
    ASSERT_TRUE(stock::openIfClosed(dm->ibdsFou));
    forms::ModalScript script;
    script.dialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Modification d'un fournisseur"));
        auto* pages = child<QTabWidget>(d, QStringLiteral("pcFournisseur"));
        EXPECT_TRUE(pages->isTabVisible(pages->indexOf(child(d, QStringLiteral("tshtCA")))));
        // The stored number 1000 is padded to the five digits of a postal code.
        EXPECT_EQ(child<QLineEdit>(d, QStringLiteral("dbedtCodePostal"))->text(),
            QStringLiteral("01000"));
        // The stored 1250.5 is shown with three decimals and a decimal comma.
        EXPECT_EQ(
            child<QLineEdit>(d, QStringLiteral("dbedtCAHT"))->text(), QStringLiteral("1250,500"));
        EXPECT_TRUE(child<QCheckBox>(d, QStringLiteral("chkLundi"))->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, QStringLiteral("chkJeudi"))->isChecked());
        child<QCheckBox>(d, QStringLiteral("chkLundi"))->setChecked(false);
        type(d, QStringLiteral("dbedtVille"), QStringLiteral("Angers"));
        click(d, QStringLiteral("btnOK"));
    });
    EXPECT_EQ(TfmModifierFournisseur::modification(state, *dm, nullptr), forms::mrOk);
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(u'|').toStdString();
    // Both edits in one string: the town keeps its case, unlike the supplier's name, and unticking
    // Monday turned the fixture's O into N.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT FOU_VILLE || FOU_LUNDI FROM FOURNISSEUR WHERE FOU_ID = 1"))
            .toString(),
        QStringLiteral("AngersN"));
    EXPECT_EQ(dm->ibdsFou.value(QStringLiteral("FOU_ID")).toInt(), 1);
    // The bookmark is left set by a creation, to hand the new supplier back, but not by a
    // modification.
    EXPECT_TRUE(globale::gSignetFournisseur.empty());
}

} // namespace
