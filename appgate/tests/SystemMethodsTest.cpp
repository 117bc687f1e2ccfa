// The methods that act on the system: files and folders, INI files, the registry (the
// settings file), processes, shortcuts and file versions (network drives and drive kinds in
// NetworkMethodsTest.cpp).
#include "appgate/tests/ScriptRunner.h"

#include "platform/system/FileVersion.h"
#include "platform/system/IniFile.h"
#include "platform/system/Settings.h"

#include "platform/testing/Paths.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace appgate::test
{
namespace
{

using appgate_Files = ScriptTest;
using appgate_IniFiles = ScriptTest;
using appgate_Registry = ScriptTest;
using appgate_Processes = ScriptTest;
using appgate_Shortcuts = ScriptTest;
using appgate_Versions = ScriptTest;

// Path of the helper program, whose name comes from the build through APPGATE_HELPER. The process
// tests start it with the words exit, abort, record and touch; the version tests use it as a
// program without version information.
const QString kHelper = testing_paths::program(QStringLiteral(APPGATE_HELPER));

// A script line with a path of the test folder in a string literal.
QString quoted(const QString& s)
{
    // Nothing is escaped, so the text must not hold a double quote itself: it would end the
    // script's literal early.
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The target starts with 24 bytes and the source has 7, so a copy that did not cut the old content
// would leave a tail behind "contenu". Date and permissions are set to unusual values first, so
// that a copy which just creates a plain new file fails the checks.
TEST_F(appgate_Files, CopyFileCopiesContentDateAndPermissions)
{
    write(QStringLiteral("a.txt"), "contenu");
    QFile::setPermissions(path(QStringLiteral("a.txt")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QDateTime old = QDateTime(QDate(2020, 5, 17), QTime(10, 30));
    {
        // The file has to be open for its time to be set, and the block closes it before the
        // script copies it.
        QFile f(path(QStringLiteral("a.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    write(QStringLiteral("b.txt"), "ancien contenu plus long");
    const Outcome r = run(
        QStringLiteral("VAR R\nR = COPYFILE(%1, %2, 1)\n")
            .arg(quoted(path(QStringLiteral("a.txt"))), quoted(path(QStringLiteral("b.txt")))));
    EXPECT_EQ(text("R"), "TRUE");
    EXPECT_EQ(read(QStringLiteral("b.txt")), "contenu");
    EXPECT_EQ(read(QStringLiteral("a.txt")), "contenu");
    EXPECT_EQ(QFileInfo(path(QStringLiteral("b.txt"))).lastModified(), old);
    // In Qt's permission flags 0x0700 is read, write and execute for the current user; group and
    // others are left out of the comparison.
    EXPECT_EQ(QFile::permissions(path(QStringLiteral("b.txt"))) & 0x0700,
        QFile::permissions(path(QStringLiteral("a.txt"))) & 0x0700);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("b.txt"))).isExecutable());
    // The trace writes the two paths in quotes and the number 1 without them. Giving both paths to
    // one arg() call replaces them in a single pass, so a percent sign inside a path is not taken
    // for a placeholder.
    EXPECT_EQ(r.calls().last(),
        QStringLiteral("Exécution méthode CopyFile(%1,%2,1) = \"TRUE\"")
            .arg(quoted(path(QStringLiteral("a.txt"))), quoted(path(QStringLiteral("b.txt")))));
    // The first try succeeded, so no pause was asked for.
    EXPECT_TRUE(pauses.isEmpty());
}

TEST_F(appgate_Files, CopyFileTriesAgainAfterHalfASecond)
{
    const QString missing = quoted(path(QStringLiteral("missing.txt")));
    const QString target = quoted(path(QStringLiteral("t.txt")));
    // The third argument is the number of tries. Three tries have two pauses of 500 ms between
    // them and none after the last, hence exactly two entries.
    run(QStringLiteral("VAR R\nR = COPYFILE(%1, %2, 3)\n").arg(missing, target));
    EXPECT_EQ(text("R"), "FALSE");
    EXPECT_EQ(pauses, (QList<int> { 500, 500 }));
    // The list would otherwise still hold the two pauses of the first script.
    pauses.clear();
    // With 0 the result is FALSE at once, without a pause.
    run(QStringLiteral("VAR R\nR = COPYFILE(%1, %2, 0)\n").arg(missing, target));
    EXPECT_EQ(text("R"), "FALSE");
    EXPECT_TRUE(pauses.isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("t.txt"))));
}

TEST_F(appgate_Files, CopyFileOntoItselfFailsAndKeepsTheFile)
{
    write(QStringLiteral("a.txt"), "précieux");
    // The link is a second name for the same file. Comparing the two paths as text would catch the
    // first copy but not the second, and opening the link for writing would empty the source
    // before it was read.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("a.txt")), path(QStringLiteral("link.txt"))));
    const QString a = quoted(path(QStringLiteral("a.txt")));
    run(QStringLiteral("VAR R\nVAR S\nR = COPYFILE(%1, %1, 1)\nS = COPYFILE(%1, %2, 1)\n")
            .arg(a, quoted(path(QStringLiteral("link.txt")))));
    EXPECT_EQ(text("R"), "FALSE");
    EXPECT_EQ(text("S"), "FALSE");
    EXPECT_EQ(read(QStringLiteral("a.txt")), "précieux");
}

TEST_F(appgate_Files, RenameMoveAndDeleteNeverReplaceATarget)
{
    write(QStringLiteral("a.txt"), "a");
    write(QStringLiteral("b.txt"), "b");
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    // The lines depend on their order. R1 fails because b.txt exists, which leaves a.txt for R2 to
    // rename to c.txt; R3 moves the folder to "moved"; R4 and R5 then delete b.txt and c.txt, and
    // R6 is refused because "moved" is a folder.
    run(QStringLiteral("VAR R1\nVAR R2\nVAR R3\nVAR R4\nVAR R5\nVAR R6\n"
                       "R1 = RENAMEFILE(%1, %2)\n"
                       "R2 = RENAMEFILE(%1, %3)\n"
                       "R3 = MOVEFILE(%4, %5)\n"
                       "R4 = DELETEFILE(%2)\n"
                       "R5 = DELETEFILE(%3)\n"
                       "R6 = DELETEFILE(%5)\n")
            .arg(quoted(path(QStringLiteral("a.txt"))), quoted(path(QStringLiteral("b.txt"))),
                quoted(path(QStringLiteral("c.txt"))), quoted(path(QStringLiteral("folder"))),
                quoted(path(QStringLiteral("moved")))));
    EXPECT_EQ(text("R1"), "FALSE"); // b.txt exists
    EXPECT_EQ(text("R2"), "TRUE");
    EXPECT_EQ(text("R3"), "TRUE"); // a folder moves too
    EXPECT_EQ(text("R4"), "TRUE");
    EXPECT_EQ(text("R5"), "TRUE");
    EXPECT_EQ(text("R6"), "FALSE"); // a folder is not a file
    // The folder must still be there after the DELETEFILE that was refused.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("moved"))).isDir());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("b.txt"))));
}

TEST_F(appgate_Files, ExistenceAgeAndFolders)
{
    write(QStringLiteral("a.txt"), "a");
    {
        // The ninth of January checks that month and day are padded to two digits, giving
        // 20230109. Noon keeps the date the same if the time is shifted by a few hours.
        QFile f(path(QStringLiteral("a.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(
            QDateTime(QDate(2023, 1, 9), QTime(12, 0)), QFileDevice::FileModificationTime));
    }
    const QString a = quoted(path(QStringLiteral("a.txt")));
    const QString d = quoted(dir.path());
    const QString sub = quoted(path(QStringLiteral("sub")));
    const QString deep = quoted(path(QStringLiteral("x/y")));
    // %1 is a file and %2 the test folder, so each existence check also meets the wrong kind of
    // entry. %3 does not exist at first: C1 creates it, C2 finds it there, M2 removes it and M3
    // finds it gone. %4 needs a parent "x" that nobody made. M1 aims at the test folder itself,
    // which survives because it holds a.txt.
    run(QStringLiteral("VAR E1\nVAR E2\nVAR E3\nVAR A1\nVAR A2\nVAR D1\nVAR D2\nVAR C1\nVAR "
                       "C2\nVAR C3\nVAR M1\nVAR M2\nVAR M3\n"
                       "E1 = FILEEXISTS(%1)\nE2 = FILEEXISTS(%2)\nE3 = FILEEXISTS(\"\")\n"
                       "A1 = FILEAGE(%1)\nA2 = FILEAGE(%2)\n"
                       "D1 = DIREXISTS(%2)\nD2 = DIREXISTS(%1)\n"
                       "C1 = CREATEDIR(%3)\nC2 = CREATEDIR(%3)\nC3 = CREATEDIR(%4)\n"
                       "M1 = REMOVEDIR(%2)\nM2 = REMOVEDIR(%3)\nM3 = REMOVEDIR(%3)\n")
            .arg(a, d, sub, deep));
    EXPECT_EQ(text("E1"), "TRUE");
    EXPECT_EQ(text("E2"), "FALSE");
    EXPECT_EQ(text("E3"), "FALSE");
    EXPECT_EQ(text("A1"), "20230109");
    EXPECT_EQ(text("A2"), "!ERROR!");
    EXPECT_EQ(text("D1"), "TRUE");
    EXPECT_EQ(text("D2"), "FALSE");
    EXPECT_EQ(text("C1"), "TRUE");
    EXPECT_EQ(text("C2"), "FALSE"); // already there
    EXPECT_EQ(text("C3"), "FALSE"); // one level only
    EXPECT_EQ(text("M1"), "FALSE"); // not empty
    EXPECT_EQ(text("M2"), "TRUE");
    EXPECT_EQ(text("M3"), "FALSE");
}

TEST_F(appgate_Files, CopyOffPretendsForTheMarkedMethodsOnly)
{
    write(QStringLiteral("a.txt"), "a");
    const QString a = quoted(path(QStringLiteral("a.txt")));
    const QString b = quoted(path(QStringLiteral("b.txt")));
    const QString sub = quoted(path(QStringLiteral("sub")));
    // With $COPY OFF the calls marked R1 to R6 answer TRUE and leave the disk alone. R5 therefore
    // creates no folder, and DELTREE, which still looks for it, answers !N/A!.
    const Outcome r = run(QStringLiteral(
        "$COPY OFF\nVAR R1\nVAR R2\nVAR R3\nVAR R4\nVAR R5\nVAR R6\nVAR R7\nVAR E\nVAR I\n"
        "R1 = COPYFILE(%1, %2, 1)\nR2 = RENAMEFILE(%1, %2)\nR3 = MOVEFILE(%1, %2)\n"
        "R4 = DELETEFILE(%1)\nR5 = CREATEDIR(%3)\nR6 = REMOVEDIR(%3)\n"
        "R7 = DELTREE(%3, \"*\", \"TRUE\", \"TRUE\")\n"
        "E = FILEEXISTS(%2)\n"
        "I = SETINISTRING(%4, \"S\", \"K\", \"V\")\n")
                              .arg(a, b, sub, quoted(path(QStringLiteral("c.ini")))));
    EXPECT_EQ(r.error(), "");
    for (const char* name : { "R1", "R2", "R3", "R4", "R5", "R6" })
        EXPECT_EQ(text(QString::fromLatin1(name)), "TRUE") << name;
    EXPECT_EQ(text("R7"), "!N/A!"); // the folder is still checked
    // R1 said TRUE, yet the target is not there: later lines of a script see the real disk, not
    // the pretended one.
    EXPECT_EQ(text("E"), "FALSE");
    EXPECT_EQ(text("I"), "TRUE"); // INI files are not concerned
    // The listing proves both halves: a.txt was neither moved nor deleted and neither b.txt nor
    // "sub" appeared, while c.ini was really written. script.txt is the script of the run itself.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
        (QStringList {
            QStringLiteral("a.txt"), QStringLiteral("c.ini"), QStringLiteral("script.txt") }));
}

// Gives each DELTREE test a fresh tree with one entry for each rule: an extension in upper case, a
// hidden file, a name without extension, an empty folder, files two levels down and a link leading
// out. Tests delete through delTree() or a script of their own, then compare what remaining()
// still finds.
class appgate_DelTree : public ScriptTest
{
protected:
    void SetUp() override
    {
        QDir root(dir.path());
        // The folders come first because the files below are written into them; mkpath also
        // creates the levels in between.
        root.mkpath(QStringLiteral("tree/sub/deeper"));
        root.mkpath(QStringLiteral("tree/empty"));
        root.mkpath(QStringLiteral("outside"));
        for (const char* f :
            { "tree/a.TXT", "tree/b.txt", "tree/c.log", "tree/.hidden.txt", "tree/noext",
                "tree/sub/d.txt", "tree/sub/deeper/e.txt", "tree/sub/f.log", "outside/keep.txt" })
            write(QString::fromLatin1(f), "x");
        // A link to a folder outside the tree is never followed.
        QFile::link(path(QStringLiteral("outside")), path(QStringLiteral("tree/link")));
    }

    // Paths are relative to "tree", sorted by name within each folder, and a folder comes right
    // before its content, as in "sub", "sub/d.txt". Hidden entries are included so that a file
    // left behind cannot go unnoticed. A tree that is empty or gone gives an empty list.
    QStringList remaining() const
    {
        QStringList files;
        QDir root(path(QStringLiteral("tree")));
        // The lambda calls itself, which needs a named std::function that it can capture by
        // reference.
        std::function<void(const QDir&, const QString&)> walk = [&](const QDir& d,
                                                                    const QString& prefix) {
            for (const QFileInfo& e : d.entryInfoList(
                     QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                     QDir::Name)) {
                files << prefix + e.fileName();
                // isDir() follows links and is true for "link" too. Without the second test the
                // walk would list outside/keep.txt as part of the tree.
                if (e.isDir() && !e.isSymLink())
                    walk(QDir(e.absoluteFilePath()), prefix + e.fileName() + QLatin1Char('/'));
            }
        };
        walk(root, QString());
        return files;
    }

    // Runs a script with a single DELTREE on the tree and returns its result as text. The two
    // switches are passed as the words the script would hold. The tree is not rebuilt between
    // calls, so several calls in one test add up.
    QString delTree(const QString& extension, const char* recurse, const char* remove)
    {
        run(QStringLiteral("VAR R\nR = DELTREE(%1, %2, \"%3\", \"%4\")\n")
                .arg(quoted(path(QStringLiteral("tree"))), quoted(extension),
                    QLatin1String(recurse), QLatin1String(remove)));
        return text("R");
    }
};

TEST_F(appgate_DelTree, DeletesMatchingExtensionsInAnyCase)
{
    // Without recursion three of the twelve entries go: a.TXT, b.txt and the hidden .hidden.txt.
    // The same extension below "sub" stays, and so does "empty", because removing folders is off.
    EXPECT_EQ(delTree(QStringLiteral("txt"), "FALSE", "FALSE"), "TRUE");
    EXPECT_EQ(remaining(),
        (QStringList { "c.log", "empty", "link", "noext", "sub", "sub/d.txt", "sub/deeper",
            "sub/deeper/e.txt", "sub/f.log" }));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("outside/keep.txt"))));
}

TEST_F(appgate_DelTree, RecursesAndRemovesEmptiedFolders)
{
    const Outcome r = run(QStringLiteral("VAR R\nR = DELTREE(%1, \"Txt\", \"true\", \"True\")\n")
                              .arg(quoted(path(QStringLiteral("tree")))));
    EXPECT_EQ(text("R"), "TRUE");
    // "deeper" goes once e.txt is deleted, and "empty" had nothing in it; "sub" stays because
    // f.log does not match and still fills it.
    EXPECT_EQ(remaining(), (QStringList { "c.log", "link", "noext", "sub", "sub/f.log" }));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("outside/keep.txt"))));
    // The trace shows the arguments as the method uses them: the folder with a slash at its end
    // and the switches in upper case, while the extension keeps the script's spelling.
    EXPECT_EQ(r.calls().last(),
        QStringLiteral("Exécution méthode DelTree(%1, \"Txt\", \"TRUE\", \"TRUE\") = \"TRUE\"")
            .arg(quoted(path(QStringLiteral("tree/")))));
}

