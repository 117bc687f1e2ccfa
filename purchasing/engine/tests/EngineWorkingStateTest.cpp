// The engine's working state taken from the stock program's.
#include <gtest/gtest.h>

#include "purchasing/engine/MovementEngine.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/WorkingState.h"

namespace
{

// Decimals and activity reach the engine through the WorkingState argument, domain and academy
// through the globals, so each case sets both sources before converting.
TEST(EngineWorkingState, TakesTheDecimalsAndActivityOfTheRunWithItsDomainAndAcademy)
{
    // The cases overwrite these process-wide globals, so their values are kept here for later
    // tests.
    const QString domain = globale::gCodeDomaine;
    const int academy = globale::gAcaCode;
    struct Case {
        int decimals, activity;
        const char* domain;
        int academy;
        // Expected foodDomain(): true for "GAL" with academy 0 or 12, false for "ENT".
        bool food;
    } cases[] = {
        { 2, 1, "GAL", 0, true },
        { 3, 4, "ENT", 28, false },
        { 0, 2, "GAL", 12, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domain);
        stock::WorkingState program;
        program.setNbDecimales(c.decimals);
        program.FActivite = c.activity;
        globale::gCodeDomaine = QString::fromLatin1(c.domain);
        globale::gAcaCode = c.academy;
        const purchasing::EngineState engine = purchasing::engineStateOf(program);
        EXPECT_EQ(engine.nbDecimales, c.decimals);
        EXPECT_EQ(engine.activity, c.activity);
        EXPECT_EQ(engine.domain, QString::fromLatin1(c.domain));
        EXPECT_EQ(engine.academyCode, c.academy);
        EXPECT_EQ(engine.foodDomain(), c.food);
    }
    // Reached even after a mismatch, since EXPECT_EQ records the failure and carries on; an
    // ASSERT_EQ would return before this restore.
    globale::gCodeDomaine = domain;
    globale::gAcaCode = academy;
}

} // namespace
