#pragma once
#include <QString>

#include <exception>
#include <stdexcept>

namespace milkswitch
{

// A failure of the switch-over reported to the user as one text: a French prefix naming
// the operation, then the cause's own message.
class Failure : public std::runtime_error
{
public:
    explicit Failure(const QString& text);
    Failure(const QString& prefix, const std::exception& cause);
    QString text() const { return text_; }

private:
    QString text_;
};

// The text of any error as the user reads it (a data-layer error gives its engine text).
QString messageOf(const std::exception& e);

} // namespace milkswitch
