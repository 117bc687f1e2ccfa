// The supplier lists: the statement of the ticked names, the delivery days, and the dialog
// that refuses to print with no supplier ticked.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "editions/lists/ListsMenu.h"
#include "editions/lists/TrbListeFournisseurs.h"
#include "editions/lists/tests/ListsFixture.h"

using namespace stock;
using liststest::ListsTest;

namespace
{

// Checks the SQL text alone, without a database. Names are bound as :n1, :n2 and so on, counted
// from 1, so a quote in a supplier's name cannot break the statement. With no name the where
// clause disappears, which selects every supplier.
TEST(SupplierListStatement, OneConditionPerTickedNameJoinedByOr)
{
    struct Case {
        bool byNumber;
        int names;
        const char* sql;
    } cases[] = {
        { true, 0, "select * from fournisseur order by fou_id" },
        { false, 2,
            "select * from fournisseur where (fou_libelle = :n1) or (fou_libelle = :n2) "
            "order by fou_libelle" },
        { true, 3,
            "select * from fournisseur where (fou_libelle = :n1) or (fou_libelle = :n2) or "
            "(fou_libelle = :n3) order by fou_id" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrbListeFournisseurs::statement(c.byNumber, c.names), c.sql);
}

TEST_F(ListsTest, TheDeliveryDaysListPrintsTheDaysOfEachSupplier)
{
    // Two days on 'O' and one on an explicit 'N' cover both outcomes for supplier 1.
    exec({ "UPDATE FOURNISSEUR SET FOU_LUNDI = 'O', FOU_JEUDI = 'O', FOU_MARDI = 'N' WHERE FOU_ID "
           "= 1" });
    TrbListeFournisseurs holder(state, *dm, true, true, { "Laiterie du Val" });
    ASSERT_EQ(holder.modalResult(), forms::mrOk);
    // Four labels are asked for and three come back: lblMardi is missing because its column holds
    // 'N'.
    EXPECT_EQ(values(holder.report(), { "ppDBTxtLibelle", "lblLundi", "lblMardi", "lblJeudi" }),
        (QStringList { "ppDBTxtLibelle: Laiterie du Val", "lblLundi: Lundi", "lblJeudi: Jeudi" }));
    holder.annule();

    TrbListeFournisseurs list(state, *dm, false, false, {});
    const QString problem = reference(QStringLiteral("suppliers.txt"), list.report());
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    list.annule();
}

TEST_F(ListsTest, NoSupplierTickedPrintsNothingAndOneTickedPrintsItAlone)
{
    registerListsMenuHandlers();
    forms::ModalScript script;
    report::RecordingPrinter printer;
    report::UsePrinter usePrinter { printer };
    // The script must be ready before the menu item runs, since the modal dialog is driven from
    // inside that call.
    script
        .dialog("fmVoirListeFournisseurs",
            [](QDialog& d) {
                auto* list = d.findChild<QListWidget*>("chklstListeFou");
                EXPECT_EQ(list->count(), 2);
                // Clearing the ticks first makes the next print click hit the refusal, whatever
                // the boxes showed at opening.
                d.findChild<QAbstractButton*>("btnAucun")->click();
                d.findChild<QAbstractButton*>("btnImprimer")->click();
                list->item(0)->setCheckState(Qt::Checked);
                d.findChild<QAbstractButton*>("btnImprimer")->click();
                d.findChild<QAbstractButton*>("btnFermer")->click();
            })
        .answer(QMessageBox::Ok);
    runMenuItem(QStringLiteral("mitVAListefournisseurs"));
    EXPECT_TRUE(script.done());
    EXPECT_EQ(script.texts(), QStringList { "Aucun Fournisseur sélectionné ..." });
    // Two print clicks but one job: the refused attempt sent nothing to the printer. The assertion
    // stops the test here because the next checks index jobs()[0].
    ASSERT_EQ(printer.jobs().size(), 1u);
    EXPECT_TRUE(printer.jobs()[0].text.contains("\"Boucherie Martin\""));
    EXPECT_FALSE(printer.jobs()[0].text.contains("\"Laiterie du Val\""));
}

} // namespace
