#pragma once
#include <QString>

#include <stdexcept>

namespace core
{

// A failure or a refusal whose French text is what the user reads, as it stands: the one
// exception type of the suite's programs for a text to show (the event handlers' boundary
// shows its text in an error box); a program's own kinds derive from it.
class Failure : public std::runtime_error
{
public:
    explicit Failure(const QString& text)
        : std::runtime_error(text.toStdString())
        , text_(text)
    {
    }
    const QString& text() const { return text_; }

private:
    QString text_;
};

} // namespace core
