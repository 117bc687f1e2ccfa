/*
 * Checks, without a database, two pure decisions of the switch-over: which of its three steps may
 * be opened in a given version state, and how the question about remaining categories is worded.
 */
#include <gtest/gtest.h>

#include "milkswitch/TdmValidation.h"
#include "milkswitch/VersionStates.h"

using namespace milkswitch;

TEST(VersionStates, whatEachStepDoesInEachState)
{
    constexpr auto O = StepAccess::Open;
    constexpr auto A = StepAccess::AskCategoriesFirst;
    constexpr auto R = StepAccess::Refused;
    // The mapping can be reopened until the switch-over is finished. The articles wait for a
    // validated mapping: a prepared base asks for the categories first, a mapping only entered is
    // refused.
    struct Case {
        QString state;
        StepAccess categories, articles, validation;
    } cases[] = {
        { kVersionPrepared, O, A, R },
        { kVersionMappingEntered, O, R, R },
        { kVersionMappingValidated, O, O, O },
        { kVersionArticlesOpened, O, O, O },
        { kVersionFinished, R, R, R },
        { kVersionEmpty, R, R, R },
        { kVersionMissing, R, R, R },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(categoriesAccess(c.state), c.categories) << c.state.toStdString();
        EXPECT_EQ(articlesAccess(c.state), c.articles) << c.state.toStdString();
        EXPECT_EQ(validationAccess(c.state), c.validation) << c.state.toStdString();
    }
}

TEST(VersionStates, remainingCategoriesQuestionAgreesWithTheCount)
{
    EXPECT_EQ(remainingCategoriesQuestion({ "A", "B" }),
        QStringLiteral("Il reste des articles associés aux catégories : A, B\rConfirmez-vous ?"));
    // A single code takes the singular wording.
    EXPECT_EQ(remainingCategoriesQuestion({ "V" }),
        QStringLiteral("Il reste des articles associés à la catégorie : V\rConfirmez-vous ?"));
}
