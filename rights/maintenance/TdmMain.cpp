/*
 * Holds the connection and the transactions that the maintenance forms work with, and lets them
 * drop what is still open with one call to Annule at the end of a run.
 */
#include "rights/maintenance/TdmMain.h"

#include <exception>

#include "platform/db/Error.h"
#include "platform/forms/Messages.h"

namespace rights
{

TdmMain::TdmMain(bool withMaj)
{
    if (withMaj)
        ibtMaj = std::make_unique<db::Transaction>(
            ProfilsDatabase, db::TransactionOptions {}, QStringLiteral("ibtMaj"));
}

bool TdmMain::connect(const QString& path)
{
    try {
        ProfilsDatabase.attach(path, db::Credentials::suite());
        return true;
    } catch (const db::Error& e) {
        forms::error(e.text());
        return false;
    }
}

// ibtMaj is listed only when the constructor made it. A transaction added to the class must be
// added here too, or Annule will not roll it back.
std::vector<db::Transaction*> TdmMain::transactions()
{
    std::vector<db::Transaction*> all { &ibtEtab, &ibtDomaine, &ibtInstallation, &ibtUtilisateur,
        &ibtUtiEtab, &ibtProfil, &ibtProfilUti };
    if (ibtMaj)
        all.push_back(ibtMaj.get());
    return all;
}

void TdmMain::Annule()
{
    for (db::Transaction* t : transactions()) {
        if (!t->active())
            continue;
        try {
            t->rollback();
        } catch (const std::exception&) {
            // The first failure ends the loop: if ibtProfil fails, ibtProfilUti and ibtMaj are not
            // tried.
            forms::information(QStringLiteral("Problème lors de la fermeture de la Transaction ")
                + t->componentName());
            return;
        }
    }
}

} // namespace rights