TEST_F(appgate_DelTree, StarDeletesEveryFileAndADottedExtensionNothing)
{
    const QStringList before = remaining();
    // Fixes the starting point, so that the comparisons below cannot pass on a tree that was never
    // built.
    EXPECT_EQ(before.size(), 12);
    // The extension is compared without its dot, so ".txt" matches no file. Finding nothing to
    // delete is still TRUE.
    EXPECT_EQ(delTree(QStringLiteral(".txt"), "TRUE", "FALSE"), "TRUE");
    EXPECT_EQ(remaining(), before);
    // The star also takes the file without extension. The link is removed as an entry of the tree,
    // and the file in the folder it points to stays.
    EXPECT_EQ(delTree(QStringLiteral("*"), "TRUE", "TRUE"), "TRUE");
    EXPECT_EQ(remaining(), QStringList());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("outside/keep.txt"))));
}

TEST_F(appgate_DelTree, AFolderThatCannotBeEnteredIsNotAvailable)
{
    // A missing folder and a path that names a file both give !N/A!. This differs from !ERROR!,
    // which stands for a folder that was entered but could not be cleared.
    run(QStringLiteral("VAR R\nR = DELTREE(%1, \"*\", \"TRUE\", \"TRUE\")\n")
            .arg(quoted(path(QStringLiteral("nowhere")))));
    EXPECT_EQ(text("R"), "!N/A!");
    run(QStringLiteral("VAR R\nR = DELTREE(%1, \"*\", \"TRUE\", \"TRUE\")\n")
            .arg(quoted(path(QStringLiteral("tree/a.TXT")))));
    EXPECT_EQ(text("R"), "!N/A!");
}

