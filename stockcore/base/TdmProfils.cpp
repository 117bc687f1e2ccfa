/*
 * Reads what a run needs from the profiles database and leaves most of it in the globals: the
 * installation of the domain, the menu rights of the user and the identity of the establishment.
 * The constructor defines the statements, with the reads sharing one transaction, and then
 * connects. LitInstallation must come before the rights methods, because it sets the gDomaineId
 * they filter on, and it needs gCodeDomaine and gEtabId already set. A failed connection,
 * installation read or rights read ends the run through EndOfRun, while LitIdentite reports its
 * failure and returns false.
 */
#include "stockcore/base/TdmProfils.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <vector>

#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "platform/forms/Messages.h"
#include "platform/system/Help.h"
#include "rights/toolbox/UBOTorvel.h"
#include "stockcore/base/EndOfRun.h"
#include "stockcore/base/Globale.h"

namespace stock
{

// Builds the path from text alone, without checking that the picture exists. With C:\app\x.exe,
// the code AB1 gives C:\app\ab1.bmp and GS1 gives C:\app\gsa.bmp.
QString imageDomaine(const QString& ficExe, const QString& codeDomaine)
{
    // The code becomes a file name, so a separator or a double dot in it could lead out of the
    // program's folder; such a code gets an empty path.
    if (codeDomaine.contains(QLatin1Char('/')) || codeDomaine.contains(QLatin1Char('\\'))
        || codeDomaine.contains(QStringLiteral("..")))
        return {};
    // Both kinds of separator are accepted and the later one wins. In C:\app\x.exe it is at index
    // 6, so the folder is the first 7 characters. Without a separator cut is -1, the folder is
    // empty and the result is a bare file name.
    const qsizetype cut
        = std::max(ficExe.lastIndexOf(QLatin1Char('\\')), ficExe.lastIndexOf(QLatin1Char('/')));
    const QString folder = ficExe.left(cut + 1);
    // The test is case-sensitive and made before lowering: gs1 does not match and gives gs1.bmp.
    if (codeDomaine.left(2) == QLatin1String("GS"))
        return folder + QStringLiteral("gsa.bmp");
    return folder + codeDomaine.toLower() + QStringLiteral(".bmp");
}

// IBQryParam_Etab renames the academy's columns because both tables have ACA_CODE and LIBELLE;
// LitIdentite relies on LIBELLE1. Its join is an inner one, so an establishment whose aca_code has
// no academy row is not found at all.
TdmProfils::TdmProfils()
    : IBTrnProfils(
        PROFILSDatabase, db::TransactionOptions::stableRead(), QStringLiteral("IBTrnProfils"))
    , ibqryInstallation(IBTrnProfils,
          QStringLiteral(
              "select i.version, i.fic_base, i.fic_exe, i.fic_aide, i.etab_id, "
              "d.domaine_id, d.nom_domaine, d.ico_domaine "
              "from installation i inner join domaine d on (i.domaine_id = d.domaine_id) "
              "where d.cod_domaine = :PCOD_DOMAINE and i.etab_id = :PETAB_ID"),
          QStringLiteral("ibqryInstallation"))
    , IBQryDroitAcces(IBTrnProfils,
          QStringLiteral("select count(*) from detail_profil dp "
                         "inner join menu m on (dp.menu_id = m.menu_id) "
                         "inner join profil_uti pu on (dp.profil_id = pu.profil_id) "
                         "where m.domaine_id = :PDOMAINE_ID and m.name = :PNAME "
                         "and pu.utilisateur_id = :PUTILISATEUR_ID and pu.etab_id = :PETAB_ID"),
          QStringLiteral("IBQryDroitAcces"))
    , IBQryDroitsAcces(IBTrnProfils,
          QStringLiteral("select distinct m.name from detail_profil dp "
                         "inner join menu m on (dp.menu_id = m.menu_id) "
                         "inner join profil_uti pu on (dp.profil_id = pu.profil_id) "
                         "where m.domaine_id = :PDOMAINE_ID "
                         "and pu.utilisateur_id = :PUTILISATEUR_ID and pu.etab_id = :PETAB_ID"),
          QStringLiteral("IBQryDroitsAcces"))
    , IBqrySelParam_Affich(IBTrnProfils,
          QStringLiteral("select * from param_affich where utilisateur_id = :P_UTILISATEUR_ID"),
          QStringLiteral("IBqrySelParam_Affich"))
    , IBQryMajParam_Affich(QStringLiteral("IBQryMajParam_Affich"),
          QStringLiteral("update param_affich set barre_outils = :P_BARRE_OUTILS, "
                         "barre_etat = :P_BARRE_ETAT, mosaique = :P_MOSAIQUE "
                         "where utilisateur_id = :P_UTILISATEUR_ID"))
    , IBQryParam_Etab(IBTrnProfils,
          QStringLiteral(
              "select e.*, a.aca_code as aca_code1, a.libelle as libelle1 "
              "from etab e, academie a where e.uaj = :P_UAJ and e.aca_code = a.aca_code"),
          QStringLiteral("IBQryParam_Etab"))
    , IBDSEtabProfils(IBTrnProfils, QStringLiteral("IBDSEtabProfils"))
    , IBQrySigleProfils(IBTrnProfils, QStringLiteral("IBQrySigleProfils"))
    , IBQryAcaProfils(IBTrnProfils, QStringLiteral("IBQryAcaProfils"))
{
    IBDSEtabProfils.setSelectSql(QStringLiteral("select * from etab where uaj = :UAJ"));
    IBDSEtabProfils.setUpdateTable(QStringLiteral("ETAB"), { QStringLiteral("UAJ") });
    IBQrySigleProfils.setSelectSql(
        QStringLiteral("select * from sigle where sig_code <> 'ZZZ' order by sig_code"));
    IBQryAcaProfils.setSelectSql(
        QStringLiteral("select * from academie where aca_code <> 0 order by libelle"));

    // Throwing from the constructor leaves the caller without a module, so no other method can run
    // on a refused connection.
    if (!rights::ConnecteProfilsInstalles(PROFILSDatabase, globale::gCheminProfils))
        throw EndOfRun();
}

TdmProfils::~TdmProfils() = default;

// Overwrites the installation globals and the application's window icon from the row matching
// gCodeDomaine and gEtabId.
void TdmProfils::LitInstallation()
{
    using namespace globale;
    try {
        ibqryInstallation.close();
        ibqryInstallation.setParams({ { QStringLiteral("PCOD_DOMAINE"), gCodeDomaine },
            { QStringLiteral("PETAB_ID"), gEtabId } });
        ibqryInstallation.open();
        // A missing row is not treated as an error: each field then yields a default value, which
        // goes into the globals like a stored one.
        const bool row = !ibqryInstallation.eof();
        auto field = [&](const char* name) {
            return row ? ibqryInstallation.field(QString::fromLatin1(name)) : db::Value();
        };
        gVersion = field("VERSION").toString();
        gCheminBase = field("FIC_BASE").toString();
        gNomDomaine = field("NOM_DOMAINE").toString();
        gDomaineId = field("DOMAINE_ID").toInt();

        // Absent or undecodable picture data raises no exception: the pixmap stays null and the
        // icon is empty.
        QPixmap icon;
        icon.convertFromImage(QImage::fromData(field("ICO_DOMAINE").toBytes()));
        gIconeDomaine = QIcon(icon);
        QGuiApplication::setWindowIcon(gIconeDomaine);

        gImageDomaine = imageDomaine(field("FIC_EXE").toString(), gCodeDomaine);
        gFicAide = field("FIC_AIDE").toString();
        sys::Help::setFile(gFicAide);
        ibqryInstallation.close();
    } catch (const std::exception&) {
        db::closeQuietly(ibqryInstallation);
        forms::error(QStringLiteral(
            "Problème de lecture de la table INSTALLATION\r\nVeuillez contacter votre B.O.M.U."));
        throw EndOfRun();
    }
}

// Counts the grants of one menu name through the user's profiles in this establishment. Two
// profiles granting the same menu give 2, which still means true; no grant gives 0 and false.
bool TdmProfils::DroitAcces(const QString& name)
{
    using namespace globale;
    try {
        IBQryDroitAcces.close();
        IBQryDroitAcces.setParams({ { QStringLiteral("PUTILISATEUR_ID"), gUtilisateurId },
            { QStringLiteral("PETAB_ID"), gEtabId }, { QStringLiteral("PDOMAINE_ID"), gDomaineId },
            { QStringLiteral("PNAME"), name } });
        IBQryDroitAcces.open();
        // No eof() test is needed, since a count without grouping returns one row even when
        // nothing matches.
        const qint64 count = IBQryDroitAcces.field(QStringLiteral("COUNT")).toInt64();
        IBQryDroitAcces.close();
        return count > 0;
    } catch (const std::exception&) {
        db::closeQuietly(IBQryDroitAcces);
        forms::error(QStringLiteral("Problème de recherche des droits d'accés"));
        throw EndOfRun();
    }
}

// Applies the joins and filters of DroitAcces without the menu name, so one query fetches the
// names of every granted menu. A user without rights gets an empty set, not an error.
QSet<QString> TdmProfils::DroitsAcces()
{
    using namespace globale;
    try {
        IBQryDroitsAcces.close();
        IBQryDroitsAcces.setParams({ { QStringLiteral("PUTILISATEUR_ID"), gUtilisateurId },
            { QStringLiteral("PETAB_ID"), gEtabId },
            { QStringLiteral("PDOMAINE_ID"), gDomaineId } });
        IBQryDroitsAcces.open();
        QSet<QString> names;
        for (; !IBQryDroitsAcces.eof(); IBQryDroitsAcces.next())
            names.insert(IBQryDroitsAcces.field(QStringLiteral("NAME")).toString());
        IBQryDroitsAcces.close();
        return names;
    } catch (const std::exception&) {
        db::closeQuietly(IBQryDroitsAcces);
        forms::error(QStringLiteral("Problème de recherche des droits d'accés"));
        throw EndOfRun();
    }
}

// Looks the establishment up by gUAJ, which must be set beforehand. Returns true once the identity
// globals are filled; otherwise shows a message and returns false, leaving the caller to decide
// whether to go on.
bool TdmProfils::LitIdentite()
{
    using namespace globale;
    // The columns are read first and copied only once all were read.
    static const std::pair<QString*, const char*> texts[]
        = { { &gSigCode, "SIG_CODE" }, { &gLibelleEtab, "LIBELLE" }, { &gAdresse, "ADRESSE" },
              { &gAdresse2, "ADRESSE2" }, { &gVille, "VILLE" }, { &gTelephone, "TELEPHONE" },
              { &gFax, "FAX" }, { &gMail, "MAIL" }, { &gComptable, "COMPTABLE" },
              { &gGestionnaire, "GESTIONNAIRE" }, { &gOrdonnateur, "ORDONNATEUR" },
              { &gTitreComptable, "TCOMPTABLE" }, { &gTitreGestionnaire, "TGESTIONNAIRE" },
              { &gTitreOrdonnateur, "TORDONNATEUR" }, { &gLibelleAcademie, "LIBELLE1" } };
    bool found = false;
    try {
        IBQryParam_Etab.close();
        IBQryParam_Etab.setParam(QStringLiteral("P_UAJ"), gUAJ);
        // Only a result of 1 leads to reading the columns; any other falls through to the message
        // below.
        if (rights::OuvreRequeteMsg(IBQryParam_Etab, QString(), QString()) == 1) {
            std::vector<QString> values;
            for (const auto& [target, column] : texts)
                values.push_back(IBQryParam_Etab.field(QString::fromLatin1(column)).toString());
            const int acaCode = IBQryParam_Etab.field(QStringLiteral("ACA_CODE")).toInt();
            const int codePostal = IBQryParam_Etab.field(QStringLiteral("CODEPOSTAL")).toInt();
            IBQryParam_Etab.close();
            // Values were pushed in table order, so index i leads back to its target. Reading and
            // closing are over by now, so an exception from either leaves the previous identity
            // whole.
            for (size_t i = 0; i < values.size(); ++i)
                *texts[i].first = values[i];
            gAcaCode = acaCode;
            gCodePostal = codePostal;
            found = true;
        }
    } catch (const std::exception&) {
        // The exception goes no further: found is still false, so a failed read and a missing
        // establishment end in the same message.
        db::closeQuietly(IBQryParam_Etab);
    }
    if (!found)
        forms::showMessage(QStringLiteral("problème dans la table ETAB de la base PROFILS"));
    return found;
}

} // namespace stock
