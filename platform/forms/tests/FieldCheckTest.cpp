// The whole text of a field, however it got there: a paste (Ctrl+V, the context menu), a
// drop or a text set by the program goes through the field's rule, and a wrong text is
// refused when the field is left and by Form::fieldsValid(), kept as it was put in.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

#include "platform/forms/DateEdit.h"
#include "platform/forms/FieldCheck.h"
#include "platform/forms/Form.h"
#include "platform/forms/KeyFilter.h"
#include "platform/forms/MaskEdit.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/forms/tests/Printers.h"

namespace
{

// Price and Count have a value rule that is checked as soon as the field is left. The other kinds
// are checked by fieldsValid().
enum class Kind { Price, Count, Town, Date, Telephone };
// The first three are ways for a user to bring in text, filtered by the field's rule. SetText is
// the program's way and is not filtered.
enum class Route { CtrlV, ContextMenu, Drop, SetText };

const char* routeName(Route r)
{
    switch (r) {
    case Route::CtrlV:
        return "Ctrl+V";
    case Route::ContextMenu:
        return "menu";
    case Route::Drop:
        return "drop";
    case Route::SetText:
        return "setText";
    }
    return "";
}

// A dialog holding one field of a kind, named "Prix" by its label.
class FieldForm : public forms::Form
{
public:
    // Builds the field that belongs to the kind, next to a label whose text, without its colon,
    // becomes the field's name in messages.
    explicit FieldForm(Kind kind)
    {
        auto* grid = new QGridLayout(this);
        grid->addWidget(new QLabel(QStringLiteral("Prix :"), this), 0, 0);
        switch (kind) {
        case Kind::Price:
            field = new QLineEdit(this);
            // Three decimals and four integer digits at most: "12,3456" has one decimal too many
            // and "12345" one integer digit too many. A typed or pasted "." becomes ",".
            forms::installKeyRule(field, forms::numericKeys({ 3, 4, false }));
            break;
        case Kind::Count:
            field = new QLineEdit(this);
            forms::installKeyRule(field, forms::digitKeys());
            break;
        case Kind::Town:
            field = new QLineEdit(this);
            // Both rules act on pasted text: "rue 12 bis" loses its digits and becomes "RUE  BIS",
            // with the two spaces that stood around the number.
            forms::installKeyRule(field, forms::noDigitKeys());
            forms::setUpperCase(field);
            break;
        case Kind::Date:
            field = new forms::DateEdit(this);
            break;
        case Kind::Telephone: {
            // Kept under its own type until the mask is set, because field is a plain QLineEdit
            // pointer.
            auto* masked = new forms::MaskEdit(this);
            masked->setEditMask(forms::kTelephoneMask);
            field = masked;
            break;
        }
        }
        field->setObjectName(QStringLiteral("edtChamp"));
        grid->addWidget(field, 0, 1);
        // A second field, so that a test can move the focus out of the first.
        other = new QLineEdit(this);
        grid->addWidget(other, 1, 1);
    }
    QLineEdit* field = nullptr;
    QLineEdit* other = nullptr;
};

// Replaces the whole content of the field by the chosen route. The function returns void because
// the ASSERT macros of gtest require it.
void putIn(QLineEdit* edit, Route route, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    switch (route) {
    case Route::CtrlV:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Route::ContextMenu: {
        QGuiApplication::clipboard()->setText(text);
        // Opens the field's real context menu, then triggers its paste entry. The menu is found as
        // the active popup, and it is closed afterwards so that it does not stay open for the next
        // round.
        QContextMenuEvent event(
            QContextMenuEvent::Mouse, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(edit, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> actions = menu->actions();
        const auto paste = std::find_if(actions.begin(), actions.end(), forms::isPasteAction);
        ASSERT_NE(paste, actions.end());
        (*paste)->trigger();
        menu->close();
        break;
    }
    case Route::Drop: {
        // A drop replaces nothing: the field is emptied first, as a user would.
        edit->clear();
        QMimeData data;
        data.setText(text);
        // Qt delivers a drop to the widget that accepted the drag, so the enter event is sent
        // before the drop event.
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        break;
    }
    case Route::SetText:
        edit->setText(text);
        break;
    }
}

// Sends the event straight to the widget, as if Tab had been pressed. The field runs its check on
// leaving whether or not the test's window is active, and the focus does not really move.
void leave(QWidget* w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

// One row serves all four routes: shown and refused for the three user routes, shownSet and
// refusedSet for SetText. The expected text is also the one quoted in the message.
struct Case {
    Kind kind;
    const char* put;
    const char* shown; // the field's text after a paste or a drop
    bool refused; // ... refused on OK (and on leaving a field with a value rule)
    const char* shownSet; // the same when the program sets the text
    bool refusedSet;
};

// Tells the test whether to expect a second message, from leaving the field, after the one from
// fieldsValid().
bool checkedOnLeaving(Kind kind)
{
    return kind == Kind::Price || kind == Kind::Count;
}

TEST(FieldCheck, EveryRouteIntoAFieldGoesThroughItsRuleAndAWrongTextIsRefusedAsPutIn)
{
    // Texts set by the program are not filtered: they are judged as they are.
    const Case cases[] = {
        { Kind::Price, "12.5", "12,5", false, "12.5", false }, // "." is typed as ","
        { Kind::Price, "1 234,5", "1234,5", false, "1 234,5", false }, // a copied number
        { Kind::Price, "abc", "abc", true, "abc", true }, // kept as put in, refused
        { Kind::Price, "12,3456", "12,3456", true, "12,3456", true }, // a decimal too many
        { Kind::Price, "12345", "12345", true, "12345", true }, // an integer digit too many
        { Kind::Count, "42", "42", false, "42", false },
        { Kind::Count, "4,2", "4,2", true, "4,2", true },
        { Kind::Town, "rue 12 bis", "RUE  BIS", false, "rue 12 bis", false }, // as typed
        { Kind::Date, "31/12/24", "31/12/24", false, "31/12/24", false },
        { Kind::Date, "31/02/24", "31/02/24", true, "31/02/24", true },
        { Kind::Date, "12/", "12/  /  ", true, "12/  /  ", true },
        { Kind::Telephone, "01 23 45 67 89", "01 23 45 67 89", false, "01 23 45 67 89", false },
        { Kind::Telephone, "01 23", "01 23         ", true, "01 23         ", true },
    };
    // Each route runs through every row with a new form, so no text or focus is carried over from
    // one round to the next.
    for (const Route route : { Route::CtrlV, Route::ContextMenu, Route::Drop, Route::SetText }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(routeName(route)) + " " + c.put);
            const bool set = route == Route::SetText;
            const QString shown = QString::fromUtf8(set ? c.shownSet : c.shown);
            const bool refused = set ? c.refusedSet : c.refused;

            FieldForm form(c.kind);
            form.show();
            putIn(form.field, route, QString::fromUtf8(c.put));
            // A masked field is compared with its blanks, as in "01 23" followed by nine spaces.
            // The plain line edits give a null pointer here and are read with text().
            auto* masked = dynamic_cast<forms::MaskEdit*>(form.field);
            auto text = [&] { return masked ? masked->maskedText() : form.field->text(); };
            EXPECT_EQ(text(), shown);

            const QString message = refused
                ? QStringLiteral("« %1 » n'est pas une valeur correcte.").arg(shown)
                : QString();
            // The boxes expected, in order. "abc" in a price gives two, one from fieldsValid() and
            // one on leaving; "31/02/24" in a date gives one; an accepted text gives none.
            QStringList messages;
            if (refused)
                messages << message;
            if (refused && checkedOnLeaving(c.kind))
                messages << message;
            // Created after the text is in, with one answer for each box expected from the checks
            // below.
            forms::ModalScript script;
            for (int i = 0; i < messages.size(); ++i)
                script.answer(QMessageBox::Ok);
            // Returns the problem without showing it: the count of boxes below includes none for
            // this call. No problem is compared as an empty message.
            EXPECT_EQ(forms::fieldProblem(form.field).value_or(QString()), message);
            EXPECT_EQ(form.fieldsValid(), !refused);
            leave(form.field);
            EXPECT_EQ(script.texts(), messages);
            EXPECT_EQ(text(), shown); // what was put in stays, to be corrected
        }
    }
}

TEST(FieldCheck, AWrongNumberLeftWithTheMouseOnOkIsRefusedOnce)
{
    FieldForm form(Kind::Price);
    auto* ok = new QPushButton(QStringLiteral("OK"), &form);
    form.layout()->addWidget(ok);
    int saved = 0;
    // Saves as a dialog's OK would, when the fields are valid. The counter must still be 0 at the
    // end.
    QObject::connect(ok, &QPushButton::clicked, [&] {
        if (form.fieldsValid())
            ++saved;
    });
    form.show();
    QApplication::setActiveWindow(&form);
    forms::ModalScript script;
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    putIn(form.field, Route::SetText, QStringLiteral("12,3,4"));
    form.field->setFocus(Qt::OtherFocusReason);
    // This click both takes the focus from the field and runs the OK check. Each could refuse the
    // text, yet one box is expected for the two.
    QTest::mouseClick(ok, Qt::LeftButton);
    const QString message = QStringLiteral("« 12,3,4 » n'est pas une valeur correcte.");
    EXPECT_EQ(script.texts(), QStringList { message });
    // Left for another field, the field says it at once.
    form.field->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(form.other, Qt::LeftButton);
    EXPECT_EQ(script.texts(), (QStringList { message, message }));
    EXPECT_EQ(saved, 0);
}

TEST(FieldCheck, ANumberLongerThanTheFieldIsRefusedWholeNeverCut)
{
    for (const Kind kind : { Kind::Price, Kind::Count }) {
        FieldForm form(kind);
        // A plain QLineEdit cuts a paste at its maximum length. Here that would leave 99999, a
        // believable number that the user never entered.
        form.field->setMaxLength(5);
        form.show();
        putIn(form.field, Route::SetText, QStringLiteral("42"));
        forms::ModalScript script;
        script.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
        // Refused during the paste itself, before the field is left. The earlier 42 stays in
        // place.
        putIn(form.field, Route::CtrlV, QStringLiteral("99999999999"));
        EXPECT_EQ(form.field->text(), QStringLiteral("42"));
        form.field->selectAll();
        // The drop route empties the field before dropping, so after the refusal nothing is left,
        // not even the 42.
        putIn(form.field, Route::Drop, QStringLiteral("123456"));
        EXPECT_EQ(form.field->text(), QString());
        EXPECT_EQ(script.texts(),
            (QStringList { QStringLiteral("« 99999999999 » n'est pas une valeur correcte."),
                QStringLiteral("« 123456 » n'est pas une valeur correcte.") }));
    }
}

TEST(FieldCheck, ACharacterTheDatabasesCannotHoldIsNamedWithItsFieldsCaption)
{
    FieldForm form(Kind::Town);
    form.show();
    // This control has no label beside it, so the message names it by its object name instead of a
    // caption.
    auto* memo = new QPlainTextEdit(&form);
    memo->setObjectName(QStringLiteral("memObservation"));
    form.layout()->addWidget(memo);
    forms::ModalScript script;
    script.answer(QMessageBox::Ok).answer(QMessageBox::Ok).answer(QMessageBox::Ok);

    // The paste keeps the emoji and still puts the rest in capitals. The refusal comes from
    // fieldsValid(), and the é is not what it complains about.
    putIn(form.field, Route::CtrlV, QString::fromUtf8("café 😀"));
    EXPECT_EQ(form.field->text(), QString::fromUtf8("CAFÉ 😀"));
    EXPECT_FALSE(form.fieldsValid());
    // Half of a surrogate pair, which has no character to display. The message therefore gives its
    // code, U+DC00.
    form.field->setText(QStringLiteral("x") + QChar(char16_t(0xDC00)));
    EXPECT_FALSE(form.fieldsValid());
    // A correct text goes back into the field, so the next refusal can come from the memo alone.
    form.field->setText(QStringLiteral("CAFÉ"));
    memo->setPlainText(QString::fromUtf8("ligne →"));
    EXPECT_FALSE(form.fieldsValid());
    memo->clear();
    // With the memo empty both controls pass, and no fourth box is added to the three listed
    // below.
    EXPECT_TRUE(form.fieldsValid());
    EXPECT_EQ(script.texts(),
        (QStringList { QString::fromUtf8("Le caractère « 😀 » du champ « Prix » ne peut pas "
                                         "être enregistré."),
            QString::fromUtf8(
                "Le caractère « U+DC00 » du champ « Prix » ne peut pas être enregistré."),
            QString::fromUtf8("Le caractère « → » du champ « memObservation » ne peut pas "
                              "être enregistré.") }));
}

} // namespace
