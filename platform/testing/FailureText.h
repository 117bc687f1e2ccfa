#pragma once
#include <QString>

#include "platform/core/Failure.h"

namespace testing_failures
{

// The text of the core::Failure that `run` throws; "(no failure)" when it throws none.
template <typename Run> QString failureText(Run&& run)
{
    try {
        run();
    } catch (const core::Failure& f) {
        return f.text();
    }
    return QStringLiteral("(no failure)");
}

} // namespace testing_failures
