// The pickers that the dialogs share: the date picker opened under a date field with the
// days it offers, and the two pick lists of the same rows (by code, by label) kept in step.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QPushButton>

#include "platform/forms/DateEdit.h"
#include "platform/forms/testing/ModalScript.h"
#include "stockcore/base/WorkingState.h"
#include "stockcore/ui/FormRoutines.h"

using stock::PickBounds;

namespace
{

// A date field where a dialog would hold it, so that the picker opens on the screen under it.
void showField(forms::DateEdit& field)
{
    field.setGeometry(100, 100, 120, 24);
    field.show();
}

TEST(Pickers, TheDatePickerOffersTheDaysOfItsBoundsAndOpensOnTheFieldsDate)
{
    stock::WorkingState state;
    state.FDateJour = QStringLiteral("15/05/2026");
    state.FPeriode1Debut = QStringLiteral("05/01/2026");
    state.FPeriode3Fin = QStringLiteral("18/12/2026");
    const QDate veryEarly(1900, 1, 1);
    const struct {
        const char* name;
        PickBounds bounds;
        QDate field; // invalid: the field is empty
        QDate whenEmpty;
        QDate opensOn; // valid: the picker opens there whatever the field holds
        QDate min, max; // an invalid min: any day before 1900
        QDate shown;
    } cases[] = {
        // The exercise up to today, by default.
        { "default", {}, QDate(2026, 3, 10), {}, {}, QDate(2026, 1, 5), QDate(2026, 5, 15),
            QDate(2026, 3, 10) },
        { "between two dates", std::pair { QDate(2026, 1, 1), QDate(2027, 12, 31) },
            QDate(2027, 2, 1), {}, {}, QDate(2026, 1, 1), QDate(2027, 12, 31), QDate(2027, 2, 1) },
        // Contracts pick dates outside the exercise; an empty field opens on the working date.
        { "any day, empty field", PickBounds::anyDay(), {}, QDate(2026, 2, 20), {}, {}, {},
            QDate(2026, 2, 20) },
        { "any day, the field's date first", PickBounds::anyDay(), QDate(2027, 7, 14),
            QDate(2026, 2, 20), {}, {}, {}, QDate(2027, 7, 14) },
        // A side left open keeps the picker's own bound there.
        { "from the exercise up to a day", std::pair { QDate(), QDate(2026, 5, 10) },
            QDate(2026, 3, 10), {}, {}, QDate(2026, 1, 5), QDate(2026, 5, 10), QDate(2026, 3, 10) },
        { "any day up to a day",
            [] {
                PickBounds b(std::pair { QDate(), QDate(2026, 5, 10) });
                b.any = true;
                return b;
            }(),
            QDate(2025, 11, 3), {}, {}, {}, QDate(2026, 5, 10), QDate(2025, 11, 3) },
        { "opened on another date than the field's", std::pair { QDate(2026, 3, 1), QDate() },
            QDate(2026, 3, 10), {}, QDate(2026, 4, 1), QDate(2026, 3, 1), QDate(2026, 5, 15),
            QDate(2026, 4, 1) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::DateEdit field;
        showField(field);
        field.setDate(c.field);
        forms::ModalScript script;
        script.dialog(QStringLiteral("fmCalendrier"), [&](QDialog& d) {
            auto* calendar = d.findChild<QCalendarWidget*>(QStringLiteral("Calend"));
            ASSERT_NE(calendar, nullptr);
            if (c.min.isValid())
                EXPECT_EQ(calendar->minimumDate(), c.min);
            else
                EXPECT_LT(calendar->minimumDate(), veryEarly);
            if (c.max.isValid())
                EXPECT_EQ(calendar->maximumDate(), c.max);
            else
                EXPECT_GT(calendar->maximumDate(), QDate(2100, 1, 1));
            EXPECT_EQ(calendar->selectedDate(), c.shown);
            d.findChild<QPushButton*>(QStringLiteral("btbOK"))->click();
        });
        EXPECT_EQ(c.opensOn.isValid() ? stock::pickDateOn(state, &field, c.opensOn, c.bounds)
                                      : stock::pickDate(state, &field, c.bounds, c.whenEmpty),
            c.shown);
        EXPECT_EQ(script.dialogs(), QStringList { QStringLiteral("fmCalendrier") });
    }
}

TEST(Pickers, TheDatePickerClosedWithoutOkPicksNothing)
{
    stock::WorkingState state;
    forms::DateEdit field;
    showField(field);
    field.setDate(QDate(2026, 3, 10));
    forms::ModalScript script;
    script.dialog(QStringLiteral("fmCalendrier"),
        [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("btbAnnuler"))->click(); });
    EXPECT_EQ(stock::pickDate(state, &field, PickBounds::anyDay()), std::nullopt);
    EXPECT_EQ(field.date(), QDate(2026, 3, 10));
}

TEST(Pickers, ThePickListsOfTheSameRowsShowTheSameRow)
{
    // Suppliers 3, 5 and 7: by number, and by name in another order.
    QComboBox byCode;
    QComboBox byName;
    for (const int id : { 3, 5, 7 })
        byCode.addItem(QString::number(id), qint64(id));
    for (const auto& [id, name] : { std::pair { 3, "Boulangerie" }, std::pair { 7, "Laiterie" },
             std::pair { 5, "Primeurs" } })
        byName.addItem(QString::fromLatin1(name), qint64(id));

    stock::showInPickLists(&byCode, &byName, qint64(7));
    EXPECT_EQ(byCode.currentText(), QStringLiteral("7"));
    EXPECT_EQ(byName.currentText(), QStringLiteral("Laiterie"));
    // A key that no row holds shows none.
    stock::showInPickLists(&byCode, &byName, qint64(9));
    EXPECT_EQ(byCode.currentIndex(), -1);
    EXPECT_EQ(byName.currentIndex(), -1);

    byName.setCurrentIndex(2);
    stock::followPick(&byName, &byCode);
    EXPECT_EQ(byCode.currentText(), QStringLiteral("5"));
    byCode.setCurrentIndex(0);
    stock::followPick(&byCode, &byName);
    EXPECT_EQ(byName.currentText(), QStringLiteral("Boulangerie"));
    // Nothing chosen in the first: the second keeps its row.
    byCode.setCurrentIndex(-1);
    stock::followPick(&byCode, &byName);
    EXPECT_EQ(byName.currentText(), QStringLiteral("Boulangerie"));
}

} // namespace
