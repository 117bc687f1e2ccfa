#include "rights/maintenance/ProfilesStructure.h"

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"

namespace rights
{
namespace
{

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

bool tableExists(db::Database& profiles, const QString& table)
{
    db::Transaction t(
        profiles, db::TransactionOptions::freshRead(), QStringLiteral("ibtStructure"));
    db::Query q(
        t, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOM"));
    q.setParam(QStringLiteral("NOM"), table);
    q.open();
    const bool found = q.field(0).toInt() > 0;
    q.close();
    t.rollback(); // a read: nothing to keep
    return found;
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
        added << step.table;
    }
    return added;
}

} // namespace rights
