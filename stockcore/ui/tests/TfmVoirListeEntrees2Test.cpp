/*
 * Checks a modal Oui/Non confirmation dialog: its initial texts, the answer left in its radio
 * group, and the static ask() call that returns that answer. Tests that open the dialog first
 * queue a handler in a ModalScript under the dialog's name; the handler then plays the user while
 * the modal call is running. The answer is the radio group's item index, 0 for Oui and 1 for Non,
 * whichever way the dialog was closed.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/forms/DBRadioGroup.h"
#include "platform/forms/testing/ModalScript.h"
#include "stockcore/ui/TfmVoirListeEntrees2.h"

namespace
{

TEST(TfmVoirListeEntrees2, ShowsTheDesignedTextsWithOuiPreselected)
{
    // The dialog is not shown here, so the checks see the state its construction leaves.
    TfmVoirListeEntrees2 dialog;
    EXPECT_EQ(dialog.windowTitle(), "Edition de la liste des entrées");
    EXPECT_EQ(dialog.lblquestion->text(), "L'édition de la liste des entrées est-elle correcte ?");
    EXPECT_TRUE(dialog.lblquestion2->text().isEmpty());
    EXPECT_EQ(dialog.rdgChoix->title(), "Votre Choix");
    // ASSERT ends the test on a wrong count, so the button(0) and button(1) lookups below are not
    // reached with a bad index.
    ASSERT_EQ(dialog.rdgChoix->count(), 2);
    EXPECT_EQ(dialog.rdgChoix->button(0)->text(), "Oui");
    EXPECT_EQ(dialog.rdgChoix->button(1)->text(), "Non");
    EXPECT_EQ(dialog.rdgChoix->itemIndex(), 0);
    EXPECT_TRUE(dialog.rdgChoix->button(0)->isChecked());
    // findChild searches by Qt object name, so this ties each name to the widget held in the
    // public member.
    EXPECT_EQ(dialog.findChild<QPushButton*>("btnOK"), dialog.btnOK);
    EXPECT_EQ(dialog.findChild<QPushButton*>("btnAide"), dialog.btnAide);
}

// What the user does in the dialog, and the answer the caller reads.
struct AnswerCase {
    const char* name;
    std::function<void(TfmVoirListeEntrees2&)> act;
    // Item index after closing: 0 is Oui, 1 is Non.
    int expected;
};

class Answers : public ::testing::TestWithParam<AnswerCase>
{
};

TEST_P(Answers, TheAnswerIsReadFromTheRadioGroupWhateverClosedTheDialog)
{
    forms::ModalScript script; // a message box would fail the test: closing asks nothing
    // Must be queued before showModal(), which returns only once the dialog is closed. The
    // static_cast is unchecked and relies on the name matching this dialog type.
    script.dialog("fmVoirListeEntrees2",
        [](QDialog& d) { GetParam().act(static_cast<TfmVoirListeEntrees2&>(d)); });
    TfmVoirListeEntrees2 dialog;
    dialog.showModal();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.rdgChoix->itemIndex(), GetParam().expected);
}

// Clicks the button as a user would instead of setting the index, so the group's own reaction to a
// click is exercised too.
void chooseNon(TfmVoirListeEntrees2& d)
{
    d.rdgChoix->button(1)->click();
}

INSTANTIATE_TEST_SUITE_P(Cases, Answers,
    ::testing::Values(
        AnswerCase { "OkUntouchedConfirms", [](TfmVoirListeEntrees2& d) { d.btnOK->click(); }, 0 },
        AnswerCase { "NonThenOk",
            [](TfmVoirListeEntrees2& d) {
                chooseNon(d);
                d.btnOK->click();
            },
            1 },
        AnswerCase { "CloseBoxUntouchedConfirms", [](TfmVoirListeEntrees2& d) { d.close(); }, 0 },
        AnswerCase { "NonThenCloseBox",
            [](TfmVoirListeEntrees2& d) {
                chooseNon(d);
                d.close();
            },
            1 },
        AnswerCase { "NonThenOuiThenCloseBox",
            [](TfmVoirListeEntrees2& d) {
                // The index goes from 0 to 1 and back to 0, so the close box must yield the last
                // choice, not the first change.
                chooseNon(d);
                d.rdgChoix->button(0)->click();
                d.close();
            },
            0 },
        AnswerCase { "HelpShowsNothing",
            [](TfmVoirListeEntrees2& d) {
                d.btnAide->click();
                // Help must leave the dialog open; the OK click after it is what ends the modal
                // call.
                EXPECT_TRUE(d.isVisible());
                d.btnOK->click();
            },
            0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TfmVoirListeEntrees2, EachEditionGetsAFreshDialogWithItsCallersTexts)
{
    forms::ModalScript script;
    // The two handlers stand in the order of the two ask() calls below.
    script
        .dialog("fmVoirListeEntrees2",
            [](QDialog& d) {
                auto& dlg = static_cast<TfmVoirListeEntrees2&>(d);
                EXPECT_EQ(dlg.windowTitle(), "EDITION DES BONS DE COMMANDE");
                EXPECT_EQ(
                    dlg.lblquestion->text(), "L'EDITION DES BONS DE COMMANDE EST-ELLE CORRECTE ?");
                EXPECT_TRUE(dlg.lblquestion2->text().isEmpty());
                // Leaves Non selected at closing, so the first ask() returns 1 and the second
                // dialog can show that it starts again at 0.
                chooseNon(dlg);
                dlg.btnOK->click();
            })
        .dialog("fmVoirListeEntrees2", [](QDialog& d) {
            auto& dlg = static_cast<TfmVoirListeEntrees2&>(d);
            EXPECT_EQ(dlg.windowTitle(), "EDITION DE LA FCJ");
            EXPECT_EQ(dlg.lblquestion->text(),
                "L'édition de la FCJ EST-ELLE CORRECTE ? (Elle doit comprendre: les MVTS) ");
            // The adjacent literals join into one string, equal to the third argument of the
            // second ask(), trailing space included.
            EXPECT_EQ(dlg.lblquestion2->text(),
                "de stock, les menus + le crédit nourriture et les indicateurs journ. de "
                "gestion). ");
            EXPECT_EQ(dlg.rdgChoix->itemIndex(), 0); // nothing carried over from the "Non" before
            dlg.btnOK->click();
        });
    EXPECT_EQ(TfmVoirListeEntrees2::ask("EDITION DES BONS DE COMMANDE",
                  "L'EDITION DES BONS DE COMMANDE EST-ELLE CORRECTE ?"),
        1);
    EXPECT_EQ(
        TfmVoirListeEntrees2::ask("EDITION DE LA FCJ",
            "L'édition de la FCJ EST-ELLE CORRECTE ? (Elle doit comprendre: les MVTS) ",
            "de stock, les menus + le crédit nourriture et les indicateurs journ. de gestion). "),
        0);
}

TEST(TfmVoirListeEntrees2, ACallerThatSetsNothingAsksWithTheDesignedTexts)
{
    forms::ModalScript script;
    script.dialog("fmVoirListeEntrees2", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Edition de la liste des entrées");
        static_cast<TfmVoirListeEntrees2&>(d).btnOK->click();
    });
    // With no arguments the designed title stays, and OK on the preselected Oui gives 0.
    EXPECT_EQ(TfmVoirListeEntrees2::ask(), 0);
}

} // namespace
