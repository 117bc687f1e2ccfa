/*
 * Writes the state inside the caller's transaction and leaves the commit to the caller, so the
 * state stands or falls with the other changes of that save.
 */
#include "milkswitch/Failure.h"
#include "milkswitch/VersionStates.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"

namespace milkswitch
{

void EcritVersion(db::Save& save, const QString& version)
{
    try {
        db::Query q(save.transaction(),
            QStringLiteral("update versions_base set version = :version "), "qrTravail");
        q.setParam("VERSION", version);
        q.execute();
    } catch (const std::exception& e) {
        throw Failure(
            QStringLiteral("Erreur lors de la mise à jour de la version de la base : "), e);
    }
}

} // namespace milkswitch
