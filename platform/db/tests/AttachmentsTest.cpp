// The other attachments of a database, from the engine's monitoring tables.
#include <gtest/gtest.h>

#include "platform/db/Attachments.h"
#include "platform/db/Database.h"
#include "platform/testing/TestDatabases.h"

namespace
{

TEST(Attachments, OnlyTheOtherConnectionsToTheSameDatabaseAreListed)
{
    testing_db::TestDatabases dbs;
    const QString name = dbs.copy(QStringLiteral("platform"), QStringLiteral("a.fdb"));
    const QString elsewhere = dbs.copy(QStringLiteral("platform"), QStringLiteral("b.fdb"));
    db::Database own;
    own.attach(name, db::Credentials::suite());
    EXPECT_TRUE(db::otherAttachments(own).empty());

    db::Database first, second, other;
    first.attach(name, db::Credentials::suite());
    second.attach(name, db::Credentials::suite());
    other.attach(elsewhere, db::Credentials::suite());
    const std::vector<db::Attachment> seen = db::otherAttachments(own);
    ASSERT_EQ(seen.size(), 2u);
    for (const db::Attachment& a : seen) {
        EXPECT_EQ(a.user, db::Credentials::suite().user);
        EXPECT_EQ(a.remoteAddress.isEmpty(), !testing_db::TestDatabases::serverMode());
    }
    EXPECT_NE(seen[0].id, seen[1].id);

    // A connection that has gone is no longer listed, at the next look.
    first.detach();
    EXPECT_EQ(db::otherAttachments(own).size(), 1u);
    second.detach();
    EXPECT_TRUE(db::otherAttachments(own).empty());
}

} // namespace
