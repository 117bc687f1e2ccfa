/*
 * Calls the launcher's free functions directly, with neither window nor database. Each test runs a
 * table of cases through one function, except the first, which passes the code returned by
 * LanceProgramme on to DetailErreurLancement and so checks the two together.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "rights/startdesk/Lancement.h"
#include "rights/startdesk/TDm_Chargement.h"
#include "rights/startdesk/TFm_Module.h"

// How the launcher starts a module and names it: the launch's failure codes, the icons'
// captions and the help file beside the program.

TEST(Lancement, ProcessFailuresMapToTheLaunchCodes)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("texte"));
    const QString garbage = dir.filePath(QStringLiteral("garbage"));
    for (const QString& f : { text, garbage }) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x01\x02\x03 pas un programme\n");
    }
    // Both files hold the same bytes, which are no program. Only the execute permission separates
    // them: without it the launch is refused with 5, with it the system rejects the content, which
    // gives 11.
    QFile::setPermissions(garbage, QFile::permissions(garbage) | QFileDevice::ExeOwner);
    struct Case {
        QString file;
        int code;
        QString detail;
    };
    // A missing file in an existing folder gives 2, a missing folder gives 3. An empty path counts
    // as a missing file, and a folder is refused like a file without execute permission.
    const Case cases[] = {
        { dir.filePath("absent"), 2, QStringLiteral("code erreur : 2 --> fichier non trouvé") },
        { QString(), 2, QStringLiteral("code erreur : 2 --> fichier non trouvé") },
        { dir.filePath("dossier/absent"), 3,
            QStringLiteral("code erreur : 3 --> Chemin non trouvé") },
        { text, 5,
            QStringLiteral("code erreur : 5 --> Erreur de partage ou de protection réseau") },
        { dir.path(), 5,
            QStringLiteral("code erreur : 5 --> Erreur de partage ou de protection réseau") },
        { garbage, 11,
            QStringLiteral(
                "code erreur : 11 --> Système d'exploitation incompatible avec l'application") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const int r = startdesk::LanceProgramme(c.file, { QStringLiteral("a") });
        EXPECT_EQ(r, c.code);
        EXPECT_EQ(startdesk::DetailErreurLancement(r), c.detail);
    }
    // A code without a text of its own is shown by its number; 0 does have a text.
    EXPECT_EQ(
        startdesk::DetailErreurLancement(31), QStringLiteral("Erreur non répertoriée, code : 31"));
    EXPECT_EQ(startdesk::DetailErreurLancement(0),
        QStringLiteral("code erreur : 0 --> manque de mémoire ou exécutable corrompu"));
}

TEST(Lancement, CaptionsWrapAtSixteenCharactersOnBlanksAndHyphens)
{
    struct Case {
        const char *nom, *caption;
    };
    // "Bascule ONILAIT" has 15 characters and stays whole. A break at a blank drops the blank, a
    // break after a hyphen keeps it, and "Approvisionnements", 18 characters with no place to
    // break, is left too long.
    const Case cases[] = {
        { "Gestion Alimentaire", "Gestion\nAlimentaire\nV5.0" },
        { "Bascule ONILAIT", "Bascule ONILAIT\nV5.0" },
        { "Gestion des Profils", "Gestion des\nProfils\nV5.0" },
        { "Restauration-scolaire", "Restauration-\nscolaire\nV5.0" },
        { "Approvisionnements", "Approvisionnements\nV5.0" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(startdesk::LibelleIcone(QString::fromUtf8(c.nom), QStringLiteral("V5.0")),
            QString::fromUtf8(c.caption));
}

TEST(Lancement, TheHelpFileFollowsTheProgramsPath)
{
    struct Case {
        const char *program, *help;
    };
    // A program under WinAppli has its help under wintmp, in lower case and in a folder aide;
    // elsewhere the help lies beside the program. The separators of the path are kept and .exe is
    // dropped.
    const Case cases[] = {
        { "/mnt/c/WinAppli/Torvel/startdesk", "/mnt/c/wintmp/torvel/aide/torvel_startdesk.html" },
        { "C:\\WinAppli\\Torvel\\startdesk.exe",
            "C:\\wintmp\\torvel\\aide\\torvel_startdesk.html" },
        { "/opt/suite/bin/startdesk", "/opt/suite/bin/torvel_startdesk.html" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(startdesk::FichierAide(QString::fromUtf8(c.program)), QString::fromUtf8(c.help));
}
