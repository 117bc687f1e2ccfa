#include "platform/db/Quiet.h"

#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace db
{

void rollbackQuietly(Transaction& transaction) noexcept
{
    try {
        if (transaction.active())
            transaction.rollback();
    } catch (...) {
        // A failed rollback leaves nothing: the engine drops the transaction's work.
    }
}

void closeQuietly(DataSet& dataSet) noexcept
{
    try {
        dataSet.close();
    } catch (...) {
        // Closing only forgets the rows read.
    }
}

void closeQuietly(Query& query) noexcept
{
    try {
        query.close();
    } catch (...) {
        // Closing only forgets the rows read.
    }
}

} // namespace db
