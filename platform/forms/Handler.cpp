/*
 * Runs event handlers so that a std::exception they throw ends in a message box instead of
 * unwinding into Qt's event loop. runHandler pushes the owner on a per-thread stack, runs the
 * handler and passes a failure to showFailure. The owner is popped after that, so notStorableText
 * can still find the window through handlerWindow.
 */
#include "platform/forms/Handler.h"

#include <QPointer>
#include <QWidget>

#include <vector>

#include "platform/db/Error.h"
#include "platform/forms/FieldCheck.h"
#include "platform/forms/Messages.h"

namespace forms
{

const QString kSaveConflictText
    = QStringLiteral("Un autre poste modifiait les mêmes données au même moment.\r\n"
                     "Rien n'a été enregistré : veuillez recommencer.");

bool isSaveConflict(const std::exception& e) noexcept
{
    const auto* error = dynamic_cast<const db::Error*>(&e);
    return error && error->isLockConflict();
}

namespace
{

// The windows whose handlers run, the innermost last.
thread_local std::vector<QPointer<QObject>> running;

} // namespace

QString notStorableText(const db::Error& e)
{
    if (const QWidget* window = handlerWindow()) {
        if (const std::optional<QString> text = unstorableText(*window))
            return *text;
    }
    return notStorableText(e.character(), e.parameter());
}

void showFailure(const std::exception& e)
{
    if (dynamic_cast<const Abort*>(&e))
        return;
    const auto* dbError = dynamic_cast<const db::Error*>(&e);
    // Tested before the plain db::Error branch, which would otherwise catch conflicts too.
    if (isSaveConflict(e))
        error(kSaveConflictText);
    else if (dbError && dbError->isTransliteration())
        showMessage(notStorableText(*dbError)); // a refusal of what was typed
    else if (dbError)
        error(dbError->text());
    else
        error(QString::fromUtf8(e.what()));
}

QWidget* handlerWindow()
{
    // Skips owners that are null, destroyed meanwhile or not widgets: a nested handler without an
    // owner gets the outer handler's window.
    for (auto it = running.rbegin(); it != running.rend(); ++it) {
        if (auto* w = qobject_cast<QWidget*>(it->data()))
            return w->window();
    }
    return nullptr;
}

void runHandler(const std::function<void()>& handler, QObject* owner)
{
    // Pushed even when null, so that the pop in Leave always has its matching entry.
    running.emplace_back(owner);
    struct Leave {
        ~Leave() { running.pop_back(); }
    } leave;
    try {
        handler();
    } catch (const std::exception& e) {
        try {
            showFailure(e);
        } catch (...) {
            // The message box itself failed: nothing is left to tell the user with, and the
            // event loop must go on.
        }
    }
}

} // namespace forms
