#pragma once
#include <QString>

#include <exception>

#include "platform/core/Failure.h"

namespace milkswitch
{

// A failure of the switch-over reported to the user as one text: a French prefix naming
// the operation, then the cause's own message.
class Failure : public core::Failure
{
public:
    using core::Failure::Failure;
    Failure(const QString& prefix, const std::exception& cause);
};

// The text of any error as the user reads it (a data-layer error gives its engine text).
QString messageOf(const std::exception& e);

// A failure that no command of the program expected, as the program words it:
// "Une erreur imprévue est survenue : " and the error's text.
QString unexpectedText(const std::exception& e);

} // namespace milkswitch
