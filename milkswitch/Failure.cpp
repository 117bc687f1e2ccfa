/*
 * Builds the texts in which errors reach the user: an optional French prefix, then the cause's own
 * words, read from text() for the two known error classes and from what() for the rest.
 */
#include "milkswitch/Failure.h"

#include "platform/db/Error.h"

namespace milkswitch
{

Failure::Failure(const QString& prefix, const std::exception& cause)
    : Failure(prefix + messageOf(cause))
{
}

QString messageOf(const std::exception& e)
{
    if (const auto* f = dynamic_cast<const core::Failure*>(&e))
        return f->text();
    if (const auto* d = dynamic_cast<const db::Error*>(&e))
        return d->text();
    return QString::fromStdString(e.what());
}

QString unexpectedText(const std::exception& e)
{
    return QStringLiteral("Une erreur imprévue est survenue : ") + messageOf(e);
}

} // namespace milkswitch
