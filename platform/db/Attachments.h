#pragma once
#include <QString>

#include <vector>

namespace db
{

class Database;

// Another connection to the same database, as the engine's monitoring tables show it.
struct Attachment {
    qint64 id = 0;
    QString user;
    QString remoteAddress; // empty for the embedded engine
    QString process; // the program's path, when the client told it
};

// The user attachments to the database of `database` other than its own (the engine's
// own system attachments left out). The database's owner and an administrator see
// every user's attachments; anyone else sees only the attachments of its own login.
std::vector<Attachment> otherAttachments(Database& database);

} // namespace db
