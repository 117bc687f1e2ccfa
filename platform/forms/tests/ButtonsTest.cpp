#include <gtest/gtest.h>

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
    forms::ModalScript script;
    forms::Form form;
    QVBoxLayout* layout = new QVBoxLayout(&form);
    QLineEdit* edit = new QLineEdit(&form);
    QStringList clicked;
    bool watching = false;

    TypingForm() { layout->addWidget(edit); }
    QStringList clickedBy(std::initializer_list<Qt::Key> keys)
    {
        if (!watching)
            for (QPushButton* b : form.findChildren<QPushButton*>())
                form.on(b, &QPushButton::clicked, [this, b] { clicked << b->objectName(); });
        watching = true;
        clicked.clear();
        form.show();
        edit->setFocus();
        for (Qt::Key key : keys)
            QTest::keyClick(edit, key);
        form.hide();
        return clicked;
    }
};

TEST(ButtonRow, EnterIsOkEscapeIsAnnulerAndANullNameLeavesTheButtonOut)
{
    struct Case {
        forms::ButtonRowNames names;
        QStringList shown;
    };
    const Case cases[] = {
        { {}, { "btnOK", "btnAnnuler", "btnAide" } },
        { { "btbValider", "btbAnnul", "BtnAide", QStringLiteral("Valider") },
            { "btbValider", "btbAnnul", "BtnAide" } },
        { { "btbOK", "btbAnnuler", nullptr }, { "btbOK", "btbAnnuler" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.join(u' ').toStdString());
        forms::ModalScript script;
        forms::Form form;
        const forms::ButtonRow row = forms::okCancelHelpRow(&form, c.names);
        form.setLayout(row.layout);
        QStringList names;
        for (int i = 0; i < row.layout->count(); ++i)
            if (auto* b = qobject_cast<QPushButton*>(row.layout->itemAt(i)->widget()))
                names << b->objectName();
        EXPECT_EQ(names, c.shown);
        EXPECT_EQ(row.ok->text(), c.names.okText);
        EXPECT_EQ(row.cancel->text(), QStringLiteral("Annuler"));
        EXPECT_EQ(row.help == nullptr, c.names.help == nullptr);

        int oks = 0;
        int cancels = 0;
        form.on(row.ok, &QPushButton::clicked, [&] { ++oks; });
        form.on(row.cancel, &QPushButton::clicked, [&] { ++cancels; });
        form.show();
        QTest::keyClick(&form, Qt::Key_Return);
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_EQ(oks, 1);
        EXPECT_EQ(cancels, 1);
        form.hide();
    }
}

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
    for (int i = 0; i < row.layout->count(); ++i)
        names << row.layout->itemAt(i)->widget()->objectName();
    EXPECT_EQ(names, (QStringList { "btnAjouter", "btnModifier", "btnFermer" }));
    EXPECT_EQ(row.buttons[1]->text(), QStringLiteral("&Modifier"));
    for (QPushButton* b : row.buttons) {
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
    }
}

