/*
 * Connects to the profiles database while the window is built, then removes the retired domain
 * when FormShow is called. A failed connection leaves ready_ false, which makes FormShow return at
 * once. The deletions run in one save, and succeeded_ is set only after that save has returned
 * without throwing.
 */
#include "rights/maintenance/TFmNettoyeur.h"

#include <QStatusBar>

#include <exception>

#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Save.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Messages.h"
#include "platform/system/Settings.h"
#include "rights/maintenance/MaintenanceWrites.h"

namespace rights
{

TFmNettoyeur::TFmNettoyeur(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FmNettoyeur"));
    setWindowTitle(QStringLiteral("FmNettoyeur"));
    statusBar()->showMessage(QStringLiteral("Mise à niveau de la base 'PROFILS.GDB'"));
    ProfilsDatabase = std::make_unique<db::Database>(QStringLiteral("ProfilsDatabase"));
    // Comes last because it attaches the database object made just above.
    FormCreate();
}

// Defined here, where db::Database is a complete type, as the unique_ptr member needs in order to
// delete it.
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
                // Cleared on entry so that, if the callback is run again, the success of an
                // earlier run does not linger.
                written = false;
                removeRetiredDomain(save.transaction());
                written = true;
            },
            QStringLiteral("IBTransaction1"));
    } catch (const std::exception& e) {
        // The save has been rolled back: nothing is deleted.
        if (written) {
            forms::showMessage(QStringLiteral(
                "Anomalie détectée - mise à niveau de le base 'PROFIL' interrompue"));
        } else {
            // A db::Error gives its message through text(); other exceptions offer only what(),
            // read here as UTF-8.
            const auto* dbError = dynamic_cast<const db::Error*>(&e);
            forms::error(dbError ? dbError->text() : QString::fromUtf8(e.what()));
        }
        return;
    }
    succeeded_ = true;
}

} // namespace rights
