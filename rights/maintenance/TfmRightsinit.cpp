#include "rights/maintenance/TfmRightsinit.h"

#include <QLabel>
#include <QVBoxLayout>

#include <exception>

#include "platform/db/Query.h"
#include "platform/forms/Messages.h"
#include "rights/maintenance/TdmMain.h"
#include "rights/toolbox/UBOTorvel.h"

namespace rights
{
namespace
{

const QString kAnomalie
    = QStringLiteral("Anomalie détectée - Initialisation de l'établissement interrompue");
const QString kDomaineNonTrouve = QStringLiteral("Domaine non trouvé - Mise à jour interrompue");

void execute(db::Transaction& t, const QString& sql,
    const std::vector<std::pair<QString, db::Value>>& params)
{
    db::Query q(t, sql);
    for (const auto& [name, value] : params)
        q.setParam(name, value);
    q.execute();
}

} // namespace

TfmRightsinit::TfmRightsinit(const QStringList& arguments, QWidget* parent)
    : QWidget(parent)
    , arguments_(arguments)
{
    setObjectName(QStringLiteral("fmRightsinit"));
    setWindowTitle(QStringLiteral("fmRightsinit"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Initialisation de l'établissement"), this));
    FormCreate();
}

TfmRightsinit::~TfmRightsinit() = default;

void TfmRightsinit::FormCreate()
{
    if (arguments_.size() != 10) {
        forms::showMessage(kNombreParametresIncorrect);
        return;
    }
    TdmMain dm(false);
    if (!dm.connect(arguments_.at(7)))
        return;
    try {
        succeeded_ = initialise(dm);
    } catch (const std::exception&) {
        forms::showMessage(kAnomalie);
        succeeded_ = false;
    }
    dm.Annule();
}

// Steps on the establishment, the two installations, the attachment and the profile of
// TORVEL. A failed check says why and returns false; the caller rolls back what is left.
bool TfmRightsinit::initialise(TdmMain& dm)
{
    const QString uaj = arguments_.at(0);

    // Establishment, committed at once.
    qint64 etabId = 0;
    const db::Value etab
        = db::firstValue(dm.ibtEtab, QStringLiteral("SELECT ETAB_ID FROM ETAB WHERE UAJ = :etab"),
            { { QStringLiteral("etab"), uaj } });
    if (!etab.isNull()) {
        etabId = etab.toInt64();
    } else {
        etabId = GetIdent(dm.ibtEtab, QStringLiteral("GEN_ETAB_ID"));
        if (etabId < 0) {
            forms::showMessage(
                QStringLiteral("Echec de l'attribution d'un identifiant à l'établissement"));
            return false;
        }
        execute(dm.ibtEtab,
            QStringLiteral("INSERT INTO ETAB (ETAB_ID, UAJ, ACA_CODE, SIG_CODE) VALUES (:id, "
                           ":etab, :aca, :sig)"),
            { { QStringLiteral("id"), etabId }, { QStringLiteral("etab"), uaj },
                { QStringLiteral("aca"), 0 }, { QStringLiteral("sig"), QStringLiteral("ZZZ") } });
        dm.ibtEtab.commit();
    }

    // The installation of a domain in the establishment; false after its message.
    auto install = [&](const QString& code, int first, bool commitNow) {
        const db::Value domaine = db::firstValue(dm.ibtDomaine,
            QStringLiteral("SELECT DOMAINE_ID FROM DOMAINE WHERE COD_DOMAINE = :domaine"),
            { { QStringLiteral("domaine"), code } });
        if (domaine.isNull()) {
            forms::showMessage(kDomaineNonTrouve);
            return false;
        }
        const qint64 domaineId = domaine.toInt64();
        const db::Value existing = db::firstValue(dm.ibtInstallation,
            QStringLiteral("SELECT INSTALLATION_ID FROM INSTALLATION WHERE ETAB_ID = :etab AND "
                           "DOMAINE_ID = :domaine"),
            { { QStringLiteral("etab"), etabId }, { QStringLiteral("domaine"), domaineId } });
        if (!existing.isNull())
            return true;
        const qint64 id = GetIdent(dm.ibtEtab, QStringLiteral("GEN_INSTALLATION_ID"));
        if (id < 0) {
            forms::showMessage(
                QStringLiteral("Echec de l'attribution d'un identifiant de l'installation"));
            return false;
        }
        // Arguments from `first`: program file, database, help file, version.
        execute(dm.ibtInstallation,
            QStringLiteral(
                "INSERT INTO INSTALLATION "
                "(INSTALLATION_ID, ETAB_ID, DOMAINE_ID, FIC_BASE, FIC_EXE, FIC_AIDE, VERSION) "
                "VALUES (:id, :etab, :domaine, :base, :exe, :aide, :version)"),
            { { QStringLiteral("id"), id }, { QStringLiteral("etab"), etabId },
                { QStringLiteral("domaine"), domaineId },
                { QStringLiteral("base"), arguments_.at(first + 1) },
                { QStringLiteral("exe"), arguments_.at(first) },
                { QStringLiteral("aide"), arguments_.at(first + 2) },
                { QStringLiteral("version"), arguments_.at(first + 3) } });
        if (commitNow)
            dm.ibtInstallation.commit();
        return true;
    };
    if (!install(arguments_.at(1), 2, true))
        return false;
    if (!install(QStringLiteral("PRO"), 6, false))
        return false;

    const db::Value user = db::firstValue(dm.ibtUtilisateur,
        QStringLiteral("SELECT UTILISATEUR_ID FROM UTILISATEUR WHERE LOGIN = :login"),
        { { QStringLiteral("login"), QStringLiteral("TORVEL") } });
    if (user.isNull()) {
        forms::showMessage(
            QStringLiteral("Utilisateur TORVEL non trouvé - Mise à jour interrompue"));
        return false;
    }
    const qint64 userId = user.toInt64();

    const db::Value attached = db::firstValue(dm.ibtUtiEtab,
        QStringLiteral("SELECT UTI_ETAB_ID FROM UTI_ETAB WHERE ETAB_ID = :etab AND UTILISATEUR_ID "
                       "= :utilisateur"),
        { { QStringLiteral("etab"), etabId }, { QStringLiteral("utilisateur"), userId } });
    if (attached.isNull()) {
        const qint64 id = GetIdent(dm.ibtEtab, QStringLiteral("GEN_UTI_ETAB_ID"));
        if (id < 0) {
            forms::showMessage(QStringLiteral(
                "Echec de l'attribution d'un identifiant à l'utilisateur de l'établissement"));
            return false;
        }
        execute(dm.ibtUtiEtab,
            QStringLiteral("INSERT INTO UTI_ETAB (UTI_ETAB_ID, ETAB_ID, UTILISATEUR_ID) "
                           "VALUES (:id, :etab, :utilisateur)"),
            { { QStringLiteral("id"), id }, { QStringLiteral("etab"), etabId },
                { QStringLiteral("utilisateur"), userId } });
    }

    const db::Value profil = db::firstValue(dm.ibtProfil,
        QStringLiteral("SELECT PROFIL_ID FROM PROFIL WHERE NOM_PROFIL = :administrateur"),
        { { QStringLiteral("administrateur"), QStringLiteral("ADMINISTRATEUR") } });
    if (profil.isNull()) {
        forms::showMessage(
            QStringLiteral("Profil ADMINISTRATEUR non trouvé - Mise à jour interrompue"));
        return false;
    }
    const qint64 profilId = profil.toInt64();

    const db::Value held = db::firstValue(dm.ibtProfilUti,
        QStringLiteral(
            "SELECT PROFIL_UTI_ID FROM PROFIL_UTI "
            "WHERE ETAB_ID = :etab AND UTILISATEUR_ID = :utilisateur AND PROFIL_ID = :profil"),
        { { QStringLiteral("etab"), etabId }, { QStringLiteral("utilisateur"), userId },
            { QStringLiteral("profil"), profilId } });
    if (held.isNull()) {
        const qint64 id = GetIdent(dm.ibtEtab, QStringLiteral("GEN_PROFIL_UTI_ID"));
        if (id < 0) {
            forms::showMessage(QStringLiteral("Echec de l'attribution d'un identifiant au profil "
                                              "utilisateur de l'établissement"));
            return false;
        }
        execute(dm.ibtProfilUti,
            QStringLiteral(
                "INSERT INTO PROFIL_UTI (PROFIL_UTI_ID, PROFIL_ID, UTILISATEUR_ID, ETAB_ID) "
                "VALUES (:id, :profil, :utilisateur, :etab)"),
            { { QStringLiteral("id"), id }, { QStringLiteral("profil"), profilId },
                { QStringLiteral("utilisateur"), userId }, { QStringLiteral("etab"), etabId } });
    }

    for (db::Transaction* t :
        { &dm.ibtEtab, &dm.ibtInstallation, &dm.ibtUtiEtab, &dm.ibtProfilUti })
        if (t->active())
            t->commit();
    return true;
}

} // namespace rights
