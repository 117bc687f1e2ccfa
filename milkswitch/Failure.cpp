#include "milkswitch/Failure.h"

#include "platform/db/Error.h"

namespace milkswitch
{

Failure::Failure(const QString& text)
    : std::runtime_error(text.toStdString())
    , text_(text)
{
}

Failure::Failure(const QString& prefix, const std::exception& cause)
    : Failure(prefix + messageOf(cause))
{
}

QString messageOf(const std::exception& e)
{
    if (const auto* f = dynamic_cast<const Failure*>(&e))
        return f->text();
    if (const auto* d = dynamic_cast<const db::Error*>(&e))
        return d->text();
    return QString::fromStdString(e.what());
}

} // namespace milkswitch
