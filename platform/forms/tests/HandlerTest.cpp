/*
 * Checks what happens when a handler connected through Form::on throws. ThrowingForm runs whatever
 * `throwIt` holds on a click, so one form can raise every kind of failure. The exception must not
 * leave the click: it becomes at most one message box, with a text chosen by the kind of failure,
 * and the form stays open. The ModalScript holds the answer to the box and records its text and
 * icon for the comparison.
 */
#include <gtest/gtest.h>

#include <ibase.h>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <stdexcept>

#include "platform/core/Failure.h"
#include "platform/db/Error.h"
#include "platform/db/Limbo.h"
#include "platform/forms/Form.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Saves.h"
#include "platform/forms/testing/ModalScript.h"

namespace
{

// A shown form whose button runs a handler that throws what the test says.
class ThrowingForm : public forms::Form
{
public:
    ThrowingForm()
    {
        btnOK = new QPushButton(QStringLiteral("OK"), this);
        btnOK->setObjectName(QStringLiteral("btnOK"));
        // Connected with on() and not with connect(), since on() is what catches the exceptions
        // under test.
        on(btnOK, &QPushButton::clicked, &ThrowingForm::btnOKClick);
        setModalResult(forms::mrOk);
    }
    // The run is counted before the throw, so a handler that fails still counts. `throwIt` must be
    // set before a click: calling an empty std::function throws an exception of its own.
    void btnOKClick()
    {
        ++runs;
        throwIt();
    }