// On Linux this folder has one file for each open descriptor of the process, so it can be entered
// and is not empty. The failure therefore comes from the deletions and not from opening the
// folder.
TEST_F(appgate_DelTree, AFileThatCannotBeDeletedIsAnError)
{
    // The process file system refuses every deletion.
    const Outcome r = run(
        QStringLiteral("VAR R\nR = DELTREE(\"/proc/self/fdinfo\", \"*\", \"FALSE\", \"FALSE\")\n"));
    EXPECT_EQ(text("R"), "!ERROR!");
    EXPECT_TRUE(r.log.contains(
        QStringLiteral("DelTree : des fichiers ou des dossiers n'ont pas pu être supprimés")));
}

TEST_F(appgate_IniFiles, ReadsAndWritesAsProfileFunctionsDo)
{
    // The file mixes a comment line, spaces around an equals sign, a quoted value ending in blanks
    // and the key Port in two sections, so that the comparison at the end shows everything a write
    // must leave as it was.
    write(QStringLiteral("app.ini"),
        "; réglages\r\n[Général]\r\nNom = \"Cantine  \"\r\nPort=3050\r\n\r\n[Autre]\r\nPort=1\r\n");
    const QString ini = quoted(path(QStringLiteral("app.ini")));
    // A finds section and key in any case, accented letters included. B and C fall back to the
    // default, for a missing key and for a missing file. D changes a value, E adds a key, F adds a
    // section, and G tries to put a second line into a value.
    run(QStringLiteral(
        "VAR A\nVAR B\nVAR C\nVAR D\nVAR E\nVAR F\nVAR G\n"
        "A = GETINISTRING(%1, \"général\", \"NOM\", \"?\")\n"
        "B = GETINISTRING(%1, \"Général\", \"Absent\", \"défaut\")\n"
        "C = GETINISTRING(%2, \"S\", \"K\", \"sans fichier\")\n"
        "D = SETINISTRING(%1, \"GÉNÉRAL\", \"port\", \"3051\")\n"
        "E = SETINISTRING(%1, \"Général\", \"Base\", \"/data/stock.fdb\")\n"
        "F = SETINISTRING(%1, \"Nouvelle\", \"Clé\", \"valeur\")\n"
        "G = SETINISTRING(%1, \"Général\", \"Multi\", \"a\" + CHR(10) + \"[Autre]\")\n")
            .arg(ini, quoted(path(QStringLiteral("none.ini")))));
    // The quotes around the stored value are dropped on reading, but the two blanks they protect
    // are kept.
    EXPECT_EQ(text("A"), "Cantine  ");
    EXPECT_EQ(text("B"), "défaut");
    EXPECT_EQ(text("C"), "sans fichier");
    EXPECT_EQ(text("D"), "TRUE");
    EXPECT_EQ(text("E"), "TRUE");
    EXPECT_EQ(text("F"), "TRUE");
    EXPECT_EQ(text("G"), "!ERROR!"); // a line break would add entries
    // Port becomes 3051 on its own line and keeps the file's spelling, not the script's "port";
    // the Port of the other section stays 1. Base goes after the last entry of its section, before
    // the empty line, and the new section goes to the end. Nothing of G was written.
    EXPECT_EQ(QString::fromUtf8(read(QStringLiteral("app.ini"))),
        QStringLiteral("; réglages\r\n[Général]\r\nNom = \"Cantine  "
                       "\"\r\nPort=3051\r\nBase=/data/stock.fdb\r\n\r\n"
                       "[Autre]\r\nPort=1\r\n[Nouvelle]\r\nClé=valeur\r\n"));
}

