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
        forms::ModalScript script;
        forms::Form form;
        auto* layout = new QVBoxLayout(&form);
        auto* edit = new QLineEdit(&form);
        layout->addWidget(edit);
        const forms::ButtonRow row = forms::okCancelHelpRow(&form, c.names, c.extras);
        layout->addLayout(row.layout);
        EXPECT_EQ(shown(row.layout), c.shown);
        QStringList extraNames;
        for (const QPushButton* b : row.extras)
            extraNames << b->objectName();
        EXPECT_EQ(extraNames, c.extraNames);
        for (const forms::ExtraButton& extra : c.extras)
            EXPECT_EQ(
                form.findChild<QPushButton*>(QString::fromLatin1(extra.name))->text(), extra.text);
        EXPECT_EQ(form.defaultButton(), row.ok);
        EXPECT_EQ(form.cancelButton(), row.cancel);

        QStringList clicked;
        for (QPushButton* b : form.findChildren<QPushButton*>())
            form.on(b, &QPushButton::clicked, [&clicked, b] { clicked << b->objectName(); });
        form.show();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Escape);
        EXPECT_EQ(clicked, (QStringList { "btnOK", "btnAnnuler" }));
        form.hide();
    }
}

TEST(ButtonRow, AnOkOnlyRowClosesWithEnterAndEscapeClicksNothing)
{
    forms::ModalScript script;
    forms::Form form;
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    layout->addWidget(edit);
    const forms::ButtonRow row
        = forms::okCancelHelpRow(&form, { .cancel = nullptr, .help = nullptr });
    layout->addLayout(row.layout);
    EXPECT_EQ(shown(row.layout), (QStringList { "|", "btnOK" }));
    EXPECT_EQ(row.cancel, nullptr);
    EXPECT_EQ(form.cancelButton(), nullptr);
    int oks = 0;
    form.on(row.ok, &QPushButton::clicked, [&] { ++oks; });
    form.show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(oks, 0);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(oks, 1);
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
}

TEST(ButtonColumn, TheListButtonsStandTopDownInOrderAboveAStretchAndNoneTakesEnter)
{
    forms::ModalScript script;
    forms::Form form;
    auto* layout = new QHBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    layout->addWidget(edit);
    const forms::NamedButtons column = forms::buttonColumn(&form,
        { { "btnAjouter", QStringLiteral("Ajou&ter") },
            { "btnModifier", QStringLiteral("&Modifier") },
            { "btnFermer", QStringLiteral("&Fermer") }, { "BtnAide", QStringLiteral("Aide") } });
    auto* options = new QWidget(&form);
    options->setObjectName(QStringLiteral("grpOptions"));
    column.layout->insertWidget(0, options);
    layout->addLayout(column.layout);
    ASSERT_NE(qobject_cast<QVBoxLayout*>(column.layout), nullptr);
    EXPECT_EQ(shown(column.layout),
        (QStringList { "grpOptions", "btnAjouter", "btnModifier", "btnFermer", "BtnAide", "|" }));
    ASSERT_EQ(column.buttons.size(), 4u);
    EXPECT_EQ(column.buttons[1]->objectName(), QStringLiteral("btnModifier"));
    EXPECT_EQ(column.buttons[1]->text(), QStringLiteral("&Modifier"));
    EXPECT_EQ(column.buttons[3]->text(), QStringLiteral("Aide"));
    EXPECT_EQ(form.defaultButton(), nullptr);
    EXPECT_EQ(form.cancelButton(), nullptr);

    int clicks = 0;
    for (QPushButton* b : column.buttons)
        form.on(b, &QPushButton::clicked, [&] { ++clicks; });
    form.show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(clicks, 0);
}

} // namespace
