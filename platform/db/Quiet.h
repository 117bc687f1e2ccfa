#pragma once

// Ending a read where a failure has nothing to tell: the engine drops what a failed rollback
// or close leaves. None of them throws.
namespace db
{

class DataSet;
class Query;
class Transaction;

// Rolls the transaction back when it is active.
void rollbackQuietly(Transaction& transaction) noexcept;
void closeQuietly(DataSet& dataSet) noexcept;
void closeQuietly(Query& query) noexcept;

} // namespace db
