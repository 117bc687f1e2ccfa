/*
 * Runs the SQL that cleans up, fills and stamps the profiles database. Every function works on a
 * transaction it is given and neither commits nor rolls back, so a throw halfway leaves earlier
 * statements for the caller to undo. Removal goes from installations to the establishments left
 * empty. Registration looks each row up, inserts it when absent and hands its id to the next step.
 */
#include "rights/maintenance/MaintenanceWrites.h"

#include <utility>
#include <vector>

#include "platform/core/Failure.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "rights/toolbox/UBOTorvel.h"

namespace rights
{
namespace
{

const QString kDomaineNonTrouve = QStringLiteral("Domaine non trouvé - Mise à jour interrompue");

// Binds each pair by parameter name, so their order in the list is free. The number of rows
// touched is not reported.
void execute(db::Transaction& t, const QString& sql,
    const std::vector<std::pair<QString, db::Value>>& params)
{
    db::Query q(t, sql);
    for (const auto& [name, value] : params)
        q.setParam(name, value);
    q.execute();
}

} // namespace

// Example: with GS9 installed in establishments 1 and 2, and PRO in 2 as well, establishment 1 is
// deleted and 2 stays. The sweep covers the whole ETAB table, so an establishment that had no
// installation before the call goes too. The DOMAINE row itself is kept.
void removeRetiredDomain(db::Transaction& t)
{
    db::Query domaine(t,
        QStringLiteral("SELECT DOMAINE_ID FROM DOMAINE WHERE COD_DOMAINE = :domaine"),
        QStringLiteral("ibqryDomaine"));
    domaine.setParam(QStringLiteral("domaine"), QStringLiteral("GS9"));
    domaine.open();
    if (domaine.eof())
        return; // nothing to clean
    const qint64 domaineId = domaine.field(0).toInt64();
    domaine.close();

    // Must run before the sweep: while these rows exist, an establishment holding only the retired
    // domain would still count as installed.
    db::Query supInstallation(t,
        QStringLiteral("DELETE FROM INSTALLATION WHERE DOMAINE_ID = :domaine"),
        QStringLiteral("ibqrySupInstallation"));
    supInstallation.setParam(QStringLiteral("domaine"), domaineId);
    supInstallation.execute();

    // The ids are copied out first, and the query ends with its block, so the loop below does not
    // delete rows from under the cursor that lists them.
    std::vector<qint64> etabs;
    {
        db::Query etab(t, QStringLiteral("SELECT ETAB_ID FROM ETAB"), QStringLiteral("ibqryEtab"));
        for (etab.open(); !etab.eof(); etab.next())
            etabs.push_back(etab.field(0).toInt64());
    }
    db::Query installation(t,
        QStringLiteral("SELECT INSTALLATION_ID FROM INSTALLATION WHERE ETAB_ID = :etab"),
        QStringLiteral("ibqryInstallation"));
    db::Query supProfilUti(t, QStringLiteral("DELETE FROM PROFIL_UTI WHERE ETAB_ID = :etab"),
        QStringLiteral("ibqrySupProfilUti"));
    db::Query supUtiEtab(t, QStringLiteral("DELETE FROM UTI_ETAB WHERE ETAB_ID = :etab"),
        QStringLiteral("ibqrySupUtiEtab"));
    db::Query supEtab(t, QStringLiteral("DELETE FROM ETAB WHERE ETAB_ID = :etab"),
        QStringLiteral("ibqrySupEtab"));
    for (qint64 etabId : etabs) {
        installation.setParam(QStringLiteral("etab"), etabId);
        installation.open();
        // One row is enough to keep the establishment. The cursor is closed before the next turn
        // sets a new parameter and opens it again.
        const bool installed = !installation.eof();
        installation.close();
        if (installed)
            continue;
        // Dependent rows go before the ETAB row they point to, so no profile or attachment is left
        // naming a deleted establishment.
        for (db::Query* q : { &supProfilUti, &supUtiEtab, &supEtab }) {
            q->setParam(QStringLiteral("etab"), etabId);
            q->execute();
        }
    }
}

// Needs ten arguments, which TfmRightsinit checks beforehand. The ids found on the way feed the
// later inserts, so the order of the blocks is fixed. A missing domain, user or profile may be
// discovered after rows were inserted, hence the caller's rollback on a throw.
void registerEstablishment(db::Transaction& t, const QStringList& arguments)
{
    // A new key from its generator; `failure` when none can be drawn.
    const auto ident = [&t](const QString& generator, const QString& failure) {
        const qint64 id = GetIdent(t, generator);
        if (id < 0)
            throw core::Failure(failure);
        return id;
    };

    const QString uaj = arguments.at(0);
    qint64 etabId = 0;
    const db::Value etab
        = db::firstValue(t, QStringLiteral("SELECT ETAB_ID FROM ETAB WHERE UAJ = :etab"),
            { { QStringLiteral("etab"), uaj } });
    // An establishment already known keeps its row as it is; the aca and sig values are written
    // only on insertion.
    if (!etab.isNull()) {
        etabId = etab.toInt64();
    } else {
        etabId = ident(QStringLiteral("GEN_ETAB_ID"),
            QStringLiteral("Echec de l'attribution d'un identifiant à l'établissement"));
        execute(t,
            QStringLiteral("INSERT INTO ETAB (ETAB_ID, UAJ, ACA_CODE, SIG_CODE) VALUES (:id, "
                           ":etab, :aca, :sig)"),
            { { QStringLiteral("id"), etabId }, { QStringLiteral("etab"), uaj },
                { QStringLiteral("aca"), 0 }, { QStringLiteral("sig"), QStringLiteral("ZZZ") } });
    }

    // The installation of a domain in the establishment.
    auto install = [&](const QString& code, int first) {
        const db::Value domaine = db::firstValue(t,
            QStringLiteral("SELECT DOMAINE_ID FROM DOMAINE WHERE COD_DOMAINE = :domaine"),
            { { QStringLiteral("domaine"), code } });
        if (domaine.isNull())
            throw core::Failure(kDomaineNonTrouve);
        const qint64 domaineId = domaine.toInt64();
        const db::Value existing = db::firstValue(t,
            QStringLiteral("SELECT INSTALLATION_ID FROM INSTALLATION WHERE ETAB_ID = :etab AND "
                           "DOMAINE_ID = :domaine"),
            { { QStringLiteral("etab"), etabId }, { QStringLiteral("domaine"), domaineId } });
        // An installation already there keeps its paths and version, even when the arguments
        // differ.
        if (!existing.isNull())
            return;
        const qint64 id = ident(QStringLiteral("GEN_INSTALLATION_ID"),
            QStringLiteral("Echec de l'attribution d'un identifiant de l'installation"));
        // Arguments from `first`: program file, database, help file, version.
        execute(t,
            QStringLiteral(
                "INSERT INTO INSTALLATION "
                "(INSTALLATION_ID, ETAB_ID, DOMAINE_ID, FIC_BASE, FIC_EXE, FIC_AIDE, VERSION) "
                "VALUES (:id, :etab, :domaine, :base, :exe, :aide, :version)"),
            { { QStringLiteral("id"), id }, { QStringLiteral("etab"), etabId },
                { QStringLiteral("domaine"), domaineId },
                { QStringLiteral("base"), arguments.at(first + 1) },
                { QStringLiteral("exe"), arguments.at(first) },
                { QStringLiteral("aide"), arguments.at(first + 2) },
                { QStringLiteral("version"), arguments.at(first + 3) } });
    };
    // With first = 2 the row takes the program from argument 2, the database from 3, the help file
    // from 4 and the version from 5.
    install(arguments.at(1), 2);
    // With first = 6 it takes arguments 6 to 9. If the domain code above was itself PRO, this call
    // finds the row just inserted and returns, so the first set of values stays.
    install(QStringLiteral("PRO"), 6);

    // The user must exist already; only its links to the establishment are created below.
    const db::Value user = db::firstValue(t,
        QStringLiteral("SELECT UTILISATEUR_ID FROM UTILISATEUR WHERE LOGIN = :login"),
        { { QStringLiteral("login"), QStringLiteral("TORVEL") } });
    if (user.isNull())
        throw core::Failure(
            QStringLiteral("Utilisateur TORVEL non trouvé - Mise à jour interrompue"));
    const qint64 userId = user.toInt64();

    const db::Value attached = db::firstValue(t,
        QStringLiteral("SELECT UTI_ETAB_ID FROM UTI_ETAB WHERE ETAB_ID = :etab AND UTILISATEUR_ID "
                       "= :utilisateur"),
        { { QStringLiteral("etab"), etabId }, { QStringLiteral("utilisateur"), userId } });
    if (attached.isNull()) {
        const qint64 id = ident(QStringLiteral("GEN_UTI_ETAB_ID"),
            QStringLiteral(
                "Echec de l'attribution d'un identifiant à l'utilisateur de l'établissement"));
        execute(t,
            QStringLiteral("INSERT INTO UTI_ETAB (UTI_ETAB_ID, ETAB_ID, UTILISATEUR_ID) "
                           "VALUES (:id, :etab, :utilisateur)"),
            { { QStringLiteral("id"), id }, { QStringLiteral("etab"), etabId },
                { QStringLiteral("utilisateur"), userId } });
    }

    const db::Value profil = db::firstValue(t,
        QStringLiteral("SELECT PROFIL_ID FROM PROFIL WHERE NOM_PROFIL = :administrateur"),
        { { QStringLiteral("administrateur"), QStringLiteral("ADMINISTRATEUR") } });
    if (profil.isNull())
        throw core::Failure(
            QStringLiteral("Profil ADMINISTRATEUR non trouvé - Mise à jour interrompue"));
    const qint64 profilId = profil.toInt64();

    // All three ids are part of the test: another profile held by TORVEL in this establishment
    // does not stop ADMINISTRATEUR from being added.
    const db::Value held = db::firstValue(t,
        QStringLiteral(
            "SELECT PROFIL_UTI_ID FROM PROFIL_UTI "
            "WHERE ETAB_ID = :etab AND UTILISATEUR_ID = :utilisateur AND PROFIL_ID = :profil"),
        { { QStringLiteral("etab"), etabId }, { QStringLiteral("utilisateur"), userId },
            { QStringLiteral("profil"), profilId } });
    if (held.isNull()) {
        const qint64 id = ident(QStringLiteral("GEN_PROFIL_UTI_ID"),
            QStringLiteral("Echec de l'attribution d'un identifiant au profil utilisateur de "
                           "l'établissement"));
        execute(t,
            QStringLiteral(
                "INSERT INTO PROFIL_UTI (PROFIL_UTI_ID, PROFIL_ID, UTILISATEUR_ID, ETAB_ID) "
                "VALUES (:id, :profil, :utilisateur, :etab)"),
            { { QStringLiteral("id"), id }, { QStringLiteral("profil"), profilId },
                { QStringLiteral("utilisateur"), userId }, { QStringLiteral("etab"), etabId } });
    }
}

// Overwrites the stored version without comparing. An id with no row changes nothing and raises no
// error.
void stampInstallationVersion(db::Transaction& t, qint64 installationId, const QString& version)
{
    execute(t,
        QStringLiteral("UPDATE INSTALLATION SET VERSION = :version WHERE INSTALLATION_ID = :id"),
        { { QStringLiteral("version"), version }, { QStringLiteral("id"), installationId } });
}

// Matches the exact text only: in SQL a null VERSION does not equal 'V0.0', so its row stays.
void purgeUnversionedInstallations(db::Transaction& t)
{
    execute(t, QStringLiteral("DELETE FROM INSTALLATION WHERE VERSION = 'V0.0'"), {});
}

} // namespace rights
