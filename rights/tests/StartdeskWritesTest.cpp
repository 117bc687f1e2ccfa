#include <gtest/gtest.h>

#include "platform/testing/Printers.h"

#include <QThread>

#include <latch>
#include <thread>

#include "platform/db/Save.h"
#include "rights/startdesk/StartdeskWrites.h"
#include "rights/tests/ProfilesFixture.h"

namespace
{

using StartdeskWrites = rights_testing::ProfilesFixture;

TEST_F(StartdeskWrites, TwoWorkstationsRenamingOneDomainFollowEachOtherAndTheLastNameStays)
{
    const qint64 gs1 = addDomaine(QStringLiteral("GS1"), QStringLiteral("Internat    -   Hugo"));
    const auto nom = [&] {
        return scalar(QStringLiteral("SELECT NOM_DOMAINE FROM DOMAINE WHERE DOMAINE_ID = :D"),
            { { "D", gs1 } })
            .toString();
    };
    // The other workstation renames the domain first and keeps its save open a moment.
    db::Database other { QStringLiteral("other") };
    other.attach(path, db::Credentials::suite());
    std::latch renamed(1);
    std::thread poste2([&] {
        db::Save save(other);
        startdesk::renommeDomaine(save, int(gs1), QStringLiteral("Internat    -   Zola"));
        renamed.count_down();
        QThread::msleep(1500);
        save.commit();
    });
    renamed.wait();
    // This one waits for the other's save to end, then writes its own name over it.
    db::Database here { QStringLiteral("here") };
    here.attach(path, db::Credentials::suite());
    EXPECT_NO_THROW({
        db::Save save(here);
        startdesk::renommeDomaine(save, int(gs1), QStringLiteral("Internat    -   Camus"));
        save.commit();
    });
    poste2.join();
    EXPECT_EQ(nom(), QStringLiteral("Internat    -   Camus"));
}

} // namespace