TEST_F(appgate_IniFiles, KeepsTheWindowsEncodingOfAnOldFile)
{
    // 0xE9 and 0x80 are é and € in Windows-1252. The file also uses bare line feeds, which added
    // lines must follow.
    write(QStringLiteral("old.ini"), "[Caf\xe9]\nPrix=5 \x80\n");
    const QString ini = quoted(path(QStringLiteral("old.ini")));
    // è has a code in that encoding, so B is stored as the single byte 0xE8. The character in C
    // has none, and the write is refused instead of changing the file's encoding or storing a
    // substitute.
    run(QStringLiteral("VAR A\nVAR B\nVAR C\nA = GETINISTRING(%1, \"Café\", \"Prix\", \"\")\n"
                       "B = SETINISTRING(%1, \"Café\", \"Nom\", \"Crème\")\n"
                       "C = SETINISTRING(%1, \"Café\", \"Autre\", \"漢\")\n")
            .arg(ini));
    EXPECT_EQ(text("A"), "5 €");
    EXPECT_EQ(text("B"), "TRUE");
    EXPECT_EQ(text("C"), "!ERROR!");
    // The raw bytes are compared, because decoding them first would hide a change of encoding.
    // There is no Autre line, since C failed.
    EXPECT_EQ(
        read(QStringLiteral("old.ini")), QByteArray("[Caf\xe9]\nPrix=5 \x80\nNom=Cr\xe8me\n"));
}

TEST_F(appgate_IniFiles, AnUnreadableFileIsAnError)
{
    // A folder under the file's name exists but cannot be read. Unlike a missing file, which gives
    // the default, this is an error for reading as well as writing.
    QDir(dir.path()).mkdir(QStringLiteral("folder.ini"));
    run(QStringLiteral("VAR A\nVAR B\nA = GETINISTRING(%1, \"S\", \"K\", \"d\")\nB = "
                       "SETINISTRING(%1, \"S\", \"K\", \"v\")\n")
            .arg(quoted(path(QStringLiteral("folder.ini")))));
    EXPECT_EQ(text("A"), "!ERROR!");
    EXPECT_EQ(text("B"), "!ERROR!");
}

