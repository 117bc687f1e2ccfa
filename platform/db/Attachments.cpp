#include "platform/db/Attachments.h"

#include "platform/db/ShortRead.h"

namespace db
{

std::vector<Attachment> otherAttachments(Database& database)
{
    // The monitoring tables are a snapshot taken at a transaction's first look at them:
    // a transaction of its own sees the attachments of now.
    std::vector<Attachment> result;
    readEachRow(
        database,
        QStringLiteral("SELECT MON$ATTACHMENT_ID, MON$USER, MON$REMOTE_ADDRESS, "
                       "MON$REMOTE_PROCESS FROM MON$ATTACHMENTS "
                       "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                       "AND COALESCE(MON$SYSTEM_FLAG, 0) = 0 ORDER BY MON$ATTACHMENT_ID"),
        {},
        [&](const Query& q) {
            result.push_back({ q.field(0).toInt64(), q.field(1).toString().trimmed(),
                q.field(2).toString().trimmed(), q.field(3).toString().trimmed() });
        },
        TransactionOptions::stableRead());
    return result;
}

} // namespace db
