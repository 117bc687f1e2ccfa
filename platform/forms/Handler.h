#pragma once
#include <QObject>
#include <QString>

class QWidget;

namespace db
{
class Error;
}

#include <concepts>
#include <exception>
#include <functional>
#include <stdexcept>
#include <type_traits>

// The one boundary of the suite's event handlers: whatever a handler throws is shown here
// (or kept silent), never left to unwind through the event loop.
namespace forms
{

// Ends the current user action without a word: the reason has already been shown. A
// handler lets it pass to its boundary, which swallows it.
class Abort : public std::runtime_error
{
public:
    Abort()
        : std::runtime_error("abort")
    {
    }

protected:
    explicit Abort(const char* what)
        : std::runtime_error(what)
    {
    }
};

// What the user reads when a save met the work of another workstation: a row locked by
// another save (until the lock timeout), a deadlock, or a row changed since it was read.
// Nothing of the save was kept.
extern const QString kSaveConflictText;

// True when `e` is such a conflict (db::Error::isLockConflict()).
bool isSaveConflict(const std::exception& e) noexcept;

// What the user reads when the data layer refused a character that the databases cannot
// hold (db::Error::isTransliteration): the character and the field of the running window
// that holds it, else the character and parameter the data layer named.
QString notStorableText(const db::Error& e);

// Shows why a handler failed: a character the databases cannot hold is refused by name in
// the plain box of refusals (showMessage); otherwise an error box shows the conflict text for
// a conflict, the data layer's text for another db::Error, the exception's own text
// otherwise. An Abort shows nothing.
void showFailure(const std::exception& e);

// Runs `handler` inside the boundary: an Abort ends it silently, any other failure is shown
// by showFailure(); no exception of the suite escapes. The window that runs it stays open.
// `owner` (the window or a control of it) is the handler's window while it runs.
void runHandler(const std::function<void()>& handler, QObject* owner = nullptr);

// The window whose handler is running (the innermost one), or nullptr.
QWidget* handlerWindow();

// Connects `signal` of `sender` to `handler`, run inside the boundary (runHandler): a
// method of the window `self` taking the first arguments of the signal, or a callable that
// runs while `context` lives. The way every window of the suite connects its event handlers
// (a Form through Form::on).
template <typename Sender, typename Signal, typename T, typename... Args>
QMetaObject::Connection connectHandler(
    T* self, Sender* sender, Signal signal, void (T::*handler)(Args...))
{
    return QObject::connect(sender, signal, self,
        [self, handler](Args... args) { runHandler([&] { (self->*handler)(args...); }, self); });
}

template <typename Sender, typename Signal, typename F>
requires(!std::is_member_function_pointer_v<F>) QMetaObject::Connection
    connectHandler(QObject* context, Sender* sender, Signal signal, F rule)
{
    return QObject::connect(
        sender, signal, context,
        [ context, rule = std::move(rule) ](
            auto... args) requires std::invocable<const F&, decltype(args)...> {
            runHandler([&] { rule(args...); }, context);
        });
}

} // namespace forms