TEST_F(appgate_Registry, ChangesNeedAnExistingKey)
{
    // R1 and R2 name a key that does not exist and must fail. R3 creates two levels in one call,
    // and R4 and R6 then reach key and value in another case. R8 creates the key again and still
    // gets TRUE, unlike CREATEDIR on an existing folder.
    const Outcome r = run(QStringLiteral(
        "VAR R1\nVAR R2\nVAR R3\nVAR R4\nVAR R5\nVAR R6\nVAR R7\nVAR R8\n"
        "R1 = SETREGSTRING(\"HKEY_LOCAL_MACHINE\", \"SOFTWARE\\Ailleurs\", \"Nom\", \"x\")\n"
        "R2 = DELETEREGKEY(\"HKEY_LOCAL_MACHINE\", \"SOFTWARE\\Ailleurs\", \"Sous\")\n"
        "R3 = CREATEREGKEY(\"hkey_local_machine\", \"\", \"SOFTWARE\\Pelgar\\Lanceur\")\n"
        "R4 = SETREGSTRING(\"HKEY_LOCAL_MACHINE\", \"software\\pelgar\\LANCEUR\", \"Chemin\", "
        "\"/opt/stock\")\n"
        "R5 = SETREGINTEGER(\"HKEY_LOCAL_MACHINE\", \"SOFTWARE\\Pelgar\\Lanceur\", \"Essais\", 3)\n"
        "R6 = GETREGSTRING(\"HKEY_LOCAL_MACHINE\", \"SOFTWARE\\Pelgar\\Lanceur\", \"chemin\")\n"
        "R7 = GETREGINTEGER(\"HKEY_LOCAL_MACHINE\", \"SOFTWARE\\Pelgar\\Lanceur\", \"Essais\")\n"
        "R8 = CREATEREGKEY(\"HKEY_LOCAL_MACHINE\", \"SOFTWARE\\Pelgar\", \"Lanceur\")\n"));
    EXPECT_EQ(r.error(), "");
    EXPECT_EQ(text("R1"), "!ERROR!");
    EXPECT_EQ(text("R2"), "!ERROR!");
    // The refused write must not have created the key on its way. The settings separate key levels
    // with slashes where the script uses backslashes.
    EXPECT_FALSE(sys::Settings::keyExists(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Ailleurs")));
    EXPECT_EQ(text("R3"), "TRUE");
    EXPECT_EQ(text("R4"), "TRUE");
    EXPECT_EQ(text("R5"), "TRUE");
    EXPECT_EQ(text("R6"), "/opt/stock");
    EXPECT_EQ(text("R7"), "3");
    EXPECT_EQ(text("R8"), "TRUE");
    // What the scripts write, the programs read through the settings.
    EXPECT_EQ(sys::Settings::value(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Lanceur"),
                  QStringLiteral("Essais"))
                  .toInt(),
        3);
    // Calls are counted from 0, so this is the fifth, the one that sets R5. The integer stands in
    // the trace without quotes.
    EXPECT_EQ(r.calls()[4],
        "Exécution méthode "
        "SetRegInteger(\"HKEY_LOCAL_MACHINE\",\"SOFTWARE\\Pelgar\\Lanceur\",\"Essais\",3) = "
        "\"TRUE\"");
}

TEST_F(appgate_Registry, ReadingAbsentValuesAndDeletingKeys)
{
    // "Sub" gets a key below it, so that deleting "Sub" has to remove a whole branch.
    sys::Settings::setValue(QStringLiteral("HKEY_CURRENT_USER/Software/Test/Sub/Deeper"),
        QStringLiteral("V"), QStringLiteral("1"));
    sys::Settings::setValue(QStringLiteral("HKEY_CURRENT_USER/Software/Test"),
        QStringLiteral("Texte"), QStringLiteral("abc"));
    // A missing string reads as empty, whether the value (A) or the whole key (D) is absent. An
    // integer has no such neutral result, so a missing value (B) and the text "abc" (C) are
    // errors. F repeats the deletion of E and finds nothing. G asks for a name with a slash, the
    // separator of the settings' keys.
    run(QStringLiteral("VAR A\nVAR B\nVAR C\nVAR D\nVAR E\nVAR F\nVAR G\nVAR H\n"
                       "A = GETREGSTRING(\"HKEY_CURRENT_USER\", \"Software\\Test\", \"Absent\")\n"
                       "B = GETREGINTEGER(\"HKEY_CURRENT_USER\", \"Software\\Test\", \"Absent\")\n"
                       "C = GETREGINTEGER(\"HKEY_CURRENT_USER\", \"Software\\Test\", \"Texte\")\n"
                       "D = GETREGSTRING(\"HKEY_CURRENT_USER\", \"Software\\Nowhere\", \"Texte\")\n"
                       "E = DELETEREGKEY(\"HKEY_CURRENT_USER\", \"Software\\Test\", \"Sub\")\n"
                       "F = DELETEREGKEY(\"HKEY_CURRENT_USER\", \"Software\\Test\", \"Sub\")\n"
                       "G = GETREGSTRING(\"HKEY_CURRENT_USER\", \"Software\\Test\", \"a/b\")\n"
                       "H = GETREGSTRING(\"HKEY_LOCAL_MACHINE\", \"SOFTWARE\\Pelgar\\Database\", "
                       "\"LockTimeout\")\n"));
    EXPECT_EQ(text("A"), "");
    EXPECT_EQ(text("B"), "!ERROR!");
    EXPECT_EQ(text("C"), "!ERROR!");
    EXPECT_EQ(text("D"), "");
    EXPECT_EQ(text("E"), "TRUE");
    EXPECT_EQ(text("F"), "FALSE");
    EXPECT_EQ(text("G"), "!ERROR!");
    EXPECT_EQ(text("H"), "10"); // the shipped defaults stand for the installed registry
    EXPECT_FALSE(sys::Settings::keyExists(QStringLiteral("HKEY_CURRENT_USER/Software/Test/Sub")));
    // Deleting the subkey must leave the values of its parent alone.
    EXPECT_EQ(sys::Settings::value(
                  QStringLiteral("HKEY_CURRENT_USER/Software/Test"), QStringLiteral("Texte"))
                  .toString(),
        "abc");
}

TEST_F(appgate_Registry, ASecretIsReadOnlyWhereTheSiteStoredIt)
{
    // The same script runs twice and only the settings change in between, so a different answer
    // can only come from the stored value.
    const QString script = QStringLiteral(
        "VAR P\nVAR A\nVAR U\n"
        "P = GETREGSTRING(\"HKEY_LOCAL_MACHINE\", \"SOFTWARE\\Pelgar\\Database\", \"Password\")\n"
        "A = GETREGSTRING(\"HKEY_LOCAL_MACHINE\", \"SOFTWARE\\Pelgar\\Database\", "
        "\"AdminPassword\")\n"
        "U = GETREGSTRING(\"HKEY_LOCAL_MACHINE\", \"SOFTWARE\\Pelgar\\Database\", \"User\")\n");
    // Nothing stored: never the password shipped with the programs.
    run(script);
    EXPECT_EQ(text("P"), "");
    EXPECT_EQ(text("A"), "");
    EXPECT_EQ(text("U"), "TORVEL"); // a shipped default that is no secret
    // The password is stored under the constants of the settings, while the script reads it by its
    // written-out path; both must lead to the same value.
    sys::Settings::setValue(
        sys::keys::Database, sys::keys::DatabasePassword, QStringLiteral("Du-Site"));
    run(script);
    EXPECT_EQ(text("P"), "Du-Site");
}

// A secret is a value named as a password, or a secret of the Database key: its value is
// masked in the trace; any other value, the installation's folders among them, reads there.
TEST_F(appgate_Registry, TheTraceMasksTheValuesOfSecretsOnly)
{
    // One value to read: its key below the common path, with backslashes as a script writes it,
    // its name, and whether the trace must hide it.
    struct Case {
        const char* key;
        const char* name;
        bool masked;
    };
    // CipherSecret stands here twice, masked under Database and readable under Kit: the key counts
    // as well as the name. The password names vary in case and in the place of the telling part,
    // at the start, in the middle or at the end.
    const Case cases[] = {
        { "Kit", "Password", true },
        { "Kit", "DbPass", true },
        { "Kit", "ADMINPWD", true },
        { "Kit", "motdepasseAdmin", true },
        { "Kit", "MotPasse", true },
        { "Kit", "Passage", true }, // PASS anywhere in the name
        { "Kit", "SourceMDP", true },
        { "setupdesk\\Temp", "MOTDEPASSE", true },
        { "Database", "CipherSecret", true },
        { "Kit", "CipherSecret", false },
        { "Database", "User", false },
        { "Kit", "Chemin", false },
        { "setupdesk\\Temp", "CheminUNC", false },
        { "setupdesk\\Temp", "Unite", false },
    };
    for (const Case& c : cases) {
        // All rows share the checks below, so a failure message has to name the row it came from.
        SCOPED_TRACE(std::string(c.key) + " " + c.name);
        const QString key = QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/")
            + QString::fromUtf8(c.key).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // The value contains the name, as in Valeur-DbPass-xyz. The name alone appears in the
        // traced call anyway; the full text can only appear if the value itself was printed.
        const QString stored = QStringLiteral("Valeur-%1-xyz").arg(QString::fromUtf8(c.name));
        // The settings' own verdict is checked along with the trace, so the two cannot drift apart
        // unnoticed.
        EXPECT_EQ(sys::Settings::isSecret(key, QString::fromUtf8(c.name)), c.masked);
        sys::Settings::setValue(key, QString::fromUtf8(c.name), stored);
        // W is built from V, and the condition tests W. Masking must therefore follow the value
        // through CONCAT into another variable.
        const Outcome r = run(QStringLiteral("$TRACE ON\nVAR V\nVAR W\n"
                                             "V = GETREGSTRING(\"HKEY_LOCAL_MACHINE\", "
                                             "\"SOFTWARE\\Pelgar\\%1\", \"%2\")\n"
                                             "W = CONCAT(V, \"!\")\nIF W <> \"\"\nENDIF\n")
                                  .arg(QString::fromUtf8(c.key), QString::fromUtf8(c.name)));
        EXPECT_EQ(text("V"), stored); // the script itself reads the value
        const QString trace = r.log.join('\n');
        // This works in both directions: a secret must be absent, and an ordinary value must be
        // present, so a trace that hid everything would fail as well.
        EXPECT_EQ(trace.contains(stored), !c.masked) << trace.toStdString();
        EXPECT_EQ(
            trace.contains(QStringLiteral("Evaluation Condition **** <> \"\" = ****")), c.masked)
            << trace.toStdString();
    }
}

TEST_F(appgate_Registry, WhatIsComputedFromASecretIsNeverTraced)
{
    // The text has 24 characters; the numbers expected below follow from that.
    const QString secret = QStringLiteral("Site-Pass-0123456789-xyz");
    sys::Settings::setValue(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Kit"),
        QStringLiteral("Password"), secret, sys::Settings::Layer::Machine);
    // S takes 12 characters from position 2, U is S in upper case with a dash added, N is 24 and M
    // is 24 + 1000 = 1024. Each is one or two steps away from the secret.
    const Outcome r = run(QStringLiteral(
        "$TRACE ON\nVAR P\nVAR S\nVAR U\nVAR N\nVAR M\n"
        "P = GETREGSTRING(\"HKEY_LOCAL_MACHINE\", \"SOFTWARE\\Pelgar\\Kit\", \"Password\")\n"
        "S = SUBSTR(P, 2, 12)\nU = UPPER(S) + \"-\"\nN = LENGTH(P)\nM = ADD(N, 1000)\n"
        "IF S <> \"\"\nENDIF\nIF M > 0\nENDIF\nIF \"abc\" <> \"\"\nENDIF\n"));
    // SUBSTR counts from 1 and mid() from 0, so position 2 becomes index 1.
    EXPECT_EQ(text("S"), secret.mid(1, 12));
    // The script still computes with the real values; only the trace hides them.
    EXPECT_EQ(value("M").number, 1024);
    const QString trace = r.log.join('\n');
    // Besides the whole piece and its upper-case form, a fragment of four characters is looked
    // for, so a partly masked value fails too, and so does the number derived from the length.
    for (const QString& part : { secret.mid(1, 12), secret.mid(1, 12).toUpper(), secret.mid(3, 4),
             QStringLiteral("1024") })
        EXPECT_FALSE(trace.contains(part)) << part.toStdString() << "\n" << trace.toStdString();
    // The literals 2 and 12 stay readable. Only the argument that comes from the secret and the
    // result are replaced.
    EXPECT_TRUE(trace.contains(QStringLiteral("Exécution méthode SubStr(****,2,12) = ****")))
        << trace.toStdString();
    EXPECT_TRUE(trace.contains(QStringLiteral("Evaluation Condition **** > 0 = ****")));
    // What owes nothing to the secret is traced as before.
    EXPECT_TRUE(trace.contains(QStringLiteral("Evaluation Condition \"abc\" <> \"\" = TRUE")));
}

// A comparison with a secret answers a question about it: its length, a character guessed.
TEST_F(appgate_Registry, AConditionOnASecretHidesItsAnswer)
{
    // The value has 8 characters and begins with 4, which decides the answers of the conditions
    // below.
    sys::Settings::setValue(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Kit"),
        QStringLiteral("MotDePasse"), QStringLiteral("4bcdefgh"));
    // With N = 8 the first condition is false, while LEFT(P, 1) = "4" and 8 + 1 = 9 are true. The
    // trace must look the same for either answer. The last condition has no tie to the secret and
    // serves as the contrast.
    const Outcome r = run(QStringLiteral(
        "$TRACE ON\nVAR P\nVAR N\n"
        "P = GETREGSTRING(\"HKEY_LOCAL_MACHINE\", \"SOFTWARE\\Pelgar\\Kit\", \"MotDePasse\")\n"
        "N = LENGTH(P)\nIF 24 < N\nENDIF\nIF LEFT(P, 1) = \"4\"\nENDIF\nIF N + 1 = 9\nENDIF\n"
        "IF LENGTH(\"abc\") = 3\nENDIF\n"));
    EXPECT_EQ(r.error(), "");
    const QStringList conditions = r.log.filter(QStringLiteral("Evaluation Condition"));
    // Only the side that comes from the secret is masked, along with the answer; the literal on
    // the other side stays visible.
    EXPECT_EQ(conditions,
        (QStringList { QStringLiteral("Evaluation Condition 24 < **** = ****"),
            QStringLiteral("Evaluation Condition **** = \"4\" = ****"),
            QStringLiteral("Evaluation Condition **** = 9 = ****"),
            QStringLiteral("Evaluation Condition 3 = 3 = TRUE") }));
}

// A secret the script writes, into the settings or a settings file, is masked in the call,
// and the variable that held it is secret from then on.
TEST_F(appgate_Registry, ASecretTheScriptWritesIsMaskedFromThenOn)
{
    // Writing from a script needs an existing key, so a harmless value creates it first.
    sys::Settings::setValue(
        QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Kit"), QStringLiteral("Chemin"), "/x");
    const QString ini = path(QStringLiteral("kit.ini"));
    // P comes from the command line and is not secret at first. Writing it under the name Pwd
    // makes it so, which is why the condition on P stands after that call. The INI lines do the
    // same with a literal, then repeat write and read under an ordinary name for contrast.
    const Outcome r = run(
        QStringLiteral(
            "$TRACE ON\nVAR P\nVAR R\nVAR Q\nVAR D\nP = PARAMSTR(2, \"\")\n"
            "R = SETREGSTRING(\"HKEY_LOCAL_MACHINE\", \"SOFTWARE\\Pelgar\\Kit\", \"Pwd\", P)\n"
            "IF P = \"\"\nENDIF\n"
            "R = SETINISTRING(\"%1\", \"Base\", \"MotDePasse\", \"Litteral-9\")\n"
            "Q = GETINISTRING(\"%1\", \"Base\", \"MotDePasse\", \"\")\n"
            "R = SETINISTRING(\"%1\", \"Base\", \"Dossier\", \"/srv/base\")\n"
            "D = GETINISTRING(\"%1\", \"Base\", \"Dossier\", \"\")\n")
            .arg(ini),
        { QStringLiteral("Venu-Du-Lanceur") });
    EXPECT_EQ(r.error(), "");
    // Masking concerns the trace alone: the script gets the plain value back from the file.
    EXPECT_EQ(text("Q"), "Litteral-9");
    EXPECT_EQ(sys::Settings::value(
                  QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Pelgar/Kit"), QStringLiteral("Pwd"))
                  .toString(),
        "Venu-Du-Lanceur");
    const QStringList calls = r.calls();
    EXPECT_TRUE(
        calls.contains(QStringLiteral("Exécution méthode SetRegString(\"HKEY_LOCAL_MACHINE\","
                                      "\"SOFTWARE\\Pelgar\\Kit\",\"Pwd\",****) = \"TRUE\"")))
        << calls.join('\n').toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("Evaluation Condition **** = \"\" = ****")));
    EXPECT_TRUE(calls.contains(QStringLiteral("Exécution méthode GetINIString(\"%1\",\"Base\","
                                              "\"MotDePasse\",\"\") = ****")
                                   .arg(ini)))
        << calls.join('\n').toStdString();
    // The folder is no secret.
    EXPECT_TRUE(calls.contains(QStringLiteral("Exécution méthode GetINIString(\"%1\",\"Base\","
                                              "\"Dossier\",\"\") = \"/srv/base\"")
                                   .arg(ini)));
    // Only the script's own line, which holds the literal, shows it.
    EXPECT_EQ(r.log.filter(QStringLiteral("Litteral-9")).size(), 1);
}

TEST_F(appgate_Processes, ExecuteWaitsAndGivesTheExitCode)
{
    // The helper ends with code 3 for A and by a signal for B, where the result is 128 plus the
    // signal number 6, so 134. C cannot be started at all and gives an error instead of a code.
    const Outcome r = run(QStringLiteral("VAR A\nVAR B\nVAR C\n"
                                         "A = EXECUTE(\"%1 exit 3\", \"true\")\n"
                                         "B = EXECUTE(\"%1 abort\", \"TRUE\")\n"
                                         "C = EXECUTE(\"%2 exit 0\", \"TRUE\")\n")
                              .arg(kHelper, path(QStringLiteral("no-such-program"))));
    EXPECT_EQ(text("A"), "3");
    EXPECT_EQ(text("B"), "134"); // killed by SIGABRT
    EXPECT_EQ(text("C"), "!ERROR!");
    // The script wrote "true" in lower case; the trace shows the switch as the method read it.
    EXPECT_EQ(r.calls().first(),
        QStringLiteral("Exécution méthode Execute(\"%1 exit 3\", \"TRUE\") = \"3\"").arg(kHelper));
}

TEST_F(appgate_Processes, TheCommandLineReachesTheProgramWithoutAShell)
{
    const QString out = path(QStringLiteral("args.txt"));
    // CHR(34) puts double quotes into the command line, and they hold "deux mots" together as one
    // argument. The rest would mean something to a shell: a variable, a second command, a
    // substitution and a wildcard.
    run(QStringLiteral("VAR A\nA = EXECUTE(\"%1 record %2 \" + CHR(34) + \"deux mots\" + CHR(34) + "
                       "\" $HOME ;ls `id` *\", \"TRUE\")\n")
            .arg(kHelper, out));
    EXPECT_EQ(text("A"), "0");
    // The helper's record has one argument on each line. The quotes are gone, and the other four
    // arrive exactly as typed, so nothing expanded or ran them.
    EXPECT_EQ(read(QStringLiteral("args.txt")), "deux mots\n$HOME\n;ls\n`id`\n*\n");
}

TEST_F(appgate_Processes, ExecuteWithoutWaitingAndWithExecOff)
{
    const QString flag = path(QStringLiteral("started"));
    // With $EXEC OFF the call answers 0, as a successful program would, and the flag file shows
    // that nothing was started.
    run(QStringLiteral("$EXEC OFF\nVAR A\nA = EXECUTE(\"%1 touch %2\", \"TRUE\")\n")
            .arg(kHelper, flag));
    EXPECT_EQ(text("A"), "0");
    EXPECT_FALSE(QFile::exists(flag));

    // Without waiting there is no exit code to return, so a program that started gives 33. A
    // program that cannot be started is still noticed and gives an error.
    run(QStringLiteral(
        "VAR A\nVAR B\nA = EXECUTE(\"%1 touch %2\", \"FALSE\")\nB = EXECUTE(\"%3\", \"FALSE\")\n")
            .arg(kHelper, flag, path(QStringLiteral("no-such-program"))));
    EXPECT_EQ(text("A"), "33");
    EXPECT_EQ(text("B"), "!ERROR!");
    QElapsedTimer timer;
    timer.start();
    // The helper may still be running when the script has ended, so its file is awaited for up to
    // ten seconds; checking at once would fail now and then.
    while (!QFile::exists(flag) && timer.elapsed() < 10000)
        QThread::msleep(10);
    EXPECT_TRUE(QFile::exists(flag));
}

TEST_F(appgate_Shortcuts, CreateLinkWritesADesktopEntry)
{
    // The target of the second link must exist as a folder: that link is expected as Type=Link
    // with a file URL, while the program gives Type=Application.
    QDir(dir.path()).mkdir(QStringLiteral("docs"));
    // The first link asks for Stock.lnk and the second gives no extension; both end up as .desktop
    // files. The argument string holds a path with a space in quotes and a percent sign, the two
    // things the Exec line has to treat with care.
    const Outcome r
        = run(QStringLiteral(
            "VAR A\nVAR B\n"
            "A = CREATELINK(%1, \"Gestion du stock\", \"/opt/torvel/bin/stock\", \"/opt/torvel\", "
            "\"-base \" + CHR(34) + \"/data/mes bases/stock.fdb\" + CHR(34) + \" 100%\", "
            "\"/opt/torvel/stock.png\", 0, 1, 0)\n"
            "B = CREATELINK(%2, \"Documents\", %3, \"\", \"\", \"\", 2, 2, 1604)\n")
                  .arg(quoted(path(QStringLiteral("Stock.lnk"))),
                      quoted(path(QStringLiteral("Docs"))), quoted(path(QStringLiteral("docs")))));
    EXPECT_EQ(r.error(), "");
    EXPECT_EQ(text("A"), "TRUE");
    EXPECT_EQ(text("B"), "TRUE");
    // Name comes from the file's name and the second argument becomes the comment. Each argument
    // is quoted separately, so the path with the space stays whole. A percent sign introduces a
    // field code in Exec lines, so 100% is written as 100%%.
    EXPECT_EQ(QString::fromUtf8(read(QStringLiteral("Stock.desktop"))),
        QStringLiteral(
            "[Desktop Entry]\nType=Application\nName=Stock\nComment=Gestion du stock\n"
            "Exec=\"/opt/torvel/bin/stock\" \"-base\" \"/data/mes bases/stock.fdb\" \"100%%\"\n"
            "Path=/opt/torvel\nTerminal=false\nIcon=/opt/torvel/stock.png\n"));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("Stock.desktop"))).isExecutable());
    EXPECT_EQ(QString::fromUtf8(read(QStringLiteral("Docs.desktop"))),
        QStringLiteral("[Desktop Entry]\nType=Link\nName=Docs\nComment=Documents\nURL=file://%1\n")
            .arg(path(QStringLiteral("docs"))));
    EXPECT_TRUE(r.log.contains(QStringLiteral("CreateLink : raccourci écrit dans %1")
                                   .arg(path(QStringLiteral("Stock.desktop")))));
    // The icon number, window state and hot key have no entry in the file. The script is told so
    // in the log, and the result stays TRUE.
    EXPECT_TRUE(r.log.contains(
        QStringLiteral("CreateLink : le numéro d'icône, l'état de la fenêtre et la touche de "
                       "raccourci ne s'inscrivent pas dans un raccourci de ce système")));
}

