// A failed step of a save is one of the suite's failures: a handler's boundary shows it.
#include <gtest/gtest.h>

#include "platform/forms/Handler.h"
#include "platform/forms/testing/ModalScript.h"
#include "rights/rightsdesk/TDm_Main.h"

using namespace rightsdesk;

TEST(Ecriture, AFailedStepThatReachesAHandlersBoundaryShowsItsTextInAnErrorBox)
{
    forms::ModalScript script;
    script.answer(QMessageBox::Ok);
    forms::runHandler(
        [] { throw Ecriture::Echec(kInsertion, QStringLiteral("Problème lors de l'insertion")); });
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(script.boxes()[0].text, QStringLiteral("Problème lors de l'insertion"));
}
