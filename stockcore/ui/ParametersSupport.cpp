/*
 * Supports parameter dialogs with field exit hooks, a modal date picker and a common save routine.
 * A save runs the caller's writes and the commit inside one try block, notes any failure, and
 * shows a message only after the rollback. Writes choose their message by the exception they
 * throw, and the statement wrapper turns database errors into such exceptions.
 */
#include "stockcore/ui/ParametersSupport.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QWidget>

#include "platform/db/DataSet.h"
#include "platform/db/Error.h"
#include "platform/db/Save.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/Form.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "stockcore/base/SaveFailure.h"
#include "stockcore/ui/TfmCalendrier.h"

namespace stock
{
namespace
{

// Event filter that calls exit_ when its field loses the focus. The field is its parent, so Qt
// deletes the hook together with the field.
class ExitHook : public QObject
{
public:
    ExitHook(QWidget* field, std::function<void()> exit)
        : QObject(field)
        , exit_(std::move(exit))
    {
        field->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Another window taking the focus (a message box, the date picker) leaves nothing.
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                exit_();
        }
        // Returning false lets the field still process its own focus event.
        return false;
    }

private:
    std::function<void()> exit_;
};

} // namespace

BornesPeriodes bornesParametre(const db::DataSet& parametre)
{
    // The position here is the index in the result: 0 is the start of period 1 and 5 the end of
    // period 3, so the order must match BornesPeriodes.
    static const char* const columns[] = { "PAR_PERIODE1DEBUT", "PAR_PERIODE1FIN",
        "PAR_PERIODE2DEBUT", "PAR_PERIODE2FIN", "PAR_PERIODE3DEBUT", "PAR_PERIODE3FIN" };
    BornesPeriodes bornes;
    for (size_t i = 0; i < bornes.size(); ++i)
        bornes[i] = parametre.value(QString::fromLatin1(columns[i])).toDate();
    return bornes;
}

void onFieldExit(QWidget* field, std::function<void()> exit)
{
    // Each call adds another hook; an earlier one on the same field stays in force.
    new ExitHook(field, std::move(exit));
}

std::optional<QDate> pickDate(
    WorkingState& state, forms::DateEdit* field, std::optional<std::pair<QDate, QDate>> bounds)
{
    TfmCalendrier picker(state);
    // The offset counts from the field's top: a height of 20 puts the picker 40 below it, one
    // field height under the bottom edge.
    picker.move(field->mapToGlobal(QPoint(0, 2 * field->height())));
    // The range is set before the date so that the selection is made within the final bounds.
    if (bounds)
        picker.Calend->setDateRange(bounds->first, bounds->second);
    if (const auto date = field->date())
        picker.Calend->setSelectedDate(*date);
    if (picker.showModal() != forms::mrOk)
        return std::nullopt;
    return picker.Calend->selectedDate();
}

SaveOutcome runSave(const std::vector<db::Database*>& databases,
    const std::function<void(db::Save&)>& write, const QString& failureText, int uniqueRetries)
{
    // With uniqueRetries at 2, attempts 0 and 1 may start again after a unique violation and
    // attempt 2 reports it, so write runs three times at most.
    for (int attempt = 0;; ++attempt) {
        QString refused;
        QString failedWith;
        std::exception_ptr failure;
        try {
            // Declared inside the try so that it is destroyed before any message box opens; a box
            // must not keep the transaction waiting on the user.
            db::Save save(databases);
            write(save);
            save.commit();
            return SaveOutcome::Saved;
        } catch (const SaveRefused& r) {
            // The specific types are caught before std::exception, their base, which would
            // otherwise take them and lose their text.
            refused = r.text;
        } catch (const SaveFailedWith& f) {
            failedWith = f.text;
        } catch (const forms::Abort&) {
            return SaveOutcome::Failed;
        } catch (const db::Error& e) {
            if (e.isUniqueViolation() && attempt < uniqueRetries)
                continue;
            failure = std::current_exception();
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        // The save has been rolled back (it went out of scope).
        if (!refused.isNull()) {
            forms::showMessage(refused);
            return SaveOutcome::Refused;
        }
        if (!failedWith.isNull()) {
            forms::error(failedWith);
            return SaveOutcome::Failed;
        }
        // Thrown again only to get the stored exception back as an object that showIfSaveConflict
        // can examine.
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            if (!showIfSaveConflict(e))
                forms::showMessage(failureText);
        }
        return SaveOutcome::Failed;
    }
}

void runReporting(const QString& failureText, const std::function<void()>& write)
{
    try {
        write();
    } catch (const db::Error& e) {
        // A lock conflict passes unchanged so that runSave can show the conflict text. Other
        // database errors, unique violations included, become SaveFailedWith, which runSave does
        // not retry.
        if (e.isLockConflict())
            throw;
        throw SaveFailedWith(failureText);
    }
}

} // namespace stock
