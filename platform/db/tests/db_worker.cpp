// A second workstation for the data layer's tests:
//   db_worker insert-unit <database> <label>
//   db_worker die-after-prepare <stock> <profiles> <article id>
//   db_worker die-after-first-commit <stock> <profiles> <article id>
#include <QCoreApplication>

#include <unistd.h>

#include "platform/core/NumberFormat.h"
#include "platform/db/Fb.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"

using namespace db;

// The exit code tells the parent test what happened: 0 when the unit was inserted, 1 after a
// database error or a commit that returned when it should not have, 2 for an unknown command, 3
// when the process ended inside the hook.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    core::keepCNumbers();
    // value() gives an empty string for an argument that is absent, so a call without a command
    // matches no branch and ends with 2.
    const QStringList a = app.arguments();
    try {
        if (a.value(1) == QLatin1String("insert-unit")) {
            Database d;
            d.attach(a.value(2), Credentials::suite());
            Save save(d);
            Query q(
                save.transaction(), QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES (:L)"));
            q.setParam(QStringLiteral("L"), a.value(3));
            q.execute();
            save.commit();
            return 0;
        }
        if (a.value(1) == QLatin1String("die-after-prepare")
            || a.value(1) == QLatin1String("die-after-first-commit")) {
            Database stock;
            stock.attach(a.value(2), Credentials::suite());
            Database profiles;
            profiles.attach(a.value(3), Credentials::suite());
            // One save spans both databases, so its commit has two participants to prepare. Each
            // gets an update, the second query naming `profiles` as its database.
            Save save({ &stock, &profiles });
            Query u(save.transaction(),
                QStringLiteral("UPDATE ARTICLE SET ART_STOCKQTE = 99 WHERE ART_ID = :ID"));
            u.setParam(QStringLiteral("ID"), a.value(4).toLongLong());
            u.execute();
            Query d(save.transaction(), profiles,
                QStringLiteral(
                    "UPDATE DOMAINE SET NOM_DOMAINE = 'Cuisine' WHERE COD_DOMAINE = 'GAL'"));
            d.execute();
            if (a.value(1) == QLatin1String("die-after-prepare")) {
                // The hook must be in place before commit is called. _exit ends the process
                // without running destructors or exit handlers, so nothing gets the chance to roll
                // back or detach, as when a workstation loses power.
                afterPrepareHook() = [] { _exit(3); };
                save.commit();
            } else {
                // Stands for a crash between the two commits of the two-phase commit.
                afterPrepareHook() = [&] {
                    commitFirstParticipantOnly(save.transaction());
                    _exit(3);
                };
                save.commit();
            }
            // Reached only if commit came back without the hook ending the process; the code
            // differs from 3 so that the parent can tell.
            return 1;
        }
    } catch (const Error& e) {
        fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    return 2;
}
