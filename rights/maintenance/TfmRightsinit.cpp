#include "rights/maintenance/TfmRightsinit.h"

#include <QLabel>
#include <QVBoxLayout>

#include <exception>

#include "platform/core/Failure.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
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
    // One save: a failed step leaves nothing of the steps before it, and its message is shown
    // once the save has been rolled back.
    try {
        db::runRecovering(
            { &dm.ProfilsDatabase }, [&](db::Save& save) { initialise(save.transaction()); },
            QStringLiteral("ibtEtab"));
        succeeded_ = true;
    } catch (const core::Failure& refused) {
        forms::showMessage(refused.text());
    } catch (const std::exception&) {
        forms::showMessage(kAnomalie);
    }
    dm.Annule();
}

// The establishment, the two installations, the attachment and the profile of TORVEL, each
// inserted when missing. A failed check throws core::Failure with its message.
void TfmRightsinit::initialise(db::Transaction& t) const
{
    // A new key from its generator; `failure` when none can be drawn.
    const auto ident = [&t](const QString& generator, const QString& failure) {
        const qint64 id = GetIdent(t, generator);
        if (id < 0)
            throw core::Failure(failure);
        return id;
    };

    const QString uaj = arguments_.at(0);
    qint64 etabId = 0;
    const db::Value etab
        = db::firstValue(t, QStringLiteral("SELECT ETAB_ID FROM ETAB WHERE UAJ = :etab"),
            { { QStringLiteral("etab"), uaj } });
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
                { QStringLiteral("base"), arguments_.at(first + 1) },
                { QStringLiteral("exe"), arguments_.at(first) },
                { QStringLiteral("aide"), arguments_.at(first + 2) },
                { QStringLiteral("version"), arguments_.at(first + 3) } });
    };
    install(arguments_.at(1), 2);
    install(QStringLiteral("PRO"), 6);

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

} // namespace rights
