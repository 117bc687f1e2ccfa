#pragma once
#include <QString>

#include <memory>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace rights
{

// The data module of the version stamping and the establishment registration: the
// connection to the profiles database and one transaction per table family.
class TdmMain
{
public:
    explicit TdmMain(bool withMaj);
    TdmMain(const TdmMain&) = delete;
    TdmMain& operator=(const TdmMain&) = delete;

    // Connects ProfilsDatabase to `path` with the suite's login. On failure, shows the
    // connection's error in an error box and returns false.
    bool connect(const QString& path);

    // Rolls back every active transaction, in component order. A failed rollback shows
    // "Problème lors de la fermeture de la Transaction " + its name and leaves the others.
    void Annule();

    db::Database ProfilsDatabase { QStringLiteral("ProfilsDatabase") };
    db::Transaction ibtEtab { ProfilsDatabase, {}, QStringLiteral("ibtEtab") };
    db::Transaction ibtDomaine { ProfilsDatabase, {}, QStringLiteral("ibtDomaine") };
    db::Transaction ibtInstallation { ProfilsDatabase, {}, QStringLiteral("ibtInstallation") };
    db::Transaction ibtUtilisateur { ProfilsDatabase, {}, QStringLiteral("ibtUtilisateur") };
    db::Transaction ibtUtiEtab { ProfilsDatabase, {}, QStringLiteral("ibtUtiEtab") };
    db::Transaction ibtProfil { ProfilsDatabase, {}, QStringLiteral("ibtProfil") };
    db::Transaction ibtProfilUti { ProfilsDatabase, {}, QStringLiteral("ibtProfilUti") };
    std::unique_ptr<db::Transaction> ibtMaj; // the version stamping only

private:
    std::vector<db::Transaction*> transactions();
};

// The message of a wrong argument count of the maintenance tools.
inline const QString kNombreParametresIncorrect = QStringLiteral("Nombre de paramètres incorrect");

} // namespace rights
