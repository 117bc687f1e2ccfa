// What the one save of a user action tells of a failure of the data layer.
#include <gtest/gtest.h>

#include <ibase.h>

#include <stdexcept>

#include "platform/db/Error.h"
#include "platform/db/Limbo.h"
#include "platform/forms/Saves.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/forms/tests/StockFixture.h"

namespace
{

using SaveFailures = StockFixture;

// A row still held in limbo once the recovery has had its try (the other database of the dead
// workstation's save out of reach) is told for what it is, in French, not as the save's own
// failure.
TEST_F(SaveFailures, ARowStillInLimboIsToldForWhatItIs)
{
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    int runs = 0;
    int told = 0;
    const forms::SaveOutcome outcome = forms::runSave(
        { stock.get() },
        [&runs](db::Save&) {
            ++runs;
            throw db::Error({ isc_rec_in_limbo }, -901,
                QStringLiteral("record from transaction 1234 is stuck in limbo"));
        },
        [&told](const std::exception&) { ++told; });
    EXPECT_EQ(outcome, forms::SaveOutcome::Failed);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(told, 0);
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(script.boxes()[0].text, db::kRecordInLimboText);
}

} // namespace