    QPushButton* btnOK;
    std::function<void()> throwIt;
    int runs = 0;
};

// A type derived from Abort, to check that the silent treatment covers derived classes too.
class StartEnd : public forms::Abort
{
public:
    StartEnd()
        : forms::Abort("start end")
    {
    }
};

struct Case {
    const char* name;
    std::function<void()> throwIt;
    // Null is tested with isNull() and means that no box may appear. The icon matters only when
    // there is a box.
    QString box; // null: no box
    QMessageBox::Icon icon = QMessageBox::Critical;
};

TEST(Handler, EachFailureIsShownOnceAndTheFormStaysOpen)
{
    const Case cases[] = {
        { "nothing thrown", [] {}, QString() },
        { "abort", [] { throw forms::Abort(); }, QString() },
        { "an abort of the program", [] { throw StartEnd(); }, QString() },
        { "row changed elsewhere",
            [] { throw db::Error(db::Error::ModifiedElsewhere, 0, QStringLiteral("changé")); },
            forms::kSaveConflictText },
        { "lock conflict",
            [] {
                // The engine reports a conflict and a timeout with the same first code and a
                // different second one. Both must give the same text as a row modified elsewhere.
                throw db::Error({ isc_lock_conflict, isc_deadlock }, -913, QStringLiteral("lock"));
            },
            forms::kSaveConflictText },
        { "lock timeout",
            [] {
                throw db::Error(
                    { isc_lock_conflict, isc_lock_timeout }, -901, QStringLiteral("timeout"));
            },
            forms::kSaveConflictText },
        { "a row held in limbo",
            [] {
                // The engine's own message is replaced by a fixed text here, while the duplicate
                // key below is shown with the message it came with.
                throw db::Error({ isc_rec_in_limbo }, -901,
                    QStringLiteral("record from transaction 1234 is stuck in limbo"));
            },
            db::kRecordInLimboText },
        { "another database error",
            [] { throw db::Error(isc_no_dup, -803, QStringLiteral("violation of PRIMARY")); },
            QStringLiteral("violation of PRIMARY") },
        { "a character the engine could not transliterate",
            [] {
                // The transliteration code stands second here, behind a more general one, whereas
                // the next test gives it alone. No character or field is known in this case, so
                // the text names neither.
                throw db::Error({ isc_arith_except, isc_transliteration_failed }, -802,
                    QStringLiteral("Cannot transliterate character between character sets"));
            },
            QStringLiteral("Un caractère ne peut pas être enregistré."), QMessageBox::NoIcon },
        { "a character the data layer named",
            [] {
                db::Error e(db::Error::NotStorable, 0, QStringLiteral("surrogate"));
                // 0xD83D is one half of a surrogate pair and has no glyph of its own, which is why
                // the expected text shows it as U+D83D.
                e.setCharacter(0xD83D, QStringLiteral("ART_LIBELLE"));
                throw e;
            },
            QStringLiteral(
                "Le caractère « U+D83D » du champ « ART_LIBELLE » ne peut pas être enregistré."),
            QMessageBox::NoIcon },
        { "a failure with its own text",
            [] { throw core::Failure(QStringLiteral("Le fichier est illisible.")); },
            QStringLiteral("Le fichier est illisible.") },
        { "a save's refusal let through by a handler",
            [] { throw forms::SaveRefused(QStringLiteral("CODE DEJA EXISTANT.")); },
            QStringLiteral("CODE DEJA EXISTANT.") },
        { "any other exception", [] { throw std::runtime_error("Plus de mémoire"); },
            QStringLiteral("Plus de mémoire") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::ModalScript script;
        ThrowingForm form;
        form.throwIt = c.throwIt;
        form.show();
        // The answer is queued only when a box is expected, and before the click, because the box
        // blocks inside it.
        if (!c.box.isNull())
            script.answer(QMessageBox::Ok);
        form.btnOK->click();
        EXPECT_EQ(form.runs, 1);
        EXPECT_TRUE(form.isVisible());
        if (c.box.isNull()) {
            EXPECT_TRUE(script.boxes().empty());
        } else {
            // ASSERT and not EXPECT, as the lines below read element 0.
            ASSERT_EQ(script.boxes().size(), 1u);
            // A refused character is a refusal of what was typed; the rest failures.
            EXPECT_EQ(script.boxes()[0].icon, c.icon);
            EXPECT_EQ(script.boxes()[0].text, c.box);
        }
        form.hide();
    }
}

TEST(Handler, ACharacterRefusedByTheDataLayerIsNamedWithTheFieldOfTheFormThatHoldsIt)
{
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    ThrowingForm form;
    auto* grid = new QGridLayout(&form);
    // The label sits in the cell to the left of the input, and its text is the field name expected
    // in the message. The error itself carries neither character nor field, so both have to be
    // found in the form.
    grid->addWidget(new QLabel(QStringLiteral("Libellé"), &form), 0, 0);
    auto* edit = new QLineEdit(QString::fromUtf8("LAIT 😀"), &form);
    grid->addWidget(edit, 0, 1);
    grid->addWidget(form.btnOK, 1, 1);
    form.throwIt = [] {
        throw db::Error(isc_transliteration_failed, -802, QStringLiteral("Cannot transliterate"));
    };
    form.show();
    form.btnOK->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(script.texts(),
        QStringList { QString::fromUtf8(
            "Le caractère « 😀 » du champ « Libellé » ne peut pas être enregistré.") });
    // The refused text must stay as typed, so the user can correct it.
    EXPECT_EQ(edit->text(), QString::fromUtf8("LAIT 😀"));
}

TEST(Handler, ACallableGetsTheSignalsArguments)
{
    forms::ModalScript script;
    ThrowingForm form;
    bool seen = false;
    // This is a second handler on the same button, next to the one from the constructor. Both run
    // on a click, so `throwIt` is given an empty body below to leave "après" as the only failure.
    form.on(form.btnOK, &QPushButton::clicked, [&](bool checked) {
        // The button is not checkable, so clicked passes false and `seen` becomes true only if the
        // handler really ran with that argument.
        seen = !checked;
        throw std::runtime_error("après");
    });
    form.throwIt = [] {};
    form.show();
    script.answer(QMessageBox::Ok);
    form.btnOK->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(script.texts(), QStringList { QStringLiteral("après") });
    EXPECT_TRUE(form.isVisible());
}

} // namespace