TEST(ButtonRow, ExtraButtonsStandWhereTheDialogWantsThemAndTakeNeitherEnterNorEscape)
{
    using forms::Before;
    struct Case {
        forms::ButtonRowNames names;
        std::initializer_list<forms::ExtraButton> extras;
        QStringList shown;
        QStringList extraNames;
    };
    const Case cases[] = {
        { {}, { { "btnPAA", QStringLiteral("&PAA") } },
            { "|", "btnPAA", "btnOK", "btnAnnuler", "btnAide" }, { "btnPAA" } },
        { {}, { { "btnSuivant", QStringLiteral("OK + Suivant"), Before::Cancel } },
            { "|", "btnOK", "btnSuivant", "btnAnnuler", "btnAide" }, { "btnSuivant" } },
        { {}, { { "btnFermer", QStringLiteral("&Fermer"), Before::Help } },
            { "|", "btnOK", "btnAnnuler", "btnFermer", "btnAide" }, { "btnFermer" } },
        // Several before the same button keep their order; one before a button left out
        // closes the row.
        { { .help = nullptr },
            { { "btnTous", QStringLiteral("&Tous") }, { "btnAucun", QStringLiteral("A&ucun") },
                { "btnFin", QStringLiteral("Fin"), Before::Help } },
            { "|", "btnTous", "btnAucun", "btnOK", "btnAnnuler", "btnFin" },
            { "btnTous", "btnAucun", "btnFin" } },
        // Listed out of the row's order, they come back in the row's order.
        { {},
            { { "btnFermer", QStringLiteral("&Fermer"), Before::Help },
                { "btnPAA", QStringLiteral("&PAA") } },
            { "|", "btnPAA", "btnOK", "btnAnnuler", "btnFermer", "btnAide" },
            { "btnPAA", "btnFermer" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.join(u' ').toStdString());
        TypingForm t;
        const forms::ButtonRow row = forms::okCancelHelpRow(&t.form, c.names, c.extras);
        t.layout->addLayout(row.layout);
        EXPECT_EQ(shown(row.layout), c.shown);
        QStringList extraNames;
        for (const QPushButton* b : row.extras)
            extraNames << b->objectName();
        EXPECT_EQ(extraNames, c.extraNames);
        for (const forms::ExtraButton& extra : c.extras)
            EXPECT_EQ(t.form.findChild<QPushButton*>(QString::fromLatin1(extra.name))->text(),
                extra.text);
        EXPECT_EQ(t.form.defaultButton(), row.ok);
        EXPECT_EQ(t.form.cancelButton(), row.cancel);
        EXPECT_EQ(t.clickedBy({ Qt::Key_Return, Qt::Key_Escape }),
            (QStringList { "btnOK", "btnAnnuler" }));
    }
}

TEST(ButtonRow, AnOkOnlyRowClosesWithEnterAndEscapeClicksNothing)
{
    TypingForm t;
    const forms::ButtonRow row
        = forms::okCancelHelpRow(&t.form, { .cancel = nullptr, .help = nullptr });
    t.layout->addLayout(row.layout);
    EXPECT_EQ(shown(row.layout), (QStringList { "|", "btnOK" }));
    EXPECT_EQ(row.cancel, nullptr);
    EXPECT_EQ(t.form.cancelButton(), nullptr);
    EXPECT_EQ(t.clickedBy({ Qt::Key_Escape }), QStringList {});
    EXPECT_EQ(t.clickedBy({ Qt::Key_Return }), QStringList { "btnOK" });
}

TEST(ButtonRow, OnAPageOfAFormTheRowTakesNeitherEnterNorEscape)
{
    forms::ModalScript script;
    forms::Form form;
    auto* page = new QWidget(&form);
    const forms::ButtonRow row
        = forms::okCancelHelpRow(page, { .help = nullptr, .helpText = QStringLiteral("&Aide") },
            { { "btnTous", QStringLiteral("&Tous") } });
    page->setLayout(row.layout);
    EXPECT_EQ(shown(row.layout), (QStringList { "|", "btnTous", "btnOK", "btnAnnuler" }));
    EXPECT_EQ(row.ok->parent(), page);
    EXPECT_FALSE(row.ok->isDefault());
    EXPECT_EQ(form.defaultButton(), nullptr);
    EXPECT_EQ(form.cancelButton(), nullptr);

    forms::Form helped;
    const forms::ButtonRow own = forms::okCancelHelpRow(
        &helped, { .cancel = nullptr, .helpText = QStringLiteral("&Aide") });
    EXPECT_EQ(own.help->text(), QStringLiteral("&Aide"));
    helped.setLayout(own.layout);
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
    column->insertWidget(0, options);
    t.layout->addLayout(column);
    EXPECT_EQ(shown(column),
        (QStringList { "grpOptions", "btnAjouter", "btnModifier", "btnFermer", "BtnAide", "|" }));
    for (const QPushButton* b : { ajouter, modifier, fermer, aide })
        ASSERT_NE(b, nullptr);
    EXPECT_EQ(modifier->objectName(), QStringLiteral("btnModifier"));
    EXPECT_EQ(modifier->text(), QStringLiteral("&Modifier"));
    EXPECT_EQ(aide->objectName(), QStringLiteral("BtnAide"));
    EXPECT_EQ(aide->text(), QStringLiteral("Aide"));
    EXPECT_EQ(t.form.defaultButton(), nullptr);
    EXPECT_EQ(t.form.cancelButton(), nullptr);
    EXPECT_EQ(t.clickedBy({ Qt::Key_Return, Qt::Key_Escape }), QStringList {});
}

} // namespace
