/*
 * Builds a list window from one table of commands and checks that the buttons, the menu items and
 * the handlers stay tied together. ListWindow hands the table to build(), which fills the window's
 * pointers and returns the button layout. A click or a triggered item then runs a method of the
 * window, which leaves its name in ran or throws. The tests compare ran, the scripted message
 * boxes and the enabled states with what the table asks for. The rules of the commands read plain
 * flags of the window, so a test sets the flags first and then calls updateEnabled().
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <vector>

#include "platform/core/Failure.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListCommands.h"
#include "platform/forms/testing/ModalScript.h"

namespace
{

// The widgets of `layout` in order, a stretch as nullptr.
std::vector<const QWidget*> placed(const QLayout* layout)
{
    std::vector<const QWidget*> widgets;
    // QLayoutItem::widget() is null for a nested layout as well as for a stretch, so a null entry
    // alone does not prove a stretch.
    for (int i = 0; i < layout->count(); ++i)
        widgets.push_back(layout->itemAt(i)->widget());
    return widgets;
}

// Object name and caption of each item of `menu`, top down.
QStringList items(const QMenu* menu)
{
    QStringList names;
    // The ampersand of the shortcut letter stays in the text, so an item reads as
    // "Ajouter=&Ajouter".
    for (const QAction* a : menu->actions())
        names << a->objectName() + u'=' + a->text();
    return names;
}

// A list window: a grid of orders and one of their lines, each with its pop-up menu.
class ListWindow : public forms::Form
{
public:
    explicit ListWindow(forms::ButtonsAt at = forms::ButtonsAt::Column)
    {
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(orders);
        layout->addWidget(lines);
        // The grids and the null pointers come from the member initialisers, which run before this
        // body, so build() gets live grids and nothing resets the pointers it fills. An empty
        // first entry gives a command no button, as for Solder, and an empty second one gives it
        // no menu item, as for btnFermer. The 1 after Solder's caption puts it in the second menu,
        // counted from 0; the others go to the first. The rules capture this and read the flags
        // when they are called, not now.
        buttons = commands.build(this,
            { { &mnuOrders, "mnuOrders", orders, { "Supprimer", "Ajouter" } },
                { nullptr, "mnuLines", lines } },
            std::vector<forms::ListCommand> {
                { { &btnAjouter, "btnAjouter", QStringLiteral("Ajou&ter") },
                    { &Ajouter, "Ajouter", QStringLiteral("&Ajouter") }, &ListWindow::add },
                { { &btnModifier, "btnModifier", QStringLiteral("&Modifier") },
                    { &Modifier, "Modifier", QStringLiteral("&Modifier") }, &ListWindow::modify,
                    [this] { return rows; } },
                { { &btnSupprimer, "btnSupprimer", QStringLiteral("&Supprimer") },
                    { &Supprimer, "Supprimer", QStringLiteral("&Supprimer") }, &ListWindow::remove,
                    [this] { return rows; } },
                { {}, { &Solder, "Solder", QStringLiteral("&Solder"), 1 }, &ListWindow::settle,
                    [this] { return lineChosen; } },
                { { &btnFermer, "btnFermer", QStringLiteral("&Fermer") }, {},
                    &ListWindow::closeList },
            },
            at);
        layout->addLayout(buttons);
    }

    void add() { ran << QStringLiteral("add"); }
    void modify() { ran << QStringLiteral("modify"); }
    // Thrown out of the handler on purpose: the window has no catch of its own, so the test can
    // see that the caller of the handler turns the failure into a message.
    void remove() { throw core::Failure(QStringLiteral("Cette ligne est utilisée.")); }
    void settle() { ran << QStringLiteral("settle"); }
    void closeList() { ran << QStringLiteral("close"); }

    QTableWidget* orders = new QTableWidget(2, 2, this);
    QTableWidget* lines = new QTableWidget(2, 2, this);
    forms::ListCommands commands;
    QBoxLayout* buttons = nullptr;
    QPushButton* btnAjouter = nullptr;
    QPushButton* btnModifier = nullptr;
    QPushButton* btnSupprimer = nullptr;
    QPushButton* btnFermer = nullptr;
    QMenu* mnuOrders = nullptr;
    QAction* Ajouter = nullptr;
    QAction* Modifier = nullptr;
    QAction* Supprimer = nullptr;
    QAction* Solder = nullptr;
    // False from the start, yet a click on btnModifier still runs modify() as long as
    // updateEnabled() has not been called: build() alone leaves the controls enabled.
    bool rows = false;
    bool lineChosen = true;
    QStringList ran;
};

TEST(ListCommands, TheButtonsStandInOrderAndEachMenuHoldsItsItemsInItsOrder)
{
    // While a script is alive, a box that nobody announced fails the test with its text instead of
    // ending the program.
    forms::ModalScript script;
    ListWindow w;
    EXPECT_EQ(placed(w.buttons),
        (std::vector<const QWidget*> {
            w.btnAjouter, w.btnModifier, w.btnSupprimer, w.btnFermer, nullptr }));
    // Index 4 follows the four buttons at 0 to 3. This check tells a real stretch from a nested
    // layout, which placed() would also give as null.
    EXPECT_NE(w.buttons->itemAt(4)->spacerItem(), nullptr);
    EXPECT_EQ(w.btnAjouter->text(), QStringLiteral("Ajou&ter"));
    EXPECT_EQ(w.btnAjouter, w.findChild<QPushButton*>(QStringLiteral("btnAjouter")));
    ASSERT_NE(w.mnuOrders, nullptr);
    EXPECT_EQ(w.mnuOrders->objectName(), QStringLiteral("mnuOrders"));
    // The named items first, in the menu's order, then the others in the commands' order.
    EXPECT_EQ(items(w.mnuOrders),
        (QStringList { "Supprimer=&Supprimer", "Ajouter=&Ajouter", "Modifier=&Modifier" }));
    // The table gives this menu no pointer to fill, so it can only be reached by its object name.
    const auto* lines = w.findChild<QMenu*>(QStringLiteral("mnuLines"));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(items(lines), QStringList { "Solder=&Solder" });
    EXPECT_EQ(w.Solder->parent(), lines);
    // With this policy Qt only emits customContextMenuRequested on a right click, and opening the
    // menu is left to whoever listens.
    EXPECT_EQ(w.orders->contextMenuPolicy(), Qt::CustomContextMenu);
    // Commands make no button the default or the cancel one, not even btnFermer.
    EXPECT_EQ(w.defaultButton(), nullptr);
    EXPECT_EQ(w.cancelButton(), nullptr);
}

TEST(ListCommands, AButtonAndItsItemRunTheOneHandlerInsideTheBoundary)
{
    forms::ModalScript script;
    ListWindow w;
    w.btnAjouter->click();
    w.Ajouter->trigger();
    w.btnModifier->click();
    w.Modifier->trigger();
    w.Solder->trigger();
    w.btnFermer->click();
    EXPECT_EQ(w.ran, (QStringList { "add", "add", "modify", "modify", "settle", "close" }));
    // A failure of the handler is shown once for each of its controls; the window stays.
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    // Both answers are queued beforehand because the box opens and is answered inside click() and
    // trigger(), before they return. Each call uses up one answer.
    w.btnSupprimer->click();
    w.Supprimer->trigger();
    EXPECT_EQ(
        script.texts(), (QStringList { "Cette ligne est utilisée.", "Cette ligne est utilisée." }));
}

TEST(ListCommands, TheRuleOfACommandEnablesItsButtonAndItsItemTogether)
{
    forms::ModalScript script;
    ListWindow w;
    struct Case {
        bool rows;
        bool lineChosen;
    };
    // The two flags differ in the first two cases, so a control tied to the wrong flag is caught:
    // with rows true and lineChosen false, Modifier and Supprimer are enabled and Solder is not.
    for (const Case c : { Case { false, true }, Case { true, false }, Case { true, true } }) {
        SCOPED_TRACE(testing::Message() << c.rows << c.lineChosen);
        w.rows = c.rows;
        w.lineChosen = c.lineChosen;
        // Setting the flags tells nobody, so the controls change only with this call.
        w.commands.updateEnabled();
        for (const QPushButton* b : { w.btnModifier, w.btnSupprimer })
            EXPECT_EQ(b->isEnabled(), c.rows) << b->objectName().toStdString();
        for (const QAction* a : { w.Modifier, w.Supprimer })
            EXPECT_EQ(a->isEnabled(), c.rows) << a->objectName().toStdString();
        EXPECT_EQ(w.Solder->isEnabled(), c.lineChosen);
        // Without a rule a command stays as the window left it.
        EXPECT_TRUE(w.btnAjouter->isEnabled());
        EXPECT_TRUE(w.Ajouter->isEnabled());
        EXPECT_TRUE(w.btnFermer->isEnabled());
    }
    // A disabled item runs nothing.
    w.rows = false;
    w.commands.updateEnabled();
    // QAction::trigger() emits nothing on a disabled action. The loop above ran no handler, so ran
    // must still be empty.
    w.Modifier->trigger();
    EXPECT_EQ(w.ran, QStringList {});
}

TEST(ListCommands, InARowTheButtonsStandLeftToRightAndNoneTakesEnterForItself)
{
    forms::ModalScript script;
    ListWindow w(forms::ButtonsAt::Row);
    EXPECT_EQ(w.buttons->direction(), QBoxLayout::LeftToRight);
    // Four entries and no null at the end: unlike the column, the row has no closing stretch.
    EXPECT_EQ(placed(w.buttons),
        (std::vector<const QWidget*> { w.btnAjouter, w.btnModifier, w.btnSupprimer, w.btnFermer }));
    // A push button inside a QDialog is auto-default unless told otherwise, and would then be
    // pressed by Enter while it has the focus.
    for (const QPushButton* b : { w.btnAjouter, w.btnModifier, w.btnSupprimer, w.btnFermer })
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
    w.btnFermer->click();
    EXPECT_EQ(w.ran, QStringList { "close" });
}

} // namespace
