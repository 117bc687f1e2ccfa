#pragma once
#include <QString>

#include <memory>
#include <utility>
#include <vector>

#include "platform/db/Query.h"
#include "platform/db/Save.h"

namespace db
{

// A write statement of a data module (insert, update, delete): its component name and its
// text with ":NAME" parameters. It never runs in a family transaction of the module, only
// in the save of the user action that writes (Save.h).
class WriteStatement
{
public:
    using Params = Query::Params;

    WriteStatement(const QString& componentName, const QString& sql);

    QString componentName() const { return componentName_; }
    QString sql() const { return sql_; }

    // A query of the statement in the save's transaction, named after the component (for
    // a caller that sets its parameters one by one or hands it to ExecRequeteMsg). With a
    // save over several databases, `database` names the one the statement works in.
    std::unique_ptr<Query> in(Save& save) const;
    std::unique_ptr<Query> in(Save& save, Database& database) const;

    // Runs the statement in the save with these parameters (the others are NULL) and
    // returns the number of rows it changed. Throws Error.
    qint64 execute(Save& save, const Params& params = {}) const;

private:
    QString componentName_;
    QString sql_;
};

} // namespace db
