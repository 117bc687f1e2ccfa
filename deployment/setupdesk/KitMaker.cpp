// An installation kit of the suite, made from database files.
#include "deployment/setupdesk/KitMaker.h"

#include <QDir>
#include <QFile>

#include "deployment/common/ServerTools.h"
#include "platform/core/Failure.h"

namespace deploy
{

namespace
{

// Mode 0600. makeKit adds ExeOwner for the folder, which could not be entered without it.
const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Creates or overwrites one text file of the kit in UTF-8. A failed open, a refused mode and a
// short write all throw the same text; a file already opened is then left behind, empty or
// partial.
void writeText(const QString& path, const QString& text)
{
    QFile file(path);
    // The mode is narrowed while the file is still empty, so the password in gal.inf is never
    // written under wider rights. The count is compared with the UTF-8 size, not with text.size():
    // "é" is one QString unit but two bytes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.setPermissions(OwnerOnly)
        || file.write(text.toUtf8()) != text.toUtf8().size())
        throw core::Failure(QStringLiteral("Le fichier \"%1\" n'a pas pu être créé").arg(path));
}

} // namespace

// Backs up the databases first, then composes the five text files and writes them last, so a
// backup that throws leaves the texts unwritten. Two folders are in play: `kit` is where files are
// written, `at` is what the texts name. They differ only when source.location is set.
void makeKit(const QString& folder, const KitSource& source)
{
    const QDir kit(folder);
    // The paths the catalogue and the scripts name: where the kit is read from.
    const QDir at(source.location.isEmpty() ? folder : source.location);
    // mkpath also succeeds on a folder that exists, so a kit can be made again in place. The
    // folder is closed to others before any backup lands in it.
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, OwnerOnly | QFileDevice::ExeOwner))
        throw core::Failure(QStringLiteral("Impossible de créer le répertoire %1").arg(folder));
    ServerTools tools(source.host);
    // An empty path skips only the backup. The texts below name gal.gbk and safekeep.gbk in any
    // case, while the profiles component is added only when its path is given.
    for (const auto& [database, image] :
        { std::pair { source.stockDatabase, QStringLiteral("gal.gbk") },
            std::pair { source.safekeepDatabase, QStringLiteral("safekeep.gbk") },
            std::pair { source.profilesDatabase, QStringLiteral("profils.gbk") } })
        if (!database.isEmpty()) {
            tools.backup(database, kit.filePath(image));
            // Sets the mode once the image exists, whatever rights it was created with. It also
            // fails, and throws, when no image is found at this path.
            if (!QFile::setPermissions(kit.filePath(image), OwnerOnly))
                throw core::Failure(QStringLiteral("Le fichier \"%1\" n'a pas pu être créé")
                                        .arg(kit.filePath(image)));
        }
    // The Info values must match the file names written at the end, and Groupe must match the
    // group's Nom.
    const QString catalogue
        = QStringLiteral("; Catalogue of the suite's kit\n"
                         "[Groupes]\nNom: GESTION; NomLong: Gestion des stocks; Ordre: 1\n"
                         "[Outils]\nNom: GDB_SVG; Info: safekeep.inf\n"
                         "[Applications]\nNom: GAL; Groupe: GESTION; Info: gal.inf\n");
    // Only %1 is filled here; {Unite} stays in the text for the installation to resolve. BASE is
    // listed for three kinds, and there is no [Client] section.
    const QString safekeep
        = QStringLiteral("[Application]\nNom=GDB_SVG\nNomLong=Base de sauvegarde\n"
                         "[Composants]\nNom: BASE; NomLong: Base safekeep; "
                         "Action: RESTAUREDB %1 {Unite}\\WinData\\safekeep\\safekeep.fdb\n"
                         "[Serveur]\nComposants=BASE\n[Monoposte]\nComposants=BASE\n"
                         "[Administrateur]\nComposants=BASE\n")
              .arg(at.filePath(QStringLiteral("safekeep.gbk")));
    // Both values are filled in one pass of arg, so a "%2" inside the folder's path is not taken
    // for the password's place. MOTDEPASSE must keep the name pose.vnt reads from the temporary
    // values. BASE carries two actions, parted by the comma: the restore, then SAUVEGARDEDB.
    QString gal = QStringLiteral(
        "[Variables]\nNom: KIT; Valeur: %1\nNom: MOTDEPASSE; Valeur: %2; Register: O\n"
        "[Application]\nNom=GAL\nNomLong=Stock alimentaire\nVersion=5.0\nSupprLibre=O\n"
        "Desc=Gestion des stocks de denrées<CRLF>et du budget de la restauration scolaire\n"
        "PourVersion=\"\";5.0\n"
        "[Composants]\n"
        "Nom: BASE; NomLong: Base de données; "
        "Action: RESTAUREDB /UNST {KIT}/gal.gbk {Unite}\\WinData\\GAL\\gal.fdb, SAUVEGARDEDB\n"
        "Nom: PROG; NomLong: Programmes; Action: appgate {KIT}/pose.vnt; "
        "Signature: {Unite}\\WinAppli\\GAL\\gal.txt\n"
        "[Serveur]\nComposants=BASE,PROG\nTaille=40 Mo\nAvantUnst=appgate depose.vnt\n"
        "[Monoposte]\nComposants=BASE,PROG\nTaille=40 Mo\nAvantUnst=appgate depose.vnt\n"
        "[Administrateur]\nComposants=BASE,PROG\nTaille=40 Mo\nAvantUnst=appgate depose.vnt\n"
        "[Client]\nComposants=PROG\nTaille=20 Mo\nAvantUnst=appgate depose.vnt\n")
                      .arg(at.path(), source.kitPassword);
    if (!source.profilesDatabase.isEmpty()) {
        // The profiles database goes with the application's base, on the same kinds.
        gal.replace(
            QStringLiteral("Composants=BASE,PROG"), QStringLiteral("Composants=BASE,PROFILS,PROG"));
        // The heading occurs once, so PROFILS becomes the first component described. The
        // replacement above matched three lists; the client's "Composants=PROG" does not contain
        // its text and stays as it was.
        gal.replace(QStringLiteral("[Composants]\n"),
            QStringLiteral("[Composants]\nNom: PROFILS; NomLong: Base des profils; "
                           "Action: RESTAUREDB /UNST {KIT}/profils.gbk "
                           "{Unite}\\WinData\\TORVEL\\profils.fdb\n"));
        // Put in front of [Application], the line falls at the end of the [Variables] section,
        // where the entry belongs.
        gal.replace(QStringLiteral("[Application]\n"),
            QStringLiteral("Nom: TORVEL; Valeur: {UNITE}\\WinData\\TORVEL\\profils.fdb; "
                           "Register: O\n[Application]\n"));
    }
    // The script finds the drive's folder in the temporary values, installs the witness of
    // the programs and leaves a note for the uninstaller in the working folder.
    const QString script = QStringLiteral(
        "// Pose des programmes du stock alimentaire\n"
        "$TRACE ON\nVAR DOSSIER\nVAR R\nVAR SECRET\n"
        "SECRET = GETREGSTRING(\"HKEY_LOCAL_MACHINE\", \"SOFTWARE\\Pelgar\\setupdesk\\Temp\", "
        "\"MOTDEPASSE\")\n"
        "IF SECRET = \"\"\nEXIT\nENDIF\n"
        "DOSSIER = GETREGSTRING(\"HKEY_LOCAL_MACHINE\", \"SOFTWARE\\Pelgar\\setupdesk\\Temp\", "
        "\"CheminUNC\")\n"
        "IF DOSSIER = \"\"\nEXIT\nENDIF\n"
        "R = CREATEDIR(DOSSIER + \"/WinAppli\")\n"
        "R = CREATEDIR(DOSSIER + \"/WinAppli/GAL\")\n"
        "R = SETINISTRING(DOSSIER + \"/WinAppli/GAL/gal.txt\", \"Version\", \"Stock\", \"5.0\")\n"
        "R = SETINISTRING(GETTEMPPATH() + \"setupdesk/pose.ini\", \"Pose\", \"Dossier\", "
        "DOSSIER + \"/WinAppli/GAL\")\n"
        "R = COPYFILE(\"%1\", GETTEMPPATH() + \"setupdesk/depose.vnt\", 1)\n")
                               .arg(at.filePath(QStringLiteral("depose.vnt")));
    // The removal's script, run from the uninstall folder, takes the programs away again.
    const QString removal
        = QStringLiteral("// Retrait des programmes du stock alimentaire\n"
                         "VAR DOSSIER\nVAR R\n"
                         "DOSSIER = GETINISTRING(\"pose.ini\", \"Pose\", \"Dossier\", \"\")\n"
                         "IF DOSSIER = \"\"\nEXIT\nENDIF\n"
                         "R = DELTREE(DOSSIER, \"*\", \"TRUE\", \"TRUE\")\n"
                         "R = REMOVEDIR(DOSSIER)\n");
    writeText(kit.filePath(QStringLiteral("catalog.inf")), catalogue);
    writeText(kit.filePath(QStringLiteral("safekeep.inf")), safekeep);
    writeText(kit.filePath(QStringLiteral("gal.inf")), gal);
    writeText(kit.filePath(QStringLiteral("pose.vnt")), script);
    // pose.vnt copies this file from the `at` folder into the setupdesk working folder, beside the
    // pose.ini it writes there. Both are then named without a folder, here and in AvantUnst, so
    // they have to stay together.
    writeText(kit.filePath(QStringLiteral("depose.vnt")), removal);
}

} // namespace deploy
