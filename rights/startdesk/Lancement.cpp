/*
 * Turns the launch of a module into a number, and that number into French text. LanceProgramme
 * checks the file, prepares the environment and starts the program detached; for a failure code,
 * MessageErreurLancement wraps the line that DetailErreurLancement gives. Nothing is shown here,
 * so the caller has to test the code and display the message.
 */
#include "rights/startdesk/Lancement.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "rights/toolbox/LaunchToken.h"

namespace startdesk
{

int LanceProgramme(const QString& fichierExe, const QStringList& arguments, const QString& jeton)
{
    if (fichierExe.trimmed().isEmpty())
        return 2;
    const QFileInfo file(fichierExe);
    // A missing file has two cases: with C:/app/x.exe absent, the result is 2 when C:/app exists
    // and 3 when it does not.
    if (!file.exists())
        return file.absoluteDir().exists() ? 2 : 3;
    // A folder, or a file without execute permission, gives 5.
    if (!file.isFile() || !file.isExecutable())
        return 5;
    QProcess process;
    process.setProgram(file.absoluteFilePath());
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The launcher's own environment may hold a token: unless it is removed, a program started
    // without `jeton` would inherit it.
    environment.remove(QString::fromLatin1(rights::kLaunchTokenVariable));
    if (!jeton.isEmpty())
        environment.insert(QString::fromLatin1(rights::kLaunchTokenVariable), jeton);
    process.setProcessEnvironment(environment);
    if (!process.startDetached())
        return 11;
    // Any value above 32 means started; the process is detached, so its later exit is not seen.
    return 42;
}

// Covers more codes than LanceProgramme returns, which are 2, 3, 5, 11 and 42.
QString DetailErreurLancement(int code)
{
    const QString head = QStringLiteral("code erreur : %1 --> ").arg(code);
    switch (code) {
    case 0:
    case 8:
        return head + QStringLiteral("manque de mémoire ou exécutable corrompu");
    case 2:
        return head + QStringLiteral("fichier non trouvé");
    case 3:
        return head + QStringLiteral("Chemin non trouvé");
    case 5:
        return head + QStringLiteral("Erreur de partage ou de protection réseau");
    case 10:
        return head + QStringLiteral("Version de Windows incorrecte");
    case 11:
    case 12:
    case 13:
        return head + QStringLiteral("Système d'exploitation incompatible avec l'application");
    case 16:
        return head + QStringLiteral("Tentative de charger une seconde instance du programme");
    case 19:
        return head + QStringLiteral("Tentative de charger un exécutable compressé");
    case 20:
        return head + QStringLiteral("une DLL est corrompue");
    default:
        return QStringLiteral("Erreur non répertoriée, code : %1").arg(code);
    }
}

QString MessageErreurLancement(const QString& fichierExe, int code)
{
    return QStringList { QStringLiteral("Problème au lancement du programme :"),
        QStringLiteral("   ") + fichierExe, QStringLiteral("   ") + DetailErreurLancement(code),
        QString(),
        QStringLiteral("Nous vous conseillons de fermer cette session et de vous reconnecter."),
        QString(), QStringLiteral("Si l'erreur se reproduit, demandez à votre administrateur "),
        QStringLiteral("de vérifier l'installation de TORVEL ainsi que votre poste de travail. ") }
        .join(QStringLiteral("\r\n"));
}

} // namespace startdesk
