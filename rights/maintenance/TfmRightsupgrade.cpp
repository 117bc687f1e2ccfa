/*
 * Raises the version recorded for the installed databases, starting from the constructor.
 * FormCreate connects, adds missing tables, lets checks decide whether the run may go on and then
 * hands over to MajBase for the stamping. checks reads through the module's own transactions,
 * MajBase writes through a save, and Annule rolls back what is still active at the end. Tables
 * added at the start stay even when checks refuses, since they were saved separately.
 */
#include "rights/maintenance/TfmRightsupgrade.h"

#include <QLabel>
#include <QVBoxLayout>

#include <exception>

#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/forms/Messages.h"
#include "platform/system/Version.h"
#include "rights/maintenance/MaintenanceWrites.h"
#include "rights/maintenance/ProfilesStructure.h"
#include "rights/maintenance/TdmMain.h"

namespace rights
{

TfmRightsupgrade::TfmRightsupgrade(const QStringList& arguments, QWidget* parent)
    : QWidget(parent)
    , arguments_(arguments)
{
    setObjectName(QStringLiteral("fmRightsupgrade"));
    setWindowTitle(QStringLiteral("fmRightsupgrade"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Mise à jour de la version de l'exe"), this));
    layout->addWidget(
        new QLabel(QStringLiteral("Mise à jour de la structure des bases DB*.GDB"), this));
    FormCreate();
}

TfmRightsupgrade::~TfmRightsupgrade() = default;

void TfmRightsupgrade::FormCreate()
{
    // The arguments, counted from 0, are the domain code, the new version, the old version and the
    // path of the profiles database.
    if (arguments_.size() != 4) {
        forms::showMessage(kNombreParametresIncorrect);
        return;
    }
    const QString path = arguments_.at(3);
    TdmMain dm(true);
    if (!dm.connect(path)) {
        // connect has already shown the database's own error; this second box names the path that
        // was tried.
        forms::error(QStringLiteral("Installation de TORVEL incomplète.\r\n"
                                    "Impossible de se connecter à la base de données:\r\n")
            + path);
        return;
    }
    bool go = false;
    try {
        // A profiles database delivered earlier gains what this version's programs use.
        upgradeProfilesStructure(dm.ProfilsDatabase);
        go = checks(dm);
    } catch (const std::exception&) {
        // Covers both calls above: an error while adding tables or while reading for the checks
        // ends in the same message.
        forms::showMessage(
            QStringLiteral("Anomalie détectée - Mise à jour des profils interrompue"));
        go = false;
    }
    if (go)
        succeeded_ = MajBase(dm);
    dm.Annule();
}

// The establishments, the domain and the version gate; false when the run must stop.
bool TfmRightsupgrade::checks(TdmMain& dm)
{
    {
        db::Query etab(
            dm.ibtEtab, QStringLiteral("SELECT ETAB_ID FROM ETAB"), QStringLiteral("ibdsEtab"));
        etab.open();
        if (etab.eof())
            return false; // nothing to stamp, nothing said
    }
    {
        // The domain is only tested for existence: its id is not used, and MajBase stamps the
        // installations of other domains as well.
        db::Query domaine(dm.ibtDomaine,
            QStringLiteral("SELECT DOMAINE_ID FROM DOMAINE WHERE COD_DOMAINE = :domaine"),
            QStringLiteral("ibdsDomaine"));
        domaine.setParam(QStringLiteral("domaine"), arguments_.at(0));
        domaine.open();
        if (domaine.eof()) {
            forms::showMessage(QStringLiteral("Domaine non trouvé - Mise à jour interrompue"));
            return false;
        }
    }
    // Every installation of a domain other than the profiles administration (1) must have
    // reached the old version, compared number by number.
    const QString oldVersion = arguments_.at(2);
    db::Query maj(*dm.ibtMaj,
        QStringLiteral("SELECT VERSION FROM INSTALLATION WHERE DOMAINE_ID <> 1"),
        QStringLiteral("ibdsMaj"));
    // Stops at the first installation that is behind: with an old version of V2.1, rows at V2.1
    // and V3.0 pass, while one at V2.0 refuses the run.
    for (maj.open(); !maj.eof(); maj.next()) {
        if (sys::compareVersions(maj.field(0).toString(), oldVersion) < 0) {
            forms::showMessage(
                QStringLiteral("Mise à jour interrompue.\r\nVeuillez passer TOUTES les bases de "
                               "chaque domaine en ")
                + oldVersion + QStringLiteral(" avant de relancer la mise à jour."));
            return false;
        }
    }
    return true;
}

// Stamps the new version on every installation but the profiles database's own, all in
// one save: all or nothing. The messages of a failure are shown once it is rolled back.
bool TfmRightsupgrade::MajBase(TdmMain& dm)
{
    const QString newVersion = arguments_.at(1);
    // Example: of five installations, one is the profiles database's own and one already has the
    // new version. considered ends at 4 and changed at 3, so the message reads "3 MAJ effectuées
    // sur 4."
    int considered = 0;
    int changed = 0;
    QString rowFailure; // the message of the row that could not be stamped
    try {
        db::runRecovering(
            { &dm.ProfilsDatabase },
            [&](db::Save& save) {
                // Reset on entry so that, if the callback is run more than once, the totals and
                // the message describe the last run only.
                considered = 0;
                changed = 0;
                rowFailure.clear();
                db::Transaction& t = save.transaction();
                struct Row {
                    qint64 id;
                    QString base;
                    QString version;
                };
                // The rows are all read and the query ended before the first UPDATE, so the loop
                // does not change the table under an open cursor.
                std::vector<Row> rows;
                {
                    db::Query all(t,
                        QStringLiteral("SELECT INSTALLATION_ID, FIC_BASE, VERSION FROM "
                                       "INSTALLATION ORDER BY INSTALLATION_ID"),
                        QStringLiteral("ibdsInstallation"));
                    for (all.open(); !all.eof(); all.next())
                        rows.push_back({ all.field(0).toInt64(), all.field(1).toString(),
                            all.field(2).toString() });
                }
                for (const Row& row : rows) {
                    // The profiles database's own installation.
                    if (row.base.contains(QLatin1String("profil"), Qt::CaseSensitive))
                        continue;
                    // Rows skipped above count in neither total. The path test is case-sensitive
                    // and includes folder names.
                    ++considered;
                    if (row.version == newVersion)
                        continue;
                    try {
                        stampInstallationVersion(t, row.id, newVersion);
                    } catch (const std::exception&) {
                        rowFailure = QStringLiteral("Problème lors de la mise à jour du numéro de "
                                                    "version pour la base de donnée : \r\n")
                            + row.base
                            + QStringLiteral("\r\nMise à jour de la base PROFILS.GDB "
                                             "incomplète.\r\nVeuillez contacter votre B.O.M.U.");
                        // Rethrown so that the save also undoes the rows stamped before this one;
                        // rowFailure lives outside the callback and is still there for the handler
                        // below.
                        throw;
                    }
                    ++changed;
                }
                // Comes after the loop, since running it first would delete V0.0 rows that the
                // loop would otherwise stamp.
                purgeUnversionedInstallations(t);
            },
            QStringLiteral("ibtInstallation"));
    } catch (const std::exception&) {
        // Empty when the failure came from reading, purging or committing; then only the general
        // message appears.
        if (!rowFailure.isEmpty())
            forms::error(rowFailure);
        forms::error(QStringLiteral("Problème lors de la mise à jour des bases TORVEL .\r\n"
                                    "Changement de version incomplet.\r\n"
                                    "Veuillez contacter votre B.O.M.U."));
        return false;
    }
    // Said once committed, so that a failed commit is not reported as done.
    if (changed == considered)
        forms::information(QStringLiteral("MAJ de version terminée ..."));
    else
        forms::information(
            QStringLiteral("MAJ de version terminée ...\r\n%1 MAJ effectuées sur %2.")
                .arg(changed)
                .arg(considered));
    return true;
}

} // namespace rights
