// The catalogue: its files, witness conditions, sizes, the update rule, the installed and
// installable tests and the selection with its dependencies, tools and conflicts.
#include <gtest/gtest.h>

#include "platform/testing/TextFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <set>

#include "deployment/common/ParamInstall.h"
#include "deployment/setupdesk/Catalogue.h"
#include "platform/core/Failure.h"

namespace
{

using namespace deploy;
using testing_files::writeFile;

// Conditions are judged against a made-up set of paths, not the disk, so the result depends on the
// text alone. With A alone present, "A OR B AND C" gives (true or false) and false, so false; the
// usual precedence would give true.
TEST(CatalogueCondition, TermsAreCombinedFromLeftToRightWithoutPrecedence)
{
    struct Case {
        const char* condition;
        // Paths reported as existing; they are compared exactly, case included.
        std::set<QString> present;
        bool holds;
    };
    // "<>" negates the one term it precedes, and blanks around a condition are dropped before the
    // path is looked up.
    const Case cases[] = {
        { "C:\\A.EXE OR C:\\B.EXE", { "C:\\B.EXE" }, true },
        { "C:\\A.EXE OR C:\\B.EXE", {}, false }, { "<>C:\\A.EXE", {}, true },
        { "<>C:\\A.EXE", { "C:\\A.EXE" }, false },
        // ((A and not B) or C)
        { "C:\\A.EXE AND <>C:\\B.EXE OR C:\\C.EXE", { "C:\\C.EXE", "C:\\B.EXE" }, true },
        { "C:\\A.EXE AND <>C:\\B.EXE OR C:\\C.EXE", { "C:\\A.EXE" }, true },
        { "C:\\A.EXE AND <>C:\\B.EXE OR C:\\C.EXE", { "C:\\A.EXE", "C:\\B.EXE" }, false },
        // A OR B AND C is (A or B) and C
        { "C:\\A.EXE OR C:\\B.EXE AND C:\\C.EXE", { "C:\\A.EXE" }, false },
        { "C:\\A.EXE OR C:\\B.EXE AND C:\\C.EXE", { "C:\\A.EXE", "C:\\C.EXE" }, true },
        { "C:\\A", {}, true }, // fewer than 5 characters: no test
        { "", { "" }, false }, { "  C:\\A.EXE  ", { "C:\\A.EXE" }, true },
        { "c:\\a.exe or C:\\B.EXE", { "C:\\B.EXE" }, false }, // "or" is part of the path
    };
    for (const Case& c : cases) {
        const auto exists = [&](const QString& path) { return c.present.count(path) > 0; };
        EXPECT_EQ(evalCondition(QString::fromUtf8(c.condition), exists), c.holds) << c.condition;
    }
}

// Units are powers of 1024: "12,5 Mo" is 12.5 x 1024 x 1024 = 13107200 bytes. Comma and point both
// mark the decimals, the unit's case does not matter, and the blank before it may be left out.
TEST(CatalogueSize, AKindsSizeIsANumberAndAUnit)
{
    struct Case {
        const char* text;
        qint64 bytes;
    };
    // A unit not known, a missing number or an unreadable one gives 0 and no error, so a caller
    // cannot tell these from a size of zero.
    const Case cases[] = {
        { "800 Ko", 819200 },
        { "12,5 Mo", 13107200 },
        { "1.5 go", 1610612736 },
        { " 3MO ", 3145728 },
        { "2 To", 0 },
        { "Mo", 0 },
        { "", 0 },
        { "abc Mo", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(sizeOfText(QString::fromUtf8(c.text)), c.bytes) << c.text;
}

// A kit folder with its catalogue; the drive X: is a temporary folder, a file's version is
// its text.
class CatalogueKit : public ::testing::Test
{
protected:
    // Starts from the real machine's host and replaces just what a test must control, the version
    // reader and the dialogs. File lookups stay real and land in the temporary folder through the
    // mount point.
    void SetUp() override
    {
        // Both groups are on X:, so "{Unite}\a.exe" in a description is the file x/a.exe of the
        // temporary folder.
        setMountPoint("X", dir.filePath("x"));
        params.groups.push_back({ "GESTION", "X:" });
        params.groups.push_back({ "OUTILS", "X:" });
        host = CatalogueHost::machine();
        // Reading the version from the file's text lets a test state any version without building
        // a real program; a file that cannot be opened has an empty version.
        host.fileVersion = [](const QString& path) {
            QFile file(machinePath(path));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed()
                                                  : QString();
        };
        // All dialogs write to one list, with a prefix for their kind: none for information, "!"
        // for a warning, "E:" for an error, "M:" for a message and "?" for a question. One
        // comparison then checks the kind, the text and the order.
        host.information = [this](const QString& t) { shown << t; };
        host.warning = [this](const QString& t) { shown << QStringLiteral("!") + t; };
        host.error = [this](const QString& t) { shown << QStringLiteral("E:") + t; };
        host.message = [this](const QString& t) { shown << QStringLiteral("M:") + t; };
        // The answer is read at the time of the question, so a test may change it between two
        // selections.
        host.confirm = [this](const QString& t) {
            shown << QStringLiteral("?") + t;
            return answer;
        };
    }

    // Writes the catalogue and its descriptions side by side, as the Info names are relative to
    // the catalogue's folder, then loads them into a new catalogue.
    void kit(const QString& catalogue, const std::map<QString, QString>& infs)
    {
        writeFile(dir.filePath("kit/catalog.inf"), catalogue.toUtf8());
        for (const auto& [name, text] : infs)
            writeFile(dir.filePath("kit/" + name), text.toUtf8());
        // The former catalogue is destroyed here, so an entry found before a second call must not
        // be used after it.
        cat = std::make_unique<Catalogue>(host);
        cat->parameters = &params;
        // A failed assertion leaves this helper but not the test that called it, which goes on
        // with what was loaded.
        ASSERT_NO_THROW(cat->load(dir.filePath("kit/catalog.inf")));
    }

    // Puts a file on the drive X: with its version as content. A second call for the same path
    // replaces the version.
    void installed(const QString& relative, const QString& version = "1")
    {
        writeFile(dir.filePath("x/" + relative), version.toUtf8());
    }

    // Members are destroyed in reverse order: the catalogue goes before the parameters it points
    // to, and the folder goes last.
    QTemporaryDir dir;
    ParamInstall params;
    CatalogueHost host;
    std::unique_ptr<Catalogue> cat;
    QStringList shown;
    // What every question is answered: No, unless a test sets it to Yes.
    bool answer = false;
};

// One kit covers ordering, lists, line breaks and references. The required names NUL and ZZ match
// nothing and LIBRE's description file does not exist; none of these stops the loading, and the
// counts of one below show that unknown names leave no null entry behind.
TEST_F(CatalogueKit, LoadingOrdersEntriesByGroupAndKeepsComponentsInFileOrder)
{
    kit("[Groupes]\nNom: GESTION; NomLong: Gestion; Ordre: 2\nNom: OUTILS; Ordre: 1\n"
        "[Outils]\nNom: OUTIL; Groupe: OUTILS; Info: outil.inf\n"
        "[Applications]\nNom: STOCK; Groupe: GESTION; Info: stock.inf\n"
        "Nom: LIBRE; Groupe: INCONNU; Info: absent.inf\n"
        "Nom: TARD; Groupe: GESTION; Info: tard.inf\n"
        "[Outils]\n"
        "[Dependances]\nApplication: STOCK; Requiert: OUTIL\nApplication: STOCK; Requiert: NUL\n",
        { { "outil.inf",
              "[Application]\nNom=OUTIL\n[Composants]\nNom: O; Action: x\n"
              "[Serveur]\nComposants=O\n" },
            { "stock.inf",
                "[Application]\nNom=STOCK\nNomLong=Stock\nPourVersion=\"\";1.0.0\n"
                "Desc=Ligne<crlf>suite\n"
                "[Composants]\nNom: BASE; Action: a\nNom: PROG; Action: b\nNom: BASE2; Action: c\n"
                "[Serveur]\nComposants=BASE2,PROG\nTaille=12,5 Mo\nRequiert=outil, tard\n"
                "[Dependances]\nComposant: PROG; Requiert: BASE\nComposant: PROG; Requiert: ZZ\n" },
            { "tard.inf", "[Application]\nNom=TARD\n" } });
    // OUTILS has order 1 and GESTION order 2, so OUTIL comes before STOCK and TARD.
    QStringList names;
    for (const auto& e : cat->entries())
        names << e->name;
    // LIBRE has no group (ordered by rank alone) and no description (its catalogue name)
    EXPECT_EQ(names, (QStringList { "OUTIL", "STOCK", "LIBRE", "TARD" }));
    Application* stock = cat->find("STOCK");
    ASSERT_TRUE(stock);
    EXPECT_TRUE(stock->tool == false && cat->find("OUTIL")->tool);
    // The quoted empty item is kept as an empty string at the head of the list; the update rule
    // reads it as "not installed yet".
    EXPECT_EQ(stock->forVersion, (QStringList { "", "1.0.0" }));
    // The marker for a line break is replaced whatever its case; another test writes it in
    // capitals.
    EXPECT_EQ(stock->desc, "Ligne\r\nsuite");
    ASSERT_EQ(stock->dependencies.size(), 1u);
    EXPECT_EQ(stock->dependencies.front(), cat->find("OUTIL"));
    // The first kind is the one filled from [Serveur].
    const KindDetail& server = stock->kinds[0];
    QStringList parts;
    for (const Component* c : server.components)
        parts << c->name;
    // The order is that of [Composants], not of the kind's own list: "BASE2,PROG" comes out as
    // BASE, PROG, BASE2.
    EXPECT_EQ(parts, (QStringList { "BASE", "PROG", "BASE2" })); // BASE2 holds BASE
    EXPECT_EQ(server.size, 13107200);
    // Required tools are found without regard to case, "outil" giving OUTIL, and are looked up
    // while the description is read, so an entry further down is not found.
    ASSERT_EQ(server.tools.size(), 1u); // TARD is read after STOCK
    EXPECT_EQ(server.tools.front(), cat->find("OUTIL"));
    ASSERT_EQ(stock->component("PROG")->dependencies.size(), 1u);
    EXPECT_TRUE(stock->kinds[1].components.empty());
}

// A registered file is named as the database server knows it on the group's drive; a
// password is a value of its own, registered as it is written.
// A catalogue that cannot be read is an empty one; an entry's description that cannot be
// read stops the loading with the reader's text, the entries before it kept.
TEST_F(CatalogueKit, AnEntrysDescriptionThatCannotBeReadThrowsItsText)
{
    const QString catalogue = dir.filePath("kit/catalog.inf");
    const QString description = dir.filePath("kit/b.inf");
    // Each variable is twice the one before: V0 has 2 characters, V1 has 4, and V40 would have 2
    // to the power 41, about 2.2 million million. A short file can thus ask for more text than
    // memory holds, and the reader has to refuse it instead of expanding it.
    QString doubling = "[Variables]\nNom: V0; Valeur: xx\n";
    for (int i = 1; i <= 40; ++i)
        doubling += QStringLiteral("Nom: V%1; Valeur: {V%2}{V%2}\n").arg(i).arg(i - 1);
    const QString listed = "[Applications]\nNom: A; Info: a.inf\nNom: B; Info: b.inf\n"
                           "Nom: C; Info: c.inf\n";
    struct Case {
        const char* what;
        QString catalogue; // null: no catalogue file
        QString description; // of B; null: a folder in its place
        QString text; // thrown; empty: none
        int entries;
    };
    // A line before any section empties the catalogue without an exception, but throws in a
    // description. The count of 2 after a failure is A and B itself, whose entry is already in the
    // list when its description is read; C is not reached.
    const Case cases[] = {
        { "no catalogue", {}, "[Application]\nNom=B\n", {}, 0 },
        { "a catalogue refused", "Nom=A\n" + listed, "[Application]\nNom=B\n", {}, 0 },
        { "readable", listed, "[Application]\nNom=B\n", {}, 3 },
        { "a line before any section", listed, "Nom=B\n[Application]\n",
            QStringLiteral("Fichier %1 corrompu").arg(description), 2 },
        { "variables that blow up", listed, doubling + "[Application]\nNom={V40}\n",
            QStringLiteral("Fichier %1 refusé : ses variables y donnent un texte trop long")
                .arg(description),
            2 },
        { "a folder", listed, {}, QStringLiteral("%1 : lecture impossible (").arg(description), 2 },
    };
    writeFile(dir.filePath("kit/a.inf"), "[Application]\nNom=A\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(catalogue);
        // The case before may have left a folder or a file under this name, so both removals are
        // tried; the one that does not apply does nothing.
        QDir(description).removeRecursively();
        QFile::remove(description);
        if (!c.catalogue.isNull())
            writeFile(catalogue, c.catalogue.toUtf8());
        // A folder cannot be read as a file, even by an administrator, so this failure does not
        // depend on who runs the tests.
        if (c.description.isNull())
            QDir().mkpath(description);
        else
            writeFile(description, c.description.toUtf8());
        // The fixture's helper asserts that loading does not throw, so this test loads a catalogue
        // of its own.
        Catalogue loaded(host);
        QString thrown;
        try {
            loaded.load(catalogue);
        } catch (const core::Failure& f) {
            thrown = f.text();
        }
        // An expected text ending in "(" is compared as a beginning, since the reason that follows
        // it is left open.
        if (c.text.endsWith(QLatin1Char('(')))
            EXPECT_TRUE(thrown.startsWith(c.text)) << thrown.toStdString();
        else
            EXPECT_EQ(thrown, c.text);
        EXPECT_EQ(int(loaded.entries().size()), c.entries);
    }
}

// Three registered variables show the two treatments. TORVEL names a file, so its drive is
// replaced and its separators turned; the "{Unite}" inside SysdbaPwd stays as it is, because
// replacing it would register a different password.
TEST_F(CatalogueKit, APasswordIsRegisteredAloneAndAFileOnItsDrive)
{
    kit("[Groupes]\nNom: GESTION\n[Applications]\nNom: GAL; Groupe: GESTION; Info: gal.inf\n",
        { { "gal.inf",
            "[Variables]\nNom: TORVEL; Valeur: {UNITE}\\WinData\\TORVEL\\profils.fdb; Register: O\n"
            "Nom: MOTDEPASSE; Valeur: Kit-Secret-9; Register: O\n"
            "Nom: SysdbaPwd; Valeur: a{Unite}b; Register: O\n"
            "[Application]\nNom=GAL\n" } });
    Application* gal = cat->find("GAL");
    ASSERT_TRUE(gal);
    QStringList values;
    for (const RegisteredVariable& variable : gal->registered)
        values << variable.name + QLatin1Char('=') + gal->registeredValue(variable);
    EXPECT_EQ(values,
        (QStringList { "TORVEL=" + dir.filePath("x/WinData/TORVEL/profils.fdb"),
            "MOTDEPASSE=Kit-Secret-9", "SysdbaPwd=a{Unite}b" }));
}

// An empty item in PourVersion allows a first installation, and each other item names a version
// that may be updated. Without any item every version is accepted, as the row with 7.0 shows.
TEST_F(CatalogueKit, TheUpdateRuleAcceptsOnlyTheListedVersions)
{
    struct Case {
        const char* forVersion;
        const char* installedVersion; // nullptr: not installed
        bool allowed;
    };
    const Case cases[] = {
        { "\"\";1.0.0", nullptr, true },
        { "\"\";1.0.0", "1.0.0", true },
        { "\"\";1.0.0", "1.0", true }, // the same number
        { "\"\";1.0.0", "1.1.0", false },
        { "1.0.0", nullptr, false },
        { "", "7.0", true },
    };
    for (const Case& c : cases) {
        // Removes the copy left by the case before, otherwise a "not installed" case would find
        // it.
        QDir(dir.filePath("x")).removeRecursively();
        kit("[Groupes]\nNom: GESTION; Ordre: 1\n[Applications]\nNom: A; Groupe: GESTION; Info: "
            "a.inf\n",
            { { "a.inf",
                QStringLiteral("[Application]\nNom=A\nNomLong=Appli\nSignature={Unite}\\A\\a.exe\n"
                               "Version=9.0\nCtrlVer=O\nPourVersion=%1\n"
                               "[Composants]\nNom: P; Action: run\n[Serveur]\nComposants=P\n")
                    .arg(c.forVersion) } });
        // The file is written after the loading and still counts: the installed version is read
        // when the application is selected.
        if (c.installedVersion)
            installed("A/a.exe", c.installedVersion);
        shown.clear();
        Application* a = cat->find("A");
        a->select(1);
        // State 1 means wholly selected and 0 not selected; a refused selection leaves 0.
        EXPECT_EQ(a->selectionState(), c.allowed ? 1 : 0) << c.forVersion;
        EXPECT_EQ(shown.size(), c.allowed ? 0 : 1) << c.forVersion; // shown once
        // Without an installed copy there is no version found to report. The expected list shows
        // 1.0.0 alone, the empty item being left out.
        if (!c.allowed && c.installedVersion) {
            EXPECT_TRUE(shown.value(0).endsWith(
                QStringLiteral("Version(s) attendue(s) : 1.0.0\r\n  - Version trouvée : ")
                + c.installedVersion));
        }
    }
}

// Compared as text, "5.9.3" would pass for newer than "5.10.0" and "10.0.0" for older than
// "9.0.0". A newer copy than required counts as installed, and an empty required version accepts
// the copy found.
TEST_F(CatalogueKit, AnInstalledCopyMustReachTheVersionAsANumber)
{
    struct Case {
        const char* required;
        const char* found;
        bool installed;
    };
    const Case cases[] = {
        { "5.10.0", "5.9.3", false },
        { "9.0.0", "10.0.0", true },
        { "5.10.0", "5.10.0", true },
        { "", "1.0", true },
    };
    for (const Case& c : cases) {
        kit("[Groupes]\nNom: GESTION; Ordre: 1\n[Applications]\nNom: A; Groupe: GESTION; Info: "
            "a.inf\n",
            { { "a.inf",
                QStringLiteral(
                    "[Application]\nNom=A\nSignature={Unite}\\a.exe\nVersion=%1\nCtrlVer=O\n")
                    .arg(c.required) } });
        installed("a.exe", c.found);
        EXPECT_EQ(cat->find("A")->isInstalled(), c.installed) << c.required << " " << c.found;
    }
}

// Follows one application through two kinds of installation and an already installed component, to
// show that choices are worked out again at each selection.
TEST_F(CatalogueKit, ComponentsComeWithTheirDependenciesAndUniqueOnesOnce)
{
    kit("[Groupes]\nNom: GESTION; Ordre: 1\n[Applications]\nNom: A; Groupe: GESTION; Info: a.inf\n",
        { { "a.inf",
            "[Application]\nNom=A\nNomLong=Appli\nAvertissement=Attention<CRLF>fin\n"
            "[Composants]\nNom: BASE; NomLong: Base; Action: RESTAUREDB x y; "
            "Signature: {Unite}\\base.fdb; Unique: O\n"
            "Nom: PROG; NomLong: Programme; Action: run\nNom: VIDE; Action:   \n"
            "Nom: ADMIN; Action: run\n"
            "[Serveur]\nComposants=PROG,VIDE\n[Client]\nComposants=BASE,PROG\n"
            "[Dependances]\nComposant: PROG; Requiert: BASE\n" } });
    Application* a = cat->find("A");
    // On the server kind BASE is not a component: PROG cannot have its dependency, and VIDE
    // has no action.
    a->select(1);
    EXPECT_EQ(a->chosenCount(), 0);
    // The kind is read at selection time, so changing it needs no new loading. [Client] lists both
    // BASE and PROG, so the dependency can now be met.
    cat->kind = InstallKind::Client;
    a->select(1);
    EXPECT_EQ(a->chosenNames(), "Base, Programme");
    // One warning after two selections: the first chose nothing, and so did not show it.
    EXPECT_EQ(shown, (QStringList { "!Attention\r\nfin" }));
    // Clears the choice first, so that the next selection judges BASE again with its file in
    // place.
    a->select(0);
    installed("base.fdb");
    // BASE is unique and there: it cannot be chosen again, and PROG, which needs it, is
    // chosen alone.
    a->select(1);
    EXPECT_EQ(a->chosenNames(), "Programme");
    // State 2 means partly selected: PROG is chosen out of BASE and PROG.
    EXPECT_EQ(a->selectionState(), 2);
    EXPECT_EQ(a->component("BASE")->reason,
        "Ce composant est déjà installé et il ne peut pas être installé deux fois");
    // A component without action is never selected.
    cat->kind = InstallKind::Server;
    // Asked directly and not through its application, the component refuses by itself; an action
    // made of blanks counts as none.
    a->component("VIDE")->select(1);
    EXPECT_FALSE(a->component("VIDE")->chosen);
}

// Selecting A walks through both checks: a required tool present in too old a version, then a
// conflicting program whose removal is declined, impossible, failed and finally done.
TEST_F(CatalogueKit, RequiredToolsAreSelectedWithTheReasonAndConflictsAskFirst)
{
    kit("[Groupes]\nNom: GESTION; Ordre: 1\n"
        "[Outils]\nNom: GATE; Groupe: GESTION; Info: gate.inf\n"
        "[Applications]\nNom: A; Groupe: GESTION; Info: a.inf\n",
        { { "gate.inf",
              "[Application]\nNom=GATE\nNomLong=Lanceur\nSignature={Unite}\\gate\nVersion=2.0\n"
              "CtrlVer=O\n[Composants]\nNom: G; Action: run\n[Serveur]\nComposants=G\n" },
            { "a.inf",
                "[Application]\nNom=A\nNomLong=Appli\n"
                "[Suppressions]\nNom: VIEUX; Signature: {Unite}\\vieux.exe\n"
                "[Composants]\nNom: P; Action: run\n[Serveur]\nComposants=P\nRequiert=GATE\n" } });
    Application* a = cat->find("A");
    Application* gate = cat->find("GATE");
    // Version 1.9 is below the required 2.0, so the tool counts as missing although its file is
    // there.
    installed("gate", "1.9");
    a->select(1);
    EXPECT_EQ(gate->selectionState(), 1);
    // The message names the file by its drive letter, not by the folder behind it.
    const QString path = QStringLiteral("X:\\gate");
    EXPECT_EQ(shown,
        (QStringList { "M:L'outil \"Lanceur\" va être installé :\r\n\r\nMauvaise version de "
                       "fichier\r\nFichier : "
            + path + "\r\nVersion attendue : 2.0\r\nVersion trouvée : 1.9" }));
    EXPECT_TRUE(gate->toolRequired());
    // Unselects A and the tool it brought, so the conflict is tested from a clean state.
    cat->selectAll(0);
    shown.clear();

    // A conflict present: No refuses silently; Yes without parameters refuses with an error.
    installed("vieux.exe");
    a->select(1);
    EXPECT_EQ(a->selectionState(), 0);
    // A single message, although the tool is still too old: the conflict is settled before any
    // required tool is announced.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.front().startsWith("?Avant d'installer \"Appli\",\r\nvous devez d'abord "
                                         "désinstaller \"VIEUX\"."));
    answer = true;
    shown.clear();
    a->select(1);
    EXPECT_EQ(a->selectionState(), 0);
    // The first text is the question and the second the error; the fixture's parameters have no
    // file, which the machine's own removal needs.
    EXPECT_TRUE(shown.value(1).startsWith("E:Fichier de paramètres non renseigné."));
    // A failed removal is told with its own text, and the application stays unselected.
    cat->host.uninstall
        = [](const QString&) { throw core::Failure(QStringLiteral("Désinstallation impossible")); };
    shown.clear();
    a->select(1);
    EXPECT_EQ(a->selectionState(), 0);
    EXPECT_EQ(shown.value(1), "E:Désinstallation impossible");
    QStringList removed;
    // This replacement records the name and leaves vieux.exe in place, yet A is selected: a
    // removal that returns without throwing is taken as done. It refers to a local list, so it
    // must not be called once the test has ended.
    cat->host.uninstall = [&](const QString& name) { removed << name; };
    a->select(1);
    EXPECT_EQ(removed, (QStringList { "VIEUX" }));
    EXPECT_EQ(a->selectionState(), 1);
}

// The marker file decides everything here: it is added and removed while the catalogue stays
// loaded, so the condition has to be judged at each call.
TEST_F(CatalogueKit, CompulsoryEntriesStayWhileTheirConditionHolds)
{
    kit("[Groupes]\nNom: GESTION; Ordre: 1\n[Applications]\nNom: A; Groupe: GESTION; Info: a.inf\n"
        "Nom: B; Groupe: GESTION; Info: b.inf\n",
        { { "a.inf",
              "[Application]\nNom=A\n[InstallObligatoire]\nSignature={Unite}\\marque\n"
              "[Composants]\nNom: P; Action: run\n[Monoposte]\nComposants=P\n" },
            { "b.inf",
                "[Application]\nNom=B\n[Composants]\nNom: P; Action: run\n"
                "[Monoposte]\nComposants=P\n" } });
    cat->kind = InstallKind::SingleUser;
    EXPECT_TRUE(cat->singleUserOnly());
    Application* a = cat->find("A");
    // Without the marker the entry is not offered, even though it has a component for this kind.
    EXPECT_FALSE(a->isInstallable());
    installed("marque");
    EXPECT_TRUE(a->isCompulsory());
    a->component("P")->chosen = true; // as the wizard's list does
    // The marker is there, so the entry is kept; the same call after its removal drops the choice.
    cat->dropUninstallable();
    EXPECT_EQ(a->selectionState(), 1);
    QFile::remove(dir.filePath("x/marque"));
    cat->dropUninstallable();
    EXPECT_EQ(a->selectionState(), 0);
    // One component under the first kind, the server's, in a single entry is enough for the
    // catalogue to be no longer for single users only.
    cat->find("B")->kinds[0].components.push_back(cat->find("B")->component("P"));
    EXPECT_FALSE(cat->singleUserOnly());
}

} // namespace
