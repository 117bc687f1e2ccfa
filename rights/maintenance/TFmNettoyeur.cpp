#include "rights/maintenance/TFmNettoyeur.h"

#include <QStatusBar>

#include <exception>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Messages.h"
#include "platform/system/Settings.h"

namespace rights
{

TFmNettoyeur::TFmNettoyeur(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FmNettoyeur"));
    setWindowTitle(QStringLiteral("FmNettoyeur"));
    statusBar()->showMessage(QStringLiteral("Mise à niveau de la base 'PROFILS.GDB'"));
    ProfilsDatabase = std::make_unique<db::Database>(QStringLiteral("ProfilsDatabase"));
    FormCreate();
}

TFmNettoyeur::~TFmNettoyeur() = default;

void TFmNettoyeur::FormCreate()
{
    forms::showMessage(QStringLiteral("Nettoyeur - mise à jour de la base profils.gdb"));
    const QString path
        = sys::Settings::value(sys::keys::Pelgar, sys::keys::ProfilesPath).toString().trimmed();
    if (path.isEmpty()) {
        forms::error(QStringLiteral("L'installation de l'application TORVEL est incomplète.\r\n"
                                    "La référence de la base PROFILS est incorrecte.\r\n"
                                    "Veuillez contacter votre B.O.M.U."));
        return;
    }
    try {
        ProfilsDatabase->attach(path, db::Credentials::suite());
    } catch (const db::Error& e) {
        forms::error(e.text());
        return;
    }
    ready_ = true;
}

void TFmNettoyeur::FormShow()
{
    if (!ready_)
        return;
    // Whether the deletions were all written: a failure after them is the commit's.
    bool written = false;
    try {
        db::runRecovering(
            { ProfilsDatabase.get() },
            [&](db::Save& save) {
                written = false;
                nettoie(save.transaction());
                written = true;
            },
            QStringLiteral("IBTransaction1"));
    } catch (const std::exception& e) {
        // The save has been rolled back: nothing is deleted.
        if (written) {
            forms::showMessage(QStringLiteral(
                "Anomalie détectée - mise à niveau de le base 'PROFIL' interrompue"));
        } else {
            const auto* dbError = dynamic_cast<const db::Error*>(&e);
            forms::error(dbError ? dbError->text() : QString::fromUtf8(e.what()));
        }
        return;
    }
    succeeded_ = true;
}

// The installations of the retired domain, then the establishments left without any
// installation with their users' attachments and profiles; nothing without the domain.
void TFmNettoyeur::nettoie(db::Transaction& t)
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

    db::Query supInstallation(t,
        QStringLiteral("DELETE FROM INSTALLATION WHERE DOMAINE_ID = :domaine"),
        QStringLiteral("ibqrySupInstallation"));
    supInstallation.setParam(QStringLiteral("domaine"), domaineId);
    supInstallation.execute();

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
        const bool installed = !installation.eof();
        installation.close();
        if (installed)
            continue;
        for (db::Query* q : { &supProfilUti, &supUtiEtab, &supEtab }) {
            q->setParam(QStringLiteral("etab"), etabId);
            q->execute();
        }
    }
}

} // namespace rights
