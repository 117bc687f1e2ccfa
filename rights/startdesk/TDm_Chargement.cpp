/*
 * Connects the launcher to the profiles database and prepares the statements that are run on it.
 * The constructor binds each statement to the transaction of its family, then reads the database
 * path from the settings into gCheminProfils and attaches; a missing path or a database error is
 * told to the user and leaves the object built but unconnected. After a ferme, ouvre attaches
 * again with the same gCheminProfils. The messages of AnnuleTransaction get their text from this
 * database too, through Libelle, once the rollback is done.
 */
#include "rights/startdesk/TDm_Chargement.h"

#include <algorithm>

#include <exception>

#include "platform/db/Error.h"
#include "platform/forms/Messages.h"
#include "platform/system/Help.h"
#include "platform/system/Settings.h"
#include "rights/startdesk/Globale.h"
#include "rights/toolbox/UBOTorvel.h"

namespace startdesk
{
namespace
{

// The establishment of code :PETABLISSEMENT, the user of login :PLOGIN.
const QString kDomainesOfferts = QStringLiteral(
    "FROM INSTALLATION I JOIN DOMAINE D ON D.DOMAINE_ID = I.DOMAINE_ID "
    "WHERE I.ETAB_ID = (SELECT E.ETAB_ID FROM ETAB E WHERE E.UAJ = :PETABLISSEMENT) "
    "AND I.DOMAINE_ID IN (SELECT DISTINCT PD.DOMAINE_ID FROM PROFIL_DOMAINE PD "
    "  WHERE PD.PROFIL_ID IN (SELECT PU.PROFIL_ID FROM PROFIL_UTI PU "
    "    WHERE PU.UTILISATEUR_ID = (SELECT U.UTILISATEUR_ID FROM UTILISATEUR U WHERE U.LOGIN = "
    ":PLOGIN) "
    "    AND PU.ETAB_ID = (SELECT E2.ETAB_ID FROM ETAB E2 WHERE E2.UAJ = :PETABLISSEMENT)))");

// Shared by the count (IBQryNbEtab) and the list (IBQrySourceDonn), so that both select the same
// rows. MOT_DE_PASSE is compared as stored: :PASSWD must carry the stored value, not the password
// typed.
const QString kEtabsUtilisateur
    = QStringLiteral("FROM UTILISATEUR U JOIN UTI_ETAB UE ON UE.UTILISATEUR_ID = U.UTILISATEUR_ID "
                     "JOIN ETAB E ON E.ETAB_ID = UE.ETAB_ID "
                     "WHERE U.LOGIN = :LOGIN AND U.MOT_DE_PASSE = :PASSWD");

} // namespace

QString RemplaceTexte(const QString& texte, const QString& ancien, const QString& nouveau)
{
    QString result = texte;
    return result.replace(ancien, nouveau, Qt::CaseInsensitive);
}

// For "C:\winappli\torvel\start.exe" the result is "C:\wintmp\torvel\aide\torvel_startdesk.html".
QString FichierAide(const QString& programPath)
{
    QString h = RemplaceTexte(
        programPath, QStringLiteral("winappli/torvel"), QStringLiteral("wintmp/torvel/aide"));
    // No change means that the path does not hold the "/" form, so the "\" form is tried; a path
    // with neither keeps its folder.
    if (h.trimmed() == programPath.trimmed())
        h = RemplaceTexte(programPath, QStringLiteral("winappli\\torvel"),
            QStringLiteral("wintmp\\torvel\\aide"));
    // The program's file name, after the last separator of either kind.
    const qsizetype folderEnd
        = std::max(h.lastIndexOf(QLatin1Char('/')), h.lastIndexOf(QLatin1Char('\\')));
    // Without any separator folderEnd is -1, so left(0) is empty and the bare file name remains.
    return h.left(folderEnd + 1) + QStringLiteral("torvel_startdesk.html");
}

// Members are built in the order of their declaration, and the class declares the connection and
// the transactions before the queries: a query moved above its transaction would be handed an
// object not yet built. IBQryVerificationPasse may return several rows, since logins that differ
// only by case match the same :LOGIN; sorting by id keeps their order stable.
TDm_Chargement::TDm_Chargement(const QString& programPath)
    : IBQryVerificationPasse(IBTrnChangePasse,
        // Whatever the case it was stored in (older rows may hold a lower-case login): :LOGIN
        // in upper case.
        QStringLiteral("SELECT UTILISATEUR_ID, MOT_DE_PASSE, LOGIN FROM UTILISATEUR "
                       "WHERE UPPER(LOGIN) = :LOGIN ORDER BY UTILISATEUR_ID"),
        QStringLiteral("IBQryVerificationPasse"))
    , IBQryLoginMotPasse(IBTrnChangePasse,
          QStringLiteral("SELECT LOGIN, MOT_DE_PASSE FROM UTILISATEUR "
                         "WHERE UTILISATEUR_ID = :PUTILISATEUR_ID"),
          QStringLiteral("IBQryLoginMotPasse"))
    , IBQryRechErr(IBTrnTorvel, rights::kRechErrSql, QStringLiteral("IBQryRechErr"))
    , IBQryNbEtab(IBTrnSourceDonn, QStringLiteral("SELECT COUNT(*) AS NB ") + kEtabsUtilisateur,
          QStringLiteral("IBQryNbEtab"))
    , IBQrySourceDonn(IBTrnSourceDonn,
          QStringLiteral("SELECT E.UAJ ") + kEtabsUtilisateur + QStringLiteral(" ORDER BY E.UAJ"),
          QStringLiteral("IBQrySourceDonn"))
    , IBQrySel_UAJID(IBTrnSourceDonn, QStringLiteral("SELECT ETAB_ID FROM ETAB WHERE UAJ = :PUAJ"),
          QStringLiteral("IBQrySel_UAJID"))
    , IBQryNbDomaine(IBTrnRechDomaine, QStringLiteral("SELECT COUNT(*) AS NB ") + kDomainesOfferts,
          QStringLiteral("IBQryNbDomaine"))
    , IBQryRechDomaine(IBTrnRechDomaine,
          QStringLiteral("SELECT I.DOMAINE_ID, I.VERSION, I.FIC_EXE, D.COD_DOMAINE, D.NOM_DOMAINE, "
                         "D.ICO_DOMAINE ")
              + kDomainesOfferts + QStringLiteral(" ORDER BY D.COD_DOMAINE"),
          QStringLiteral("IBQryRechDomaine"))
    , IBQryExisteDomaine(IBTrnModifDomaine,
          QStringLiteral("SELECT * FROM DOMAINE WHERE NOM_DOMAINE = :P_NOM_DOMAINE"),
          QStringLiteral("IBQryExisteDomaine"))
    , IBQryOnilait(IBTrnOnilait,
          QStringLiteral("SELECT COUNT(*) AS NB FROM DETAIL_PROFIL DP "
                         "JOIN MENU M ON M.MENU_ID = DP.MENU_ID "
                         "JOIN PROFIL_UTI PU ON PU.PROFIL_ID = DP.PROFIL_ID "
                         "WHERE M.NAME = 'mitPMontantsaideOnilait' "
                         "AND PU.UTILISATEUR_ID = (SELECT U.UTILISATEUR_ID FROM UTILISATEUR U "
                         "  WHERE U.LOGIN = :LOGIN) "
                         "AND PU.ETAB_ID = (SELECT E.ETAB_ID FROM ETAB E WHERE E.UAJ = :UAJ)"),
          QStringLiteral("IBQryOnilait"))
{
    Dm_ChargementCreate(programPath);
}

TDm_Chargement::~TDm_Chargement()
{
    try {
        ferme();
    } catch (...) {
        // A destructor throws nothing: what the connection held goes with it.
    }
}

// Reads the path, then attaches. A missing key, an unreadable setting or a database error ends in
// a message instead of an exception, so the caller has to test connected() before using the
// statements.
void TDm_Chargement::Dm_ChargementCreate(const QString& programPath)
{
    gCheminProfils.clear();
    try {
        if (sys::Settings::keyExists(sys::keys::Pelgar))
            gCheminProfils = sys::Settings::value(sys::keys::Pelgar, sys::keys::ProfilesPath)
                                 .toString()
                                 .trimmed();
    } catch (const std::exception&) {
        // A read that fails is treated like a missing key: the empty path leads to the message
        // below.
        gCheminProfils.clear();
    }
    if (gCheminProfils.isEmpty()) {
        forms::error(QStringLiteral("L'installation de l'application est incomplète.\r\n"
                                    "La base Profils est introuvable.\r\n"
                                    "Veuillez contacter votre B.O.M.U."));
        return;
    }
    sys::Help::setFile(FichierAide(programPath));
    IBDtbTorvel.setName(gCheminProfils);
    try {
        // Only db::Error becomes a message; another exception would leave the constructor.
        IBDtbTorvel.attach(gCheminProfils, db::Credentials::suite());
    } catch (const db::Error& e) {
        forms::error(rights::InstallationIncomplete(gCheminProfils, e));
    }
}

// Lets a failed attach reach the caller: unlike the creation, it shows no message.
void TDm_Chargement::ouvre()
{
    if (!IBDtbTorvel.connected())
        IBDtbTorvel.attach(gCheminProfils, db::Credentials::suite());
}

void TDm_Chargement::ferme()
{
    if (IBDtbTorvel.connected())
        IBDtbTorvel.detach();
}

void TDm_Chargement::DebuteTransaction()
{
    // Connected first: a transaction can only start on an open connection.
    ouvre();
    if (gTransaction->active())
        gTransaction->rollback();
    gTransaction->start();
}

void TDm_Chargement::ValideTransaction()
{
    // A read-only transaction: its end keeps nothing, so it rolls back.
    if (gTransaction->active())
        gTransaction->rollback();
}

// With no active transaction it returns before the message, so nothing is shown whatever the kind.
// Otherwise the rollback comes first, because Libelle reads through IBTrnTorvel, which is also the
// initial target of gTransaction. For example, 'U' gives GENE0002XXXX and an unlisted 'X' gives
// GENE0004XXXX.
void TDm_Chargement::AnnuleTransaction(QChar kind)
{
    if (!gTransaction->active())
        return;
    try {
        gTransaction->rollback();
    } catch (const std::exception&) {
        // The message below is shown whatever the rollback did: the engine ends an open
        // transaction with its attachment.
    }
    QString code;
    switch (kind.unicode()) {
    case 'B':
        return;
    case 'I':
        code = QStringLiteral("GENE0001XXXX");
        break;
    case 'U':
        code = QStringLiteral("GENE0002XXXX");
        break;
    case 'D':
        code = QStringLiteral("GENE0003XXXX");
        break;
    default:
        code = QStringLiteral("GENE0004XXXX");
        break;
    }
    forms::error(Libelle(code));
}

// Counts the rows that link the menu item to a profile the user holds in that establishment: one
// or more gives the right. The login is compared without UPPER, unlike in IBQryVerificationPasse,
// so the caller should pass it as stored.
bool TDm_Chargement::DroitBasculeOnilait(const QString& login, const QString& uaj)
{
    try {
        ouvre();
        // An earlier call that failed after open left the statement open; closing it here lets
        // this one start afresh.
        IBQryOnilait.close();
        IBQryOnilait.setParam(QStringLiteral("LOGIN"), login);
        IBQryOnilait.setParam(QStringLiteral("UAJ"), uaj);
        IBQryOnilait.open();
        const bool right = !IBQryOnilait.eof() && IBQryOnilait.field(0).toInt64() > 0;
        IBQryOnilait.close();
        return right;
    } catch (const std::exception&) {
        return false; // no right that cannot be read
    }
}

QString TDm_Chargement::Libelle(const QString& code)
{
    try {
        ouvre();
    } catch (const std::exception&) {
        // LibelleErreur gives its own text for a database it cannot read.
    }
    return rights::LibelleErreur(IBQryRechErr, code);
}

} // namespace startdesk
