#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>

#include "platform/forms/Buttons.h"
#include "platform/forms/Form.h"
#include "platform/forms/testing/ModalScript.h"

namespace
{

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

} // namespace
