#pragma once
#include <QString>

#include <functional>
#include <vector>

#include "platform/db/Transaction.h"

namespace db
{

// Something whose pending changes a save applies and which forgets them only once the
// save has committed (a dataset's cached edits).
class SaveParticipant
{
public:
    virtual void saveCommitted() = 0;
    // The save rolled back or was left without a commit.
    virtual void saveAbandoned() = 0;

protected:
    ~SaveParticipant() = default;
};

// The scope of one user action's writes: one transaction of its own (read committed,
// wait, lock timeout), over one database or, as one two-phase transaction, several.
// Nothing commits on scope exit: a save not committed is rolled back by the destructor.
//
//   db::Save save(stock);
//   articles.applyUpdates(save);      // the dataset keeps its edits until the commit
//   engine.applyEntry(save, entry);
//   save.commit();
class Save
{
public:
    explicit Save(Database& db, const QString& componentName = QStringLiteral("Save"));
    explicit Save(
        std::vector<Database*> databases, const QString& componentName = QStringLiteral("Save"));
    ~Save();
    Save(const Save&) = delete;
    Save& operator=(const Save&) = delete;

    Transaction& transaction() { return transaction_; }
    void addParticipant(SaveParticipant* p);
    // Commits the save. A save over several databases has committed once its first
    // database's part has: a later part whose commit fails is completed by the limbo
    // recovery (completionPending()), and the save still counts as committed.
    void commit();
    void rollback();
    bool committed() const { return committed_; }
    bool completionPending() const { return transaction_.completionPending(); }

    // The saves of this thread not yet committed nor rolled back: they may hold row locks,
    // so no window may wait for the user meanwhile (the modal seam refuses to open one).
    static int openOnThisThread();

private:
    void close();

    Transaction transaction_;
    std::vector<SaveParticipant*> participants_;
    bool committed_ = false;
    bool open_ = true;
};

// Runs `write` in a new save over `databases` and commits it. A save that meets a row left
// in limbo by a process that died between the prepare and the commit of a two-phase save is
// rolled back, the limbo resolved (recoverLimbo), and run once more in a new save: `write`
// must be ready to run again. Any other failure is thrown after the rollback.
void runRecovering(const std::vector<Database*>& databases, const std::function<void(Save&)>& write,
    const QString& componentName = QStringLiteral("Save"));

} // namespace db