TEST_F(appgate_Shortcuts, ALinkThatCannotBeWrittenIsFalse)
{
    // A points into a folder that does not exist, and B has an empty target. Both give FALSE, so
    // the script can go on and test the result.
    run(QStringLiteral(
        "VAR A\nVAR B\nA = CREATELINK(%1, \"\", \"/bin/true\", \"\", \"\", \"\", 0, 1, 0)\n"
        "B = CREATELINK(%2, \"\", \"\", \"\", \"\", \"\", 0, 1, 0)\n")
            .arg(quoted(path(QStringLiteral("missing/x.desktop"))),
                quoted(path(QStringLiteral("y.desktop")))));
    EXPECT_EQ(text("A"), "FALSE");
    EXPECT_EQ(text("B"), "FALSE");
}

TEST_F(appgate_Versions, GetVersionReadsOurProgramsVersion)
{
    // The text starts with the four bytes that open an ELF file, but no header follows. The
    // literal is split because E is a hexadecimal digit and would otherwise be read as part of the
    // escape.
    write(QStringLiteral("plain.txt"),
        "\x7f"
        "ELF not really");
    // A is a program built with version information. B is a real program without it, C only looks
    // like one and D does not exist; these three all give !N/A!.
    run(QStringLiteral("VAR A\nVAR B\nVAR C\nVAR D\nA = GETVERSION(\"%1\")\nB = "
                       "GETVERSION(\"%2\")\nC = GETVERSION(%3)\nD = GETVERSION(%4)\n")
            .arg(testing_paths::program(QStringLiteral(APPGATE_PROGRAM)), kHelper,
                quoted(path(QStringLiteral("plain.txt"))),
                quoted(path(QStringLiteral("missing")))));
    EXPECT_EQ(text("A"), sys::FileVersion::own());
    // The comparison above would also hold if both sides were empty, so the form of four numbers
    // is checked separately.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                    .match(text("A"))
                    .hasMatch())
        << text("A").toStdString();
    EXPECT_EQ(text("B"), "!N/A!");
    EXPECT_EQ(text("C"), "!N/A!");
    EXPECT_EQ(text("D"), "!N/A!");
    EXPECT_EQ(sys::FileVersion::read(path(QStringLiteral("missing"))).error,
        sys::FileVersion::NoInformation);
}

