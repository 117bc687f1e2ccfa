/*
 * Drives the switch-over's windows as a user would, with real key and mouse events on a prepared
 * test database, and then checks the rows and the version state they leave. Because the dialogs
 * and message boxes are modal, each test first queues its handlers and answers in a ModalScript,
 * then triggers the list action or opens the window, and looks at the script and the database once
 * that call returns. Tests of later steps set the version state directly instead of playing the
 * earlier steps.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "milkswitch/CategoryCombo.h"
#include "milkswitch/TdmStructureBD.h"
#include "milkswitch/TfrmDetailArticle.h"
#include "milkswitch/TfrmDetailCategorie.h"
#include "milkswitch/TfrmValidation.h"
#include "milkswitch/TfrmVisuBasculeArticle.h"
#include "milkswitch/TfrmVisuBasculeCategorie.h"
#include "milkswitch/VersionStates.h"
#include "milkswitch/kit/NumberEdit.h"
#include "milkswitch/tests/OlderStock.h"
#include "platform/forms/testing/ModalScript.h"

using namespace milkswitch;
using testing_db::rows;
using testing_db::scalar;

namespace
{

class StepWindows : public milkswitchtest::OlderStock
{
protected:
    void SetUp() override
    {
        OlderStock::SetUp();
        // The articles go in before InitialiseBascule, so that the preparation runs over a stock
        // that already has them.
        milkswitchtest::seedArticles(*d);
        TdmStructureBD(*d).InitialiseBascule();
    }

    int keyOf(const QString& code)
    {
        return scalar(*d, "select lai_id from onilait where lai_code = :C", { { "C", code } })
            .toInt();
    }

    // Follows new_onilait from the old category to the new one it points to, and returns that code
    // trimmed so that it compares with a plain literal.
    QString mappingOf(const QString& oldCode)
    {
        return scalar(*d,
            "select trim(n.lai_code) from old_onilait o join onilait n "
            "on n.lai_id = o.new_onilait where o.lai_code = :C",
            { { "C", oldCode } })
            .toString();
    }

    // Clears the text first, so that nothing remains of the previous completion, then sends the
    // keys one by one: the combo has to search after each key, as it does for a user.
    static void type(QComboBox* combo, const QString& text)
    {
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), text);
    }
};

} // namespace

TEST_F(StepWindows, categoryDetailSearchesAsTheUserTypesAndSavesRowAfterRow)
{
    TfrmVisuBasculeCategorie list(*d);
    EXPECT_EQ(list.qrGrilleVisu().recordCount(), 7);
    list.Positionne(6); // old category I, next to last
    forms::ModalScript script;
    // The handler runs while the dialog is open, inside the trigger() below. The cast relies on
    // the dialog of this name being a TfrmDetailCategorie.
    script.dialog("frmDetailCategorie", [&](QDialog& dialog) {
        auto& detail = static_cast<TfrmDetailCategorie&>(dialog);
        EXPECT_EQ(detail.edOldCode->text(), "I");
        EXPECT_EQ(detail.edOldMontant->text(), "1.6314");
        // "I" is the old category I, not the first code beginning with I.
        type(detail.cbNewCode, "i");
        EXPECT_EQ(detail.cbNewCode->currentText(), "I - Fromages à pâte pressée");
        type(detail.cbNewCode, "IA");
        EXPECT_EQ(detail.cbNewCode->currentText(), "IA - Lait nature traité thermiquement");
        // The two typed characters stay outside the selection, which starts at the completed part:
        // a further key replaces the completion and not what was typed.
        EXPECT_EQ(detail.cbNewCode->lineEdit()->selectionStart(), 2);
        EXPECT_EQ(detail.edNewMontant->text(), "0.18150");
        // A text that is no category: nothing can be saved.
        type(detail.cbNewCode, "ZZ");
        EXPECT_EQ(detail.cbNewCode->selected(), nullptr);
        EXPECT_FALSE(detail.BtOk->isEnabled());
        EXPECT_FALSE(detail.BtAppliquer->isEnabled());
        EXPECT_TRUE(detail.edNewUnite->text().isEmpty());
        // "OK + Suivant" saves I onto IV and shows V, the last one; there it saves and closes.
        type(detail.cbNewCode, "IV");
        QTest::mouseClick(detail.BtAppliquer, Qt::LeftButton);
        EXPECT_TRUE(detail.isVisible());
        EXPECT_EQ(detail.edOldCode->text(), "V");
        EXPECT_EQ(detail.IdAncien, 7);
        // The trailing space matches the start of the label "V - ...", so the text designates V
        // itself and no longer code beginning with V.
        type(detail.cbNewCode, "V ");
        EXPECT_EQ(detail.cbNewCode->currentText(),
            "V - Fromages ne relevant pas des catégories III et IV");
        QTest::mouseClick(detail.BtAppliquer, Qt::LeftButton);
    });
    list.ActionModifier->trigger();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(mappingOf("I"), "IV");
    EXPECT_EQ(mappingOf("V"), "V");
    // Saving from the dialog is enough to move the state on; the list has also followed the dialog
    // to its last row, key 7.
    EXPECT_EQ(LitVersion(*d), kVersionMappingEntered);
    EXPECT_EQ(list.CleCourante(), 7);
}

TEST_F(StepWindows, validatingTheMappingFollowsTheState)
{
    TfrmVisuBasculeCategorie list(*d);
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    list.ActionValider->trigger();
    // No mapping has been saved yet, so the action stops at this message without asking for
    // confirmation.
    EXPECT_EQ(
        script.texts(), QStringList({ "Aucune saisie de basculement de catégorie effectuée." }));

    {
        // The mapping is saved without the dialog and committed before the action runs again: old
        // category 1, that of article 1, goes to IA.
        db::Save save(*d);
        MajNouvelleCategorie(save, 1, keyOf("IA"));
        save.commit();
    }
    script.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    list.ActionValider->trigger();
    // texts() keeps growing over the whole test; mid(1) skips the message of the first attempt.
    EXPECT_EQ(script.texts().mid(1),
        QStringList({ "Voulez-vous effectuer la validation de la saisie de la bascule Onilait par "
                      "catégorie?",
            "Validation de la saisie de basculement de catégorie terminée." }));
    EXPECT_EQ(LitVersion(*d), kVersionMappingValidated);
    EXPECT_EQ(scalar(*d, "select new_lai_id from article where art_id = 1").toInt(), keyOf("IA"));

    // One answer is enough now: the mapping is already validated, so no question comes before the
    // message.
    script.answer(QMessageBox::Ok);
    list.ActionValider->trigger();
    EXPECT_EQ(script.texts().last(),
        "Validation de la saisie de la bascule Onilait par catégorie déjà effectuée.");
}

TEST_F(StepWindows, articleDetailRefusesANilEquivalenceTypedThenClicked)
{
    MajVersion(*d, kVersionMappingValidated);
    TfrmVisuBasculeArticle list(*d);
    // Building the list is what moves the state from validated to opened; no article has been
    // edited yet.
    EXPECT_EQ(LitVersion(*d), kVersionArticlesOpened);
    // By label: Crème dessert, Fromage, Lait, Yaourt; the article without category is absent.
    EXPECT_EQ(list.qrGrilleVisu().recordCount(), 4);
    list.Positionne(4);
    // Taken before the dialog opens, to show later that the refused OK wrote nothing.
    const QStringList before = rows(*d, "select new_lai_id, new_art_eqm from article order by 1");
    forms::ModalScript script;
    script.dialog("frmDetailArticle", [&](QDialog& dialog) {
        auto& detail = static_cast<TfrmDetailArticle&>(dialog);
        EXPECT_EQ(detail.edCode->text(), "CRE01");
        EXPECT_TRUE(detail.ChOnilait->isChecked());
        EXPECT_EQ(detail.cbNewcode->currentText(), "D - Desserts lactés");
        EXPECT_EQ(detail.edNewMesure->text(), "1.00000");
        // A comma, a French keyboard's decimal key, is the separator: pasted, it goes in as ".".
        QApplication::clipboard()->setText(QStringLiteral("1,02"));
        detail.edNewMesure->selectAll();
        detail.edNewMesure->paste();
        EXPECT_EQ(detail.edNewMesure->text(), "1.02");
        // Above 999.99999 the user is told while typing; the value stays his.
        detail.edNewMesure->selectAll();
        // The keys give 1, 10, 100, then 1000: only the last passes the limit, so one message box
        // appears, the first of the two answers queued below.
        QTest::keyClicks(detail.edNewMesure, "1000");
        EXPECT_EQ(detail.edNewMesure->Value(), 1000);
        detail.edNewMesure->selectAll();
        QTest::keyClicks(detail.edNewMesure, "0");
        // Zero raises no message while it is typed; it is OK that refuses it, with the second
        // message, and keeps the dialog open.
        QTest::mouseClick(detail.BtOk, Qt::LeftButton);
        EXPECT_TRUE(detail.isVisible());
        EXPECT_EQ(rows(*d, "select new_lai_id, new_art_eqm from article order by 1"), before);
        // Out of the milk subsidy, the same equivalence is accepted.
        detail.ChOnilait->click();
        EXPECT_FALSE(detail.cbNewcode->isEnabled());
        QTest::mouseClick(detail.BtOk, Qt::LeftButton);
    });
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    list.ActionModifier->trigger();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(),
        QStringList({ "L'équivalence mesure est limitée à 999.99999",
            "L'équivalence mesure doit être supérieure à zéro." }));
    // Leaving the subsidy stores a null category and an equivalence of zero.
    EXPECT_EQ(rows(*d, "select new_lai_id, new_art_eqm from article where art_id = 4"),
        QStringList({ "<null>|0.00000" }));
}

// On a French keyboard the decimal key gives a comma: "1,02" typed over the equivalence is
// stored as 1.02, not as 102.
TEST_F(StepWindows, articleDetailStoresAnEquivalenceTypedWithAComma)
{
    MajVersion(*d, kVersionMappingValidated);
    TfrmVisuBasculeArticle list(*d);
    list.Positionne(4);
    forms::ModalScript script;
    script.dialog("frmDetailArticle", [&](QDialog& dialog) {
        auto& detail = static_cast<TfrmDetailArticle&>(dialog);
        detail.edNewMesure->selectAll();
        // Goes through the key events, where the test above pastes the same text.
        QTest::keyClicks(detail.edNewMesure, "1,02");
        EXPECT_EQ(detail.edNewMesure->text(), "1.02");
        QTest::mouseClick(detail.BtOk, Qt::LeftButton);
    });
    list.ActionModifier->trigger();
    EXPECT_TRUE(script.done());
    EXPECT_EQ(
        rows(*d, "select new_art_eqm from article where art_id = 4"), QStringList({ "1.02000" }));
}

TEST_F(StepWindows, validationDialogEndsTheSwitchOver)
{
    MajVersion(*d, kVersionMappingValidated);
    forms::ModalScript script;
    // Another program attached when the user validates: refused, nothing written.
    script.dialog("frmValidation", [](QDialog& dialog) {
        auto& v = static_cast<TfrmValidation&>(dialog);
        QTest::mouseClick(v.btValider, Qt::LeftButton);
        EXPECT_TRUE(v.isVisible());
        QTest::mouseClick(v.BoutonAnnuler1, Qt::LeftButton);
    });
    // Yes goes to the question about the remaining categories, Ok to the message that refuses.
    script.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    EXPECT_FALSE(OuvreValidation(*d, [] { return QStringLiteral("Quelqu'un travaille."); }));
    EXPECT_EQ(LitVersion(*d), kVersionMappingValidated);

    script.dialog("frmValidation", [](QDialog& dialog) {
        QTest::mouseClick(static_cast<TfrmValidation&>(dialog).btValider, Qt::LeftButton);
    });
    script.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
    // An empty text from the callback means that nobody else is working, so the validation goes
    // through and the call returns true.
    EXPECT_TRUE(OuvreValidation(*d, [] { return QString(); }));
    EXPECT_TRUE(script.done());
    // The first two texts belong to the refused attempt. No category was mapped here, so the
    // articles still hold all four old codes.
    EXPECT_EQ(script.texts().mid(2),
        QStringList({ "Il reste des articles associés aux catégories : A, C, D, V\rConfirmez-vous"
                      "\u00A0?",
            "Validation terminée." }));
    EXPECT_EQ(LitVersion(*d), kVersionFinished);
}
