/*
 * Start-up reads from the profiles database, in two steps: Connecte opens it, then LitInstallation
 * looks up the row for the current establishment and domain. The row is not returned: its stock
 * database path goes into a global and its help file, renamed for the switch-over, into the help
 * system.
 */
#include "milkswitch/TdmProfils.h"

#include "milkswitch/Globale.h"
#include "platform/db/ShortRead.h"
#include "platform/forms/Messages.h"
#include "platform/system/Help.h"
#include "rights/toolbox/UBOTorvel.h"

namespace milkswitch
{

QString fichierAide(const QString& ficAide)
{
    static const QString from = QStringLiteral("stock_alimentaire");
    QString file = ficAide;
    // In "aide/Stock_Alimentaire.hlp" the text is found at 5 and the result is
    // "aide/bascule_onilait.hlp". When it is absent the position is -1 and the name comes back
    // unchanged.
    const qsizetype at = file.indexOf(from, 0, Qt::CaseInsensitive);
    if (at >= 0)
        file.replace(at, from.size(), QStringLiteral("bascule_onilait"));
    return file;
}

bool TdmProfils::Connecte()
{
    return rights::ConnecteProfilsInstalles(PROFILSDatabase, globale::gCheminProfils);
}

bool TdmProfils::LitInstallation()
{
    // A missing row and a database error end in the same message; returning false lets both exits
    // use it as their result.
    const auto refuse = [] {
        forms::error(QStringLiteral(
            "Problème de lecture de la table INSTALLATION\r\nVeuillez contacter votre B.O.M.U."));
        return false;
    };
    try {
        const bool found = db::readFirstRow(
            PROFILSDatabase,
            QStringLiteral("select distinct installation.version, installation.fic_base, "
                           "installation.fic_exe, installation.fic_aide, domaine.domaine_id, "
                           "domaine.nom_domaine, installation.etab_id from installation, domaine "
                           "where domaine.cod_domaine = :PCOD_DOMAINE and installation.etab_id = "
                           ":PETAB_ID and installation.domaine_id = domaine.domaine_id"),
            { { "PCOD_DOMAINE", globale::gCodeDomaine }, { "PETAB_ID", globale::gEtabId } },
            [](const db::Query& q) {
                // Runs only when a row is found, so without one the path and the help file keep
                // their earlier values.
                globale::gCheminBase = q.field(QStringLiteral("FIC_BASE")).toString();
                sys::Help::setFile(fichierAide(q.field(QStringLiteral("FIC_AIDE")).toString()));
            },
            db::TransactionOptions::stableRead());
        return found || refuse();
    } catch (const std::exception&) {
        return refuse();
    }
}

} // namespace milkswitch