TEST_F(appgate_Versions, DamagedProgramFilesHaveNoVersion)
{
    QFile program(testing_paths::program(QStringLiteral(APPGATE_PROGRAM)));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QByteArray bytes = program.readAll();
    // The cuts and changes below reach byte 1000 and offset 0x3F, so the sample must be larger
    // than that.
    ASSERT_GT(bytes.size(), 4096);
    // Writes the bytes over the same file each time and reads the version directly, without a
    // script between. It captures this because write() and path() belong to the fixture.
    auto versionOf = [this](const QByteArray& content) {
        write(QStringLiteral("damaged"), content);
        return sys::FileVersion::read(path(QStringLiteral("damaged")));
    };
    // A 64-bit ELF header has 64 bytes, so 63 is one short of it and 64 is the header with nothing
    // behind. The last size lacks a single byte of the whole file. None of these may be reported
    // as read.
    for (qsizetype size : { qsizetype(3), qsizetype(63), qsizetype(64), qsizetype(1000),
             bytes.size() / 2, bytes.size() - 1 })
        EXPECT_NE(versionOf(bytes.left(size)).error, sys::FileVersion::Read) << size;
    // Section-table offset, entry size, count and name index pointing anywhere.
    for (int field : { 0x28, 0x3A, 0x3C, 0x3E }) {
        for (char value : { char(0x00), char(0x7F), char(0xFF) }) {
            // Each round starts from the intact bytes, so only one field is wrong at a time.
            QByteArray damaged = bytes;
            // The offset at 0x28 takes eight bytes in this header; the other three fields take two
            // each.
            for (int i = 0; i < (field == 0x28 ? 8 : 2); ++i)
                damaged[field + i] = value;
            const sys::FileVersion v = versionOf(damaged);
            // Some of these values may leave the version readable. Failing is allowed and so is
            // the right version, but a wrong one is not.
            EXPECT_TRUE(
                v.error != sys::FileVersion::Read || v.fileVersion == sys::FileVersion::own())
                << field;
        }
    }
    // The intact bytes go through the same write and read, which shows that the failures above
    // come from the damage and not from the copying.
    EXPECT_EQ(versionOf(bytes).fileVersion, sys::FileVersion::own());
}

} // namespace
} // namespace appgate::test
