#include "platform/db/Attachments.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

namespace db
{

std::vector<Attachment> otherAttachments(Database& database)
{
    // The monitoring tables are a snapshot taken at a transaction's first look at them:
    // a transaction of its own sees the attachments of now.
    Transaction t(database, TransactionOptions::stableRead(), QStringLiteral("trAttachments"));
    Query q(t,
        QStringLiteral("SELECT MON$ATTACHMENT_ID, MON$USER, MON$REMOTE_ADDRESS, "
                       "MON$REMOTE_PROCESS FROM MON$ATTACHMENTS "
                       "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                       "AND COALESCE(MON$SYSTEM_FLAG, 0) = 0 ORDER BY MON$ATTACHMENT_ID"),
        QStringLiteral("qryAttachments"));
    std::vector<Attachment> result;
    for (q.open(); !q.eof(); q.next())
        result.push_back({ q.field(0).toInt64(), q.field(1).toString().trimmed(),
            q.field(2).toString().trimmed(), q.field(3).toString().trimmed() });
    t.commit();
    return result;
}

} // namespace db
