/*
 * Builds rows and columns of buttons on forms, pages and plain dialogs, then checks their order,
 * names, captions and reaction to Enter and Escape. Most tests run a table of cases, each with
 * fresh windows, and compare the layout with a list of object names. The builders fill button
 * pointers given by address, and a null address leaves that button out. Keys are then typed or
 * buttons clicked on the shown window, and the clicks recorded are compared as an exact list or
 * count, so an unexpected extra click fails too.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/forms/Buttons.h"
#include "platform/forms/Form.h"
#include "platform/forms/testing/ModalScript.h"

namespace
{

// The object names of the buttons of `layout`, in order; a stretch shows as "|".
QStringList shown(const QLayout* layout)
{
    // Nested layouts are neither spacer nor widget and add nothing to the list, so a row must be
    // passed itself, not the layout that holds it.
    QStringList names;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->spacerItem())
            names << QStringLiteral("|");
        else if (item->widget())
            names << item->widget()->objectName();
    }
    return names;
}

// A shown form whose edit has the focus when keys are typed: which buttons they click.
struct TypingForm {
    // Declared before the form, the script is built first and destroyed last, so it is installed
    // for the form's whole life. No step is queued, so a box or dialog that opens fails the test.
    forms::ModalScript script;
    forms::Form form;
    QVBoxLayout* layout = new QVBoxLayout(&form);
    QLineEdit* edit = new QLineEdit(&form);
    QStringList clicked;
    bool watching = false;

    TypingForm() { layout->addWidget(edit); }
    QStringList clickedBy(std::initializer_list<Qt::Key> keys)
    {
        // The handlers are connected on the first call only; connecting again would record each
        // click twice. Buttons must therefore all be in the form before the first call, since
        // later ones would go unnoticed.
        if (!watching)
            for (QPushButton* b : form.findChildren<QPushButton*>())
                form.on(b, &QPushButton::clicked, [this, b] { clicked << b->objectName(); });
        watching = true;
        // Each call reports its own clicks, not those of the call before.
        clicked.clear();
        form.show();
        edit->setFocus();
        // Keys go to the edit, so a recorded click means that the key found its way from there to
        // the button.
        for (Qt::Key key : keys)
            QTest::keyClick(edit, key);
        form.hide();
        return clicked;
    }
};

// The members a dialog keeps its foot row's buttons in.
struct Members {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* help = nullptr;
};

// Null names and an empty OK text must give the standard ones, while given ones are kept exactly.
// Enter and Escape must work under either naming, so they cannot depend on the object names.
TEST(ButtonRow, EnterIsOkEscapeIsAnnulerAndAButtonWithoutMemberIsLeftOut)
{
    struct Case {
        // Names and OK caption given to the row (null, empty: the standard ones).
        const char* ok;
        const char* cancel;
        const char* help;
        QString okText;
        bool withHelp;
        QStringList shown;
        QString okShown;
    };
    // The third case passes no help member, so its list has two names and the row must have two
    // buttons.
    const Case cases[] = {
        { nullptr, nullptr, nullptr, {}, true, { "btnOK", "btnAnnuler", "btnAide" },
            QStringLiteral("OK") },
        { "btbValider", "btbAnnul", "BtnAide", QStringLiteral("Valider"), true,
            { "btbValider", "btbAnnul", "BtnAide" }, QStringLiteral("Valider") },
        { "btbOK", "btbAnnuler", "BtnAide", {}, false, { "btbOK", "btbAnnuler" },
            QStringLiteral("OK") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.join(u' ').toStdString());
        forms::ModalScript script;
        forms::Form form;
        Members m;
        QHBoxLayout* row = forms::okCancelHelpRow(&form,
            { .ok = { &m.ok, c.ok, c.okText },
                .cancel = { &m.cancel, c.cancel },
                .help = { c.withHelp ? &m.help : nullptr, c.help } });
        form.setLayout(row);
        // A stretch has no widget, so the cast gives null and it is passed over; this test
        // compares the buttons alone.
        QStringList names;
        for (int i = 0; i < row->count(); ++i)
            if (auto* b = qobject_cast<QPushButton*>(row->itemAt(i)->widget()))
                names << b->objectName();
        EXPECT_EQ(names, c.shown);
        // The pointers are dereferenced below, so a missing button has to end the test here.
        ASSERT_NE(m.ok, nullptr);
        ASSERT_NE(m.cancel, nullptr);
        EXPECT_EQ(m.ok->objectName(), c.shown[0]);
        EXPECT_EQ(m.cancel->objectName(), c.shown[1]);
        EXPECT_EQ(m.ok->text(), c.okShown);
        EXPECT_EQ(m.cancel->text(), QStringLiteral("Annuler"));
        EXPECT_EQ(m.help != nullptr, c.withHelp);
        // The guard also protects `c.shown[2]`, which does not exist in the case without help.
        if (m.help) {
            EXPECT_EQ(m.help->objectName(), c.shown[2]);
            EXPECT_EQ(m.help->text(), QStringLiteral("Aide"));
        }

        int oks = 0;
        int cancels = 0;
        form.on(m.ok, &QPushButton::clicked, [&] { ++oks; });
        form.on(m.cancel, &QPushButton::clicked, [&] { ++cancels; });
        form.show();
        // The keys go to the form itself here. One click on each button at the end shows that
        // neither key triggers both.
        QTest::keyClick(&form, Qt::Key_Return);
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_EQ(oks, 1);
        EXPECT_EQ(cancels, 1);
        form.hide();
    }
}

// This row has no OK or cancel role: it gives back its layout and its buttons in the order listed,
// and the caption keeps its mnemonic `&`.
TEST(ButtonRow, ANamedRowKeepsItsOrderAndNoButtonTakesTheDefaultForItself)
{
    forms::ModalScript script;
    forms::Form form;
    const forms::NamedButtons row = forms::buttonRow(&form,
        { { "btnAjouter", QStringLiteral("Ajou&ter") },
            { "btnModifier", QStringLiteral("&Modifier") },
            { "btnFermer", QStringLiteral("&Fermer") } });
    form.setLayout(row.layout);
    ASSERT_EQ(row.buttons.size(), 3u);
    QStringList names;
    // Every item is taken to be a widget: a stretch in this row would make `widget()` null and
    // crash the loop.
    for (int i = 0; i < row.layout->count(); ++i)
        names << row.layout->itemAt(i)->widget()->objectName();
    EXPECT_EQ(names, (QStringList { "btnAjouter", "btnModifier", "btnFermer" }));
    EXPECT_EQ(row.buttons[1]->text(), QStringLiteral("&Modifier"));
    // Qt makes a push button auto-default when its parent is a QDialog, and such a button takes
    // Enter once focused; the row must leave both properties off.
    for (QPushButton* b : row.buttons) {
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
    }
}

TEST(ButtonRow, ExtraButtonsStandWhereTheDialogWantsThemAndTakeNeitherEnterNorEscape)
{
    using forms::Before;
    // The members of the extra buttons the cases name.
    QPushButton* paa = nullptr;
    // These pointers outlive the cases. `fermer` and `paa` serve two cases each, so at the second
    // one they still hold the address of a destroyed button until the row fills them again.
    QPushButton* suivant = nullptr;
    QPushButton* fermer = nullptr;
    QPushButton* tous = nullptr;
    QPushButton* aucun = nullptr;
    QPushButton* fin = nullptr;
    struct Case {
        bool withHelp;
        // The list only refers to its elements, which live as long as `cases`; a Case copied out
        // of this test would be left with dangling extras.
        std::initializer_list<forms::ExtraButton> extras;
        QStringList shown;
    };
    // An extra with no place given stands before OK. In the fourth case `btnFin` is meant to
    // precede a help button that is absent, so it ends up after `btnAnnuler`.
    const Case cases[] = {
        { true, { { &paa, "btnPAA", QStringLiteral("&PAA") } },
            { "|", "btnPAA", "btnOK", "btnAnnuler", "btnAide" } },
        { true, { { &suivant, "btnSuivant", QStringLiteral("OK + Suivant"), Before::Cancel } },
            { "|", "btnOK", "btnSuivant", "btnAnnuler", "btnAide" } },
        { true, { { &fermer, "btnFermer", QStringLiteral("&Fermer"), Before::Help } },
            { "|", "btnOK", "btnAnnuler", "btnFermer", "btnAide" } },
        // Several before the same button keep their order; one before a button left out
        // closes the row.
        { false,
            { { &tous, "btnTous", QStringLiteral("&Tous") },
                { &aucun, "btnAucun", QStringLiteral("A&ucun") },
                { &fin, "btnFin", QStringLiteral("Fin"), Before::Help } },
            { "|", "btnTous", "btnAucun", "btnOK", "btnAnnuler", "btnFin" } },
        // Listed out of the row's order, they come back in the row's order.
        { true,
            { { &fermer, "btnFermer", QStringLiteral("&Fermer"), Before::Help },
                { &paa, "btnPAA", QStringLiteral("&PAA") } },
            { "|", "btnPAA", "btnOK", "btnAnnuler", "btnFermer", "btnAide" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.join(u' ').toStdString());
        // A new form for each case also starts with no handlers connected, so the buttons of this
        // row get watched.
        TypingForm t;
        Members m;
        QHBoxLayout* row = forms::okCancelHelpRow(&t.form,
            { .ok = { &m.ok },
                .cancel = { &m.cancel },
                .help = { c.withHelp ? &m.help : nullptr } },
            c.extras);
        t.layout->addLayout(row);
        EXPECT_EQ(shown(row), c.shown);
        // Each extra button is in its member, the one of its name in the row.
        for (const forms::ExtraButton& extra : c.extras) {
            ASSERT_NE(*extra.button, nullptr) << extra.name;
            // Not being null proves little for a pointer reused from an earlier case; matching the
            // child found by name in this form shows that it was filled now.
            EXPECT_EQ(
                *extra.button, t.form.findChild<QPushButton*>(QString::fromLatin1(extra.name)));
            EXPECT_EQ((*extra.button)->objectName(), QString::fromLatin1(extra.name));
            EXPECT_EQ((*extra.button)->text(), extra.text);
        }
        EXPECT_EQ(t.form.defaultButton(), m.ok);
        EXPECT_EQ(t.form.cancelButton(), m.cancel);
        // The exact list shows both that OK and Annuler react and that no extra button does.
        EXPECT_EQ(t.clickedBy({ Qt::Key_Return, Qt::Key_Escape }),
            (QStringList { "btnOK", "btnAnnuler" }));
    }
}

// Members left out of the braces default to null, so this row has neither cancel nor help, and
// Escape has no button to click.
TEST(ButtonRow, AnOkOnlyRowClosesWithEnterAndEscapeClicksNothing)
{
    TypingForm t;
    Members m;
    QHBoxLayout* row = forms::okCancelHelpRow(&t.form, { .ok = { &m.ok } });
    t.layout->addLayout(row);
    EXPECT_EQ(shown(row), (QStringList { "|", "btnOK" }));
    EXPECT_EQ(m.cancel, nullptr);
    EXPECT_EQ(m.help, nullptr);
    EXPECT_EQ(t.form.cancelButton(), nullptr);
    EXPECT_EQ(t.clickedBy({ Qt::Key_Escape }), QStringList {});
    // This second call on the same form relies on the handlers not being connected twice;
    // otherwise `btnOK` would be listed two times.
    EXPECT_EQ(t.clickedBy({ Qt::Key_Return }), QStringList { "btnOK" });
}

// A page is only part of a window, so its row must not claim the keys of the whole form: the form
// ends with no default and no cancel button, though the row has both OK and Annuler.
TEST(ButtonRow, OnAPageOfAFormTheRowTakesNeitherEnterNorEscape)
{
    forms::ModalScript script;
    forms::Form form;
    auto* page = new QWidget(&form);
    Members m;
    QPushButton* tous = nullptr;
    QHBoxLayout* row = forms::okCancelHelpRow(page, { .ok = { &m.ok }, .cancel = { &m.cancel } },
        { { &tous, "btnTous", QStringLiteral("&Tous") } });
    page->setLayout(row);
    EXPECT_EQ(shown(row), (QStringList { "|", "btnTous", "btnOK", "btnAnnuler" }));
    EXPECT_EQ(m.ok->parent(), page);
    EXPECT_EQ(tous->parent(), page);
    EXPECT_FALSE(m.ok->isDefault());
    EXPECT_EQ(form.defaultButton(), nullptr);
    EXPECT_EQ(form.cancelButton(), nullptr);

    // Name and caption are independent: a null name gives `btnAide` even though the caption is
    // given.
    forms::Form helped;
    Members own;
    QHBoxLayout* ownRow = forms::okCancelHelpRow(
        &helped, { .ok = { &own.ok }, .help = { &own.help, nullptr, QStringLiteral("&Aide") } });
    EXPECT_EQ(own.help->text(), QStringLiteral("&Aide"));
    EXPECT_EQ(own.help->objectName(), QStringLiteral("btnAide"));
    EXPECT_EQ(own.cancel, nullptr);
    // Setting the layout makes the form its owner, so the row is deleted with it.
    helped.setLayout(ownRow);
}

TEST(ButtonColumn, TheListButtonsStandTopDownInOrderAboveAStretchAndNoneTakesEnter)
{
    TypingForm t;
    QPushButton* ajouter = nullptr;
    QPushButton* modifier = nullptr;
    QPushButton* fermer = nullptr;
    QPushButton* aide = nullptr;
    QVBoxLayout* column = forms::buttonColumn(&t.form,
        { { &ajouter, "btnAjouter", QStringLiteral("Ajou&ter") },
            { &modifier, "btnModifier", QStringLiteral("&Modifier") },
            { &fermer, "btnFermer", QStringLiteral("&Fermer") },
            { &aide, "BtnAide", QStringLiteral("Aide") } });
    auto* options = new QWidget(&t.form);
    options->setObjectName(QStringLiteral("grpOptions"));
    // Index 0 puts the group above the first button, and the stretch has to stay last, keeping
    // everything pushed to the top.
    column->insertWidget(0, options);
    t.layout->addLayout(column);
    EXPECT_EQ(shown(column),
        (QStringList { "grpOptions", "btnAjouter", "btnModifier", "btnFermer", "BtnAide", "|" }));
    // The checks below dereference these pointers, so a button that was not filled in stops the
    // test.
    for (const QPushButton* b : { ajouter, modifier, fermer, aide })
        ASSERT_NE(b, nullptr);
    EXPECT_EQ(modifier->objectName(), QStringLiteral("btnModifier"));
    EXPECT_EQ(modifier->text(), QStringLiteral("&Modifier"));
    EXPECT_EQ(aide->objectName(), QStringLiteral("BtnAide"));
    EXPECT_EQ(aide->text(), QStringLiteral("Aide"));
    EXPECT_EQ(t.form.defaultButton(), nullptr);
    EXPECT_EQ(t.form.cancelButton(), nullptr);
    // With neither a default nor a cancel button, both keys typed in the edit must leave the list
    // empty.
    EXPECT_EQ(t.clickedBy({ Qt::Key_Return, Qt::Key_Escape }), QStringList {});
}

// On a plain QDialog the row itself must connect its buttons to accept and reject, since the test
// connects nothing. The cancel button still rejects under another name and caption.
TEST(ButtonRow, OnAPlainDialogOkIsTheDefaultAndAcceptsAnnulerRejects)
{
    struct Case {
        const char* press; // the button clicked, or null for Enter in the edit
        int result;
    };
    const Case cases[] = {
        { "btnOK", QDialog::Accepted },
        { "BitBtnFermer", QDialog::Rejected },
        { nullptr, QDialog::Accepted },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press ? c.press : "Enter");
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* edit = new QLineEdit(&dialog);
        layout->addWidget(edit);
        Members m;
        QHBoxLayout* row = forms::okCancelRow(&dialog,
            { .ok = { &m.ok }, .cancel = { &m.cancel, "BitBtnFermer", QStringLiteral("Fermer") } });
        layout->addLayout(row);
        EXPECT_EQ(shown(row), (QStringList { "|", "btnOK", "BitBtnFermer" }));
        EXPECT_EQ(m.cancel->text(), QStringLiteral("Fermer"));
        EXPECT_TRUE(m.ok->isDefault());
        // A new dialog's result is already 0, which is Rejected, so the cancel case would pass
        // without any effect. Starting from -1 makes each case prove that the result was set.
        dialog.setResult(-1);
        dialog.show();
        edit->setFocus();
        if (c.press)
            dialog.findChild<QPushButton*>(QString::fromLatin1(c.press))->click();
        else
            QTest::keyClick(edit, Qt::Key_Return);
        // The dialog is shown without `exec()`, so the click or key has finished its work by now,
        // and the result can be read while the dialog still exists.
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_FALSE(dialog.isVisible());
    }
}

} // namespace
