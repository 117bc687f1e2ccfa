/*
 * Walks a fixed list of steps, looks each table up in the database catalogue and creates the
 * missing ones, each in its own save, so that tables already added survive a later failure.
 */
#include "rights/maintenance/ProfilesStructure.h"

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/ShortRead.h"

namespace rights
{
namespace
{

// The table's presence stands for the whole step: a statement appended to an old step does not
// reach databases that already have the table.
struct Step {
    QString table; // the object a step adds, as RDB$RELATIONS names it
    QStringList statements; // as in sql/profiles.sql
};

const Step kSteps[] = {
    { QStringLiteral("JETON_LANCEMENT"),
        { QStringLiteral("CREATE TABLE JETON_LANCEMENT ("
                         "EMPREINTE CHAR(64) NOT NULL, "
                         "UTILISATEUR_ID INTEGER NOT NULL, "
                         "ETAB_ID INTEGER NOT NULL, "
                         "EXPIRATION DATE NOT NULL, "
                         "CONSTRAINT PK_JETON_LANCEMENT PRIMARY KEY (EMPREINTE))") } },
};

// The catalogue keeps unquoted names in capitals and the comparison is exact, so `table` must be
// in capitals too.
bool tableExists(db::Database& profiles, const QString& table)
{
    return db::firstValue(profiles,
               QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOM"),
               { { QStringLiteral("NOM"), table } })
               .toInt()
        > 0;
}

} // namespace

QStringList upgradeProfilesStructure(db::Database& profiles)
{
    QStringList added;
    for (const Step& step : kSteps) {
        if (tableExists(profiles, step.table))
            continue;
        db::runRecovering(
            { &profiles },
            [&](db::Save& save) {
                for (const QString& sql : step.statements) {
                    db::Query q(save.transaction(), sql);
                    q.execute();
                }
            },
            QStringLiteral("ibtStructure"));
        // Reached only once the save has succeeded, so the list does not name a table that was
        // rolled back.
        added << step.table;
    }
    return added;
}

} // namespace rights
