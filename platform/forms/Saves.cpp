#include "platform/forms/Saves.h"

#include <optional>

#include "platform/db/Error.h"
#include "platform/db/Limbo.h"
#include "platform/db/Save.h"
#include "platform/forms/Form.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"

namespace forms
{
namespace
{

// The one save of a user action, committed or, for a trial, rolled back once written.
SaveOutcome runOneSave(const std::vector<db::Database*>& databases,
    const std::function<void(db::Save&)>& write, const SaveFailureTeller& tell, int uniqueRetries,
    bool commit)
{
    // The fields of the dialog that saves are checked once more, whatever its OK handler did.
    if (auto* form = dynamic_cast<Form*>(handlerWindow()); form && !form->fieldsValid())
        return SaveOutcome::Refused;
    bool limboRecovered = false;
    for (int attempt = 0;; ++attempt) {
        std::optional<QString> refused;
        std::optional<QString> failedWith;
        std::optional<QString> unstorable;
        std::exception_ptr failure;
        try {
            db::Save save(databases);
            write(save);
            if (commit)
                save.commit();
            else
                save.rollback();
            return SaveOutcome::Saved;
        } catch (const SaveRefused& r) {
            refused = r.text();
        } catch (const core::Failure& f) {
            failedWith = f.text();
        } catch (const Abort&) {
            return SaveOutcome::Failed;
        } catch (const db::Error& e) {
            if (e.isUniqueViolation() && attempt < uniqueRetries)
                continue;
            // A row left in limbo by a workstation that died mid-save: once resolved, once again.
            if (!limboRecovered && (limboRecovered = db::recoverLimbo(e, databases)))
                continue;
            if (e.isTransliteration())
                unstorable = notStorableText(e);
            else
                failure = std::current_exception();
        } catch (const std::exception&) {
            failure = std::current_exception();
        }
        // The save has been rolled back (it went out of scope).
        if (refused) {
            showMessage(*refused);
            return SaveOutcome::Refused;
        }
        if (unstorable) {
            showMessage(*unstorable);
            return SaveOutcome::Refused;
        }
        if (failedWith) {
            error(*failedWith);
            return SaveOutcome::Failed;
        }
        try {
            std::rethrow_exception(failure);
        } catch (const db::Error& e) {
            if (e.isLockConflict())
                error(kSaveConflictText);
            else if (e.isRecordInLimbo())
                error(e.text()); // what it means and that the next save frees it
            else
                tell(e);
        } catch (const std::exception& e) {
            tell(e);
        }
        return SaveOutcome::Failed;
    }
}

} // namespace

SaveFailureTeller tellPlainly(const QString& text)
{
    return [text](const std::exception&) { showMessage(text); };
}

SaveOutcome runSave(const std::vector<db::Database*>& databases,
    const std::function<void(db::Save&)>& write, const SaveFailureTeller& tell, int uniqueRetries)
{
    return runOneSave(databases, write, tell, uniqueRetries, true);
}

SaveOutcome runTrialSave(const std::vector<db::Database*>& databases,
    const std::function<void(db::Save&)>& write, const SaveFailureTeller& tell)
{
    return runOneSave(databases, write, tell, 0, false);
}

void runReporting(const QString& failureText, const std::function<void()>& write)
{
    try {
        write();
    } catch (const db::Error& e) {
        if (e.isLockConflict() || e.isTransliteration())
            throw;
        throw SaveFailedWith(failureText);
    }
}

void refuseDuplicate(const QString& text, const std::function<void()>& write)
{
    try {
        write();
    } catch (const db::Error& e) {
        if (e.isUniqueViolation())
            throw SaveRefused(text);
        throw;
    }
}

} // namespace forms
