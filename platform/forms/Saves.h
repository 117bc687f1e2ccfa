#pragma once
// The one save of a user action with its failure messages: every program of the suite runs
// the writes of a user action through runSave.
#include <QString>

#include <exception>
#include <functional>
#include <vector>

#include "platform/core/Failure.h"

namespace db
{
class Database;
class Save;
} // namespace db

namespace forms
{

// Thrown by a save's writes to refuse the save with a plain message the user can act on:
// the save is rolled back, then the text shown in a plain box.
class SaveRefused : public core::Failure
{
public:
    using core::Failure::Failure;
};

// Thrown by a save's writes that failed with their own text (shown in an error box after
// the rollback) instead of the save's failure text: what any core::Failure thrown in a save
// shows; runReporting throws it for a statement that failed.
class SaveFailedWith : public core::Failure
{
public:
    using core::Failure::Failure;
};

enum class SaveOutcome { Saved, Refused, Failed };

// Tells the user why a save failed, once it has been rolled back (a failure that is neither
// a refusal nor a conflict).
using SaveFailureTeller = std::function<void(const std::exception&)>;

// A teller that shows `text` in a plain box, whatever the failure.
SaveFailureTeller tellPlainly(const QString& text);

// The one save of a user action: runs `write` in a new save over `databases` and commits it.
// Questions are asked before: the save holds its locks only while it writes. The dialog whose
// handler saves has its fields checked first (Form::fieldsValid()): a fault refuses the
// save before it starts. On failure nothing is kept (the save is rolled back) and the user is
// told why: a character the databases cannot hold refuses the save by name
// (notStorableText), else the refusal's text (SaveRefused, in a plain box), the text of
// any other core::Failure (in an error box), the conflict text when another workstation held
// or changed a row, the data layer's text of a row still held in limbo, else `tell`. A write
// that throws Abort has shown its reason already. A save whose writes break a unique key is
// run again up to `uniqueRetries` times, and a save that meets a row left in limbo once, after
// the limbo recovery (its writes must then be ready to run again in a new save).
SaveOutcome runSave(const std::vector<db::Database*>& databases,
    const std::function<void(db::Save&)>& write, const SaveFailureTeller& tell,
    int uniqueRetries = 0);

// A save run as runSave runs it, failures told the same way, but rolled back once written:
// what a question shows is computed in it, the question asked after it has released its
// locks, and the answer saved in a new save that checks the figures again. Saved means the
// writes went through (and were rolled back).
SaveOutcome runTrialSave(const std::vector<db::Database*>& databases,
    const std::function<void(db::Save&)>& write, const SaveFailureTeller& tell);

// Runs one write statement of a save; a failure other than a conflict or a character the
// databases cannot hold is reported with `failureText` (SaveFailedWith).
void runReporting(const QString& failureText, const std::function<void()>& write);

// Runs the writes of a save; a unique key they break refuses the save with `text`
// (SaveRefused): another workstation saved the same value meanwhile.
void refuseDuplicate(const QString& text, const std::function<void()>& write);

} // namespace forms
