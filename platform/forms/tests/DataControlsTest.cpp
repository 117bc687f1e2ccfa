/*
 * Checks the data-bound controls of a form in both directions against a test database: a move or
 * change in the dataset shows in the control, and what is typed, clicked or picked goes into the
 * field of the current row. The fixture opens a dataset of articles and one of suppliers, each
 * with its own transaction and data source, and a test binds a control by giving it a source and
 * then a field. Typing that makes a valid value is written at once, while a wrong one is refused
 * only when the control loses the focus. The tests bring that about with leave(), and a
 * ModalScript answers the message box.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QRadioButton>
#include <QTest>

#include "platform/core/Clock.h"
#include "platform/forms/DBCheckBox.h"
#include "platform/forms/DBComboBox.h"
#include "platform/forms/DBDateEdit.h"
#include "platform/forms/DBEdit.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DBMemo.h"
#include "platform/forms/DBRadioGroup.h"
#include "platform/forms/DBText.h"
#include "platform/forms/EditGrid.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/Messages.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/forms/tests/Printers.h"
#include "platform/forms/tests/StockFixture.h"

namespace
{

using db::DataSetState;
using db::Value;

// Sends the focus-out event straight to the control, so its rules for leaving run before this
// returns, without a shown window or a second widget to take the focus.
void leave(QWidget& w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&w, &out);
}

class DataControlsTest : public StockFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first: the transactions below are built on its stock connection.
        StockFixture::SetUp();
        ibtArticles = std::make_unique<db::Transaction>(
            *stock, db::TransactionOptions {}, QStringLiteral("ibtArticles"));
        ibdsArticles = std::make_unique<db::DataSet>(*ibtArticles, QStringLiteral("ibdsArticles"));
        ibdsArticles->setSelectSql(QStringLiteral(
            "SELECT ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, FOU_ID, ART_STOCKMINI, ART_TYPE, "
            "ART_OBSERVATION FROM ARTICLE ORDER BY ART_CODE"));
        // Names the table and the key by which a changed article is written back. The suppliers
        // get none, since the tests only read them and move among them.
        ibdsArticles->setUpdateTable(QStringLiteral("ARTICLE"), { QStringLiteral("ART_ID") });
        dsArticles
            = std::make_unique<forms::DataSource>(ibdsArticles.get(), QStringLiteral("dsArticles"));

        ibtFou = std::make_unique<db::Transaction>(
            *stock, db::TransactionOptions {}, QStringLiteral("ibtFou"));
        ibdsFou = std::make_unique<db::DataSet>(*ibtFou, QStringLiteral("ibdsFou"));
        ibdsFou->setSelectSql(
            QStringLiteral("SELECT FOU_ID, FOU_LIBELLE FROM FOURNISSEUR ORDER BY FOU_ID"));
        dsFou = std::make_unique<forms::DataSource>(ibdsFou.get(), QStringLiteral("dsFou"));
        // Opening puts each dataset on its first row, so a control bound later shows a value
        // without any move: the first article by code is BEU01, BEURRE DOUX.
        ibdsArticles->open();
        ibdsFou->open();
    }

    // The order of the members matters: they are destroyed from last to first, so each source goes
    // before its dataset and each dataset before its transaction.
    std::unique_ptr<db::Transaction> ibtArticles;
    std::unique_ptr<db::DataSet> ibdsArticles;
    std::unique_ptr<forms::DataSource> dsArticles;
    std::unique_ptr<db::Transaction> ibtFou;
    std::unique_ptr<db::DataSet> ibdsFou;
    std::unique_ptr<forms::DataSource> dsFou;
};

TEST_F(DataControlsTest, AnEditShowsTheCurrentRowAndWritesWhatIsTyped)
{
    forms::DBEdit edit;
    edit.setObjectName(QStringLiteral("dbedtLibelle"));
    edit.setDataSource(dsArticles.get());
    edit.setDataField(QStringLiteral("ART_LIBELLE"));
    EXPECT_EQ(edit.text(), QStringLiteral("BEURRE DOUX"));
    // The test sets no length, so the 30 comes from the field the edit is bound to.
    EXPECT_EQ(edit.maxLength(), 30);
    ibdsArticles->next();
    EXPECT_EQ(edit.text(), QStringLiteral("CAFE MOULU"));

    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("CAFE EN GRAINS"));
    // No call to edit() was made: typing in the control is what puts the row in edit.
    EXPECT_EQ(ibdsArticles->state(), DataSetState::Edit);
    EXPECT_EQ(ibdsArticles->value(QStringLiteral("ART_LIBELLE")),
        Value(QStringLiteral("CAFE EN GRAINS")));
    ibdsArticles->cancel();
    EXPECT_EQ(edit.text(), QStringLiteral("CAFE MOULU"));
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_TRUE(ibdsArticles->value(QStringLiteral("ART_LIBELLE")).isNull()); // empty is NULL
}

TEST_F(DataControlsTest, ANumberIsShownWithItsFormatAndAWrongOneIsRefusedOnLeavingAsTyped)
{
    // The format is set before the edit is bound, so it already applies to the first text shown:
    // 2.5 becomes "2,50", with a decimal comma.
    ibdsArticles->fieldInfo(QStringLiteral("ART_STOCKMINI")).displayFormat
        = QStringLiteral("#####0.00");
    forms::DBEdit edit;
    edit.setDataSource(dsArticles.get());
    edit.setDataField(QStringLiteral("ART_STOCKMINI"));
    EXPECT_EQ(edit.text(), QStringLiteral("2,50"));

    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("3,75"));
    EXPECT_EQ(ibdsArticles->value(QStringLiteral("ART_STOCKMINI")).toDouble(), 3.75);
    // The text is now "3,75,5", which is no number. It is marked invalid at once, but no box comes
    // up while the user is still typing.
    QTest::keyClicks(&edit, QStringLiteral(",5"));
    EXPECT_TRUE(edit.invalid());

    forms::ModalScript script;
    // The answer is queued beforehand because the box opens, and has to be closed, inside leave().
    script.answer(QMessageBox::Ok);
    leave(edit);
    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral("« 3,75,5 » n'est pas une valeur correcte.") });
    // The wrong text stays, to be corrected; the field keeps its last value.
    EXPECT_EQ(edit.text(), QStringLiteral("3,75,5"));
    EXPECT_TRUE(edit.invalid());
    EXPECT_EQ(ibdsArticles->value(QStringLiteral("ART_STOCKMINI")).toDouble(), 3.75);

    // Two backspaces take off the "5" and the second comma, which leaves the valid "3,75". Leaving
    // then passes without another box, so the count of texts stays at 1.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    leave(edit);
    EXPECT_EQ(script.texts().size(), 1);
    EXPECT_EQ(edit.text(), QStringLiteral("3,75"));
    EXPECT_FALSE(edit.invalid());
}

// A number typed longer than its rule takes stays on screen only: the field keeps the last
// value it took, and leaving refuses the whole number, quoted.
TEST_F(DataControlsTest, ANumberTypedTooLongIsNeitherCutNorWritten)
{
    forms::DBEdit edit;
    edit.setDataSource(dsArticles.get());
    edit.setDataField(QStringLiteral("ART_STOCKMINI"));
    forms::installKeyRule(&edit, forms::numericKeys({ 2, 6, false }));
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("1234567"));
    EXPECT_EQ(edit.text(), QStringLiteral("1234567"));
    // The field took 123456 at the sixth key. The seventh is on screen but was not written, so
    // text and field differ until the number is corrected.
    EXPECT_EQ(ibdsArticles->value(QStringLiteral("ART_STOCKMINI")).toDouble(), 123456.0);

    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    leave(edit);
    EXPECT_EQ(script.texts(), QStringList { forms::notAValueText(QStringLiteral("1234567")) });
    EXPECT_EQ(edit.text(), QStringLiteral("1234567"));
}

TEST_F(DataControlsTest, ALookupSetsItsFieldOnlyOnAUserPickAndThePairStaysInStep)
{
    // Both lists are bound to the same field and the same suppliers and differ only in the column
    // they show. They keep in step through that field, not through a link between them.
    forms::DBLookupComboBox code, label;
    int codeRule = 0, labelRule = 0;
    for (auto* box : { &code, &label }) {
        box->setDataSource(dsArticles.get());
        box->setDataField(QStringLiteral("FOU_ID"));
        box->setListSource(dsFou.get());
        box->setKeyField(QStringLiteral("FOU_ID"));
        box->setAllowEmpty(true);
    }
    code.setObjectName(QStringLiteral("rxdblkcmbCodeFou"));
    label.setObjectName(QStringLiteral("rxdblkcmbLibelleFou"));
    code.setListField(QStringLiteral("FOU_ID"));
    label.setListField(QStringLiteral("FOU_LIBELLE"));
    QObject::connect(&code, &forms::DBLookupComboBox::userChanged, [&] { ++codeRule; });
    QObject::connect(&label, &forms::DBLookupComboBox::userChanged, [&] { ++labelRule; });
    EXPECT_EQ(label.currentText(), QString());

    // The dialog presets the supplier: nothing runs, both lists show it.
    ibdsArticles->edit();
    ibdsArticles->setValue(QStringLiteral("FOU_ID"), 2);
    EXPECT_EQ(code.currentText(), QStringLiteral("2"));
    EXPECT_EQ(label.currentText(), QStringLiteral("ALPHA FRAIS"));
    // The list's own dataset moves to the chosen supplier as well, so that code reading other
    // columns of it gets the right row.
    EXPECT_EQ(ibdsFou->value(QStringLiteral("FOU_LIBELLE")), Value(QStringLiteral("ALPHA FRAIS")));
    // Setting the key by code writes the field, and the other list follows, yet userChanged stays
    // silent: it is kept for picks made by the user.
    code.setKeyValue(3);
    EXPECT_EQ(label.currentText(), QStringLiteral("CASINO"));
    EXPECT_EQ(codeRule + labelRule, 0);

    // The user picks the previous supplier in the label list.
    QTest::keyClick(&label, Qt::Key_Up);
    EXPECT_EQ(labelRule, 1);
    EXPECT_EQ(codeRule, 0);
    EXPECT_EQ(ibdsArticles->value(QStringLiteral("FOU_ID")).toInt(), 2);
    EXPECT_EQ(code.currentText(), QStringLiteral("2"));
    EXPECT_EQ(ibdsFou->value(QStringLiteral("FOU_ID")).toInt(), 2);

    // The list is read again in another order while it drops down: the choice stays.
    ibdsFou->setSelectSql(
        QStringLiteral("SELECT FOU_ID, FOU_LIBELLE FROM FOURNISSEUR ORDER BY FOU_LIBELLE"));
    // Opening again rebuilds both lists in the new order. The choice has to follow the supplier
    // and not its old place in the list.
    ibdsFou->open();
    EXPECT_EQ(label.itemText(1), QStringLiteral("ALPHA FRAIS"));
    EXPECT_EQ(label.currentText(), QStringLiteral("ALPHA FRAIS"));
}

TEST_F(DataControlsTest, ACheckBoxRunsItsRuleOnEveryChangeOfStateAndOnlyThen)
{
    forms::DBCheckBox chk;
    chk.setObjectName(QStringLiteral("chkType"));
    int rule = 0;
    // Connected before the box is bound, so a toggle caused by the binding itself would be
    // counted; the check for 0 shows there is none.
    QObject::connect(&chk, &QCheckBox::toggled, [&] { ++rule; });
    chk.setDataSource(dsArticles.get());
    chk.setDataField(QStringLiteral("ART_TYPE"));
    EXPECT_FALSE(chk.isChecked());
    EXPECT_EQ(rule, 0);

    chk.setChecked(true); // by code
    EXPECT_EQ(rule, 1);
    EXPECT_EQ(ibdsArticles->value(QStringLiteral("ART_TYPE")), Value(QStringLiteral("O")));
    chk.setChecked(true); // the state it already has
    EXPECT_EQ(rule, 1);
    // The box is checked and the field holds O, so writing N unchecks it and the rule runs once
    // more. A change that comes from the data counts like one by code or by the user.
    ibdsArticles->setValue(QStringLiteral("ART_TYPE"), QStringLiteral("N")); // by the data
    EXPECT_FALSE(chk.isChecked());
    EXPECT_EQ(rule, 2);
    chk.click(); // by the user
    EXPECT_EQ(rule, 3);
    EXPECT_EQ(ibdsArticles->value(QStringLiteral("ART_TYPE")), Value(QStringLiteral("O")));
}

TEST_F(DataControlsTest, ARadioGroupAndAComboWriteTheirValues)
{
    forms::DBRadioGroup group;
    group.setObjectName(QStringLiteral("rgpType"));
    // Items and values go in pairs by index: the user sees "Non", at index 1, and the field
    // receives "N".
    group.setItems({ QStringLiteral("Oui"), QStringLiteral("Non") });
    group.setValues({ QStringLiteral("O"), QStringLiteral("N") });
    std::vector<int> changes;
    QObject::connect(
        &group, &forms::DBRadioGroup::itemIndexChanged, [&](int i) { changes.push_back(i); });
    group.setDataSource(dsArticles.get());
    group.setDataField(QStringLiteral("ART_TYPE"));
    // The field holds neither O nor N yet, so no button is chosen. Binding therefore adds nothing
    // to changes.
    EXPECT_EQ(group.itemIndex(), -1);

    forms::DBComboBox combo;
    combo.setItems({ QStringLiteral("O"), QStringLiteral("N") });
    combo.setDataSource(dsArticles.get());
    combo.setDataField(QStringLiteral("ART_TYPE"));

    // Each button is named after the group with its index added, so rgpType1 is the second one,
    // "Non".
    group.findChild<QRadioButton*>(QStringLiteral("rgpType1"))->click();
    EXPECT_EQ(ibdsArticles->value(QStringLiteral("ART_TYPE")), Value(QStringLiteral("N")));
    EXPECT_EQ(combo.currentText(), QStringLiteral("N"));
    // Unlike the key of a lookup list, an index set here needs no signal check: it writes O to the
    // field, and the group turns to index 0 through the data.
    combo.setCurrentIndex(0);
    EXPECT_EQ(ibdsArticles->value(QStringLiteral("ART_TYPE")), Value(QStringLiteral("O")));
    EXPECT_EQ(group.itemIndex(), 0);
    // 1 comes from the click and 0 from the combo's write, each once: the value coming back from
    // the field after the click is not signalled a second time.
    EXPECT_EQ(changes, (std::vector<int> { 1, 0 }));
}

TEST_F(DataControlsTest, AMemoAndALabelFollowTheRow)
{
    forms::DBMemo memo;
    memo.setDataSource(dsArticles.get());
    memo.setDataField(QStringLiteral("ART_OBSERVATION"));
    forms::DBText text;
    text.setDataSource(dsArticles.get());
    text.setDataField(QStringLiteral("ART_OBSERVATION"));
    // 33 characters are typed and the first 20 kept, the last of them being the space after "et".
    // The label shows them before the row is posted, as it reads the same field.
    QTest::keyClicks(memo.viewport(), QStringLiteral("A consommer vite et avant le soir"));
    // ART_OBSERVATION holds 20 characters.
    EXPECT_EQ(ibdsArticles->value(QStringLiteral("ART_OBSERVATION")),
        Value(QStringLiteral("A consommer vite et ")));
    EXPECT_EQ(text.text(), QStringLiteral("A consommer vite et "));
    ibdsArticles->cancel();
    EXPECT_EQ(memo.toPlainText(), QString());
}

TEST_F(DataControlsTest, ADateFieldWritesCompleteDatesAndRefusesWrongOnes)
{
    // With the clock set in 2026, the two-digit year 76 typed below is read as 1976.
    core::Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(9, 0)));
    db::Transaction ibtParam(*stock, db::TransactionOptions {}, QStringLiteral("ibtParam"));
    db::DataSet ibdsparam(ibtParam, QStringLiteral("ibdsparam"));
    ibdsparam.setSelectSql(QStringLiteral("SELECT PAR_ANNEE, PAR_PERIODE1DEBUT FROM PARAMETRE"));
    forms::DataSource dsParam(ibdsparam);
    ibdsparam.open();
    // Declared after its source, dataset and transaction, so it is destroyed before them.
    forms::DBDateEdit edit;
    edit.setObjectName(QStringLiteral("mskPeriode1Debut"));
    edit.setDataSource(&dsParam);
    edit.setDataField(QStringLiteral("PAR_PERIODE1DEBUT"));

    edit.selectAll();
    edit.setCursorPosition(0);
    // Only digits are typed, as the mask supplies the slashes: 010976 gives 01/09/76.
    QTest::keyClicks(&edit, QStringLiteral("010976"));
    EXPECT_EQ(ibdsparam.value(QStringLiteral("PAR_PERIODE1DEBUT")).toDate(), QDate(1976, 9, 1));
    edit.setCursorPosition(0);
    // Typed from the start, the four digits replace day and month and leave the year: 31/02/76, a
    // day that does not exist.
    QTest::keyClicks(&edit, QStringLiteral("3102"));
    EXPECT_EQ(edit.maskedText(), QStringLiteral("31/02/76"));
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    leave(edit);
    EXPECT_EQ(script.texts(), QStringList { QStringLiteral("Date erronée") });
    // Unlike a wrong number, which stays to be corrected, a wrong date gives way to the last good
    // one.
    EXPECT_EQ(edit.maskedText(), QStringLiteral("01/09/76"));
}

TEST_F(DataControlsTest, AnEditableGridWritesItsCellsIntoTheRows)
{
    forms::EditGrid grid;
    forms::GridColumn code { QStringLiteral("ART_CODE") };
    code.readOnly = true;
    forms::GridColumn label { QStringLiteral("ART_LIBELLE") };
    forms::GridColumn type { QStringLiteral("ART_TYPE") };
    type.pickList = { QStringLiteral("O"), QStringLiteral("N") };
    grid.setDataSource(dsArticles.get(), { code, label, type });
    grid.show();
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_TRUE(grid.cellReadOnly(1, 1));

    ASSERT_TRUE(grid.setCurrentCell(2, 2));
    // Grid rows count from 1 and the dataset's records from 0, so row 2 is record 1. The column
    // comes first in setCurrentCell.
    EXPECT_EQ(ibdsArticles->recNo(), 1);
    ASSERT_TRUE(grid.editCurrentCell());
    QTest::keyClicks(grid.cellEditor(), QStringLiteral("CAFE EN GRAINS"));
    QTest::keyClick(grid.cellEditor(), Qt::Key_Return);
    // Return puts the text into the field but does not post the row, which stays in edit until the
    // grid leaves it.
    EXPECT_EQ(ibdsArticles->state(), DataSetState::Edit);
    EXPECT_EQ(ibdsArticles->value(QStringLiteral("ART_LIBELLE")),
        Value(QStringLiteral("CAFE EN GRAINS")));

    // The handler can refuse a move by returning false. Here row 5 is barred, so the dataset must
    // stay on record 1 with its edit still open.
    grid.onRowChanging = [](int, int to) { return to != 5; };
    EXPECT_FALSE(grid.setCurrentCell(2, 5));
    EXPECT_EQ(ibdsArticles->recNo(), 1);
    EXPECT_TRUE(grid.setCurrentCell(2, 3)); // leaving the row posts it
    EXPECT_EQ(ibdsArticles->recNo(), 2);
    EXPECT_EQ(ibdsArticles->state(), DataSetState::Browse);
    // Posted is not yet applied: the row is back in Browse, but the dataset still holds the change
    // as pending.
    EXPECT_TRUE(ibdsArticles->hasPendingChanges());
    ibdsArticles->moveTo(3);
    // The link works the other way too: moving the dataset to record 3 brings the grid to row 4.
    EXPECT_EQ(grid.currentRow(), 4);
}

TEST_F(DataControlsTest, ControlsOutliveTheirDataSource)
{
    forms::DBEdit edit;
    {
        // The source lives only in this inner block, so it is destroyed while the edit and the
        // dataset are still in use.
        forms::DataSource local(ibdsArticles.get());
        edit.setDataSource(&local);
        edit.setDataField(QStringLiteral("ART_CODE"));
        EXPECT_EQ(edit.text(), QStringLiteral("BEU01"));
    }
    // The edit drops the text along with the source instead of keeping BEU01, a value it could no
    // longer update.
    EXPECT_EQ(edit.text(), QString());
    ibdsArticles->next(); // no listener left behind
}

} // namespace
