// Description files: sections, value lines, field lines and variables.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "deployment/common/InfFile.h"
#include "platform/testing/FailureText.h"
#include "platform/testing/Paths.h"

namespace
{

using deploy::InfFile;
using testing_failures::failureText;

TEST(InfFile, SectionsValuesAndFieldsAreFoundWithoutRegardToCaseOrAccents)
{
    InfFile inf;
    ASSERT_NO_THROW(
        inf.loadText(QStringLiteral("; catalogue\n[Groupes]\nNom: A; NomLong: B\n"
                                    "NomLong: B; Nom: A\n  [pas un titre]\n"
                                    "[GROUPES]\nNom: C; Vide:   ; Fin: x\n"
                                    "[Général]\nVersion=5.0\nNom =X\nVersion=6.0\nBlanc=  \n"),
            QStringLiteral("catalog.inf")));
    EXPECT_EQ(inf.sections(), (QStringList { "GENERAL", "GROUPES" }));
    ASSERT_TRUE(inf.selectSection(QStringLiteral("groupes")));
    EXPECT_EQ(inf.lineCount(), 4);
    struct Case {
        int line;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        { 0, "Nom", "A" },
        { 0, "nomlong", "B" },
        { 1, "Nom", "A" },
        { 1, "NomLong", "B" },
        { 2, "Nom", "défaut" }, // "  [pas un titre]" is an ordinary line
        { 3, "Nom", "C" },
        { 3, "Vide", "défaut" },
        { 3, "Fin", "x" },
        { 9, "Nom", "défaut" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(inf.field(c.line, c.key, QStringLiteral("défaut")), QString::fromUtf8(c.value))
            << c.line << " " << c.key;
    ASSERT_TRUE(inf.selectSection(QStringLiteral("GENERAL")));
    EXPECT_EQ(inf.value("version"), "5.0"); // the first line of the key
    EXPECT_EQ(inf.value("Nom", "?"), "?"); // a blank before "=" is another key
    EXPECT_EQ(inf.value("Blanc", "?"), "?");
    EXPECT_FALSE(inf.selectSection("Absente"));
    EXPECT_EQ(inf.value("Version", "?"), "?");
}

TEST(InfFile, VariablesReplaceTheirReferencesInTheOrderOfTheirLines)
{
    InfFile inf;
    ASSERT_NO_THROW(inf.loadText(
        QStringLiteral("[Variables]\nNom: Rep; Valeur: /srv/X\nNom: Données; Valeur: {REP}/Data\n"
                       "[Appli]\nChemin: {rep}/Y; Base: {donnees}/gal.fdb\nAutre: {Inconnue}\n"),
        QStringLiteral("appli.inf")));
    ASSERT_TRUE(inf.selectSection("Appli"));
    EXPECT_EQ(inf.field(0, "Chemin"), "/srv/X/Y");
    EXPECT_EQ(inf.field(0, "Base"), "/srv/X/Data/gal.fdb");
    EXPECT_EQ(inf.field(1, "Autre"), "{Inconnue}");
    ASSERT_TRUE(inf.selectSection("Variables"));
    EXPECT_EQ(inf.field(0, "Valeur"), "/srv/X"); // its own definition stays
}

// Variables that refer to themselves or double each other line after line: a reference is
// replaced once, and a file that would grow beyond reason is refused.
TEST(InfFile, VariablesAreExpandedOnceAndAFileTheyWouldBlowUpIsRefused)
{
    const QDir corpus(testing_paths::inSource(QStringLiteral(TORVEL_FUZZ_CORPUS)));
    InfFile self;
    ASSERT_NO_THROW(self.load(corpus.filePath(QStringLiteral("auto-reference.inf"))));
    ASSERT_TRUE(self.selectSection("Appli"));
    EXPECT_EQ(self.field(0, "Chemin"), "{A}{A}/x");
    EXPECT_EQ(self.field(0, "Base"), "{A}{A}{A}{A}");
    ASSERT_TRUE(self.selectSection("Variables"));
    EXPECT_EQ(self.field(0, "Valeur"), "{A}{A}"); // its own definition stays
    EXPECT_EQ(self.field(7, "Valeur"), "{A}{A}{A}{A}"); // the first definition's value

    const QString doubling = corpus.filePath(QStringLiteral("doublements.inf"));
    InfFile refused;
    EXPECT_EQ(failureText([&] { refused.load(doubling); }),
        QStringLiteral("Fichier %1 refusé : ses variables y donnent un texte trop long")
            .arg(doubling));
    EXPECT_TRUE(refused.sections().isEmpty());

    // Fewer doublings stay below the limit: 2 × 2^14 characters.
    InfFile kept;
    QString text = QStringLiteral("[Variables]\nNom: V0; Valeur: xx\n");
    for (int i = 1; i <= 14; ++i)
        text += QStringLiteral("Nom: V%1; Valeur: {V%2}{V%2}\n").arg(i).arg(i - 1);
    ASSERT_NO_THROW(kept.loadText(text + QStringLiteral("[Appli]\nChemin={v14}\n"), "kept.inf"));
    ASSERT_TRUE(kept.selectSection("Appli"));
    EXPECT_EQ(kept.value("Chemin"), QString(2 << 14, QLatin1Char('x')));
}

// Large files are read whole, in a time in proportion to their size (bench/readers_bench
// measures it): a line of braces that close nothing, chains of variables that each refer to
// the one before.
TEST(InfFile, ALongLineOfOpeningBracesIsReadAsItIsWritten)
{
    const QString braces(256 * 1024, QLatin1Char('{'));
    InfFile inf;
    ASSERT_NO_THROW(inf.loadText(QStringLiteral("[Variables]\nNom: A; Valeur: a\n[Appli]\nNom: ")
            + braces + QStringLiteral("{A}\nChemin=") + braces + QStringLiteral("\n"),
        QStringLiteral("accolades.inf")));
    ASSERT_TRUE(inf.selectSection("Appli"));
    EXPECT_EQ(inf.field(0, "Nom"), braces + QLatin1Char('a'));
    EXPECT_EQ(inf.value("Chemin"), braces);
}

TEST(InfFile, ChainedVariablesAreReadAndAChainThatGrowsAtEveryLineIsRefused)
{
    struct Case {
        int count;
        const char* value; // of variable V<i>, %1 the one before
        bool read;
    };
    const Case cases[] = {
        { 5000, "{V%1}", true },
        { 20000, "{V%1}", true },
        // Each value holds the one before: the text grows with the square of the lines.
        { 5000, "{V%1}x", false },
        { 20000, "{V%1}x", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " " + c.value);
        QString text = QStringLiteral("[Variables]\nNom: V0; Valeur: x\n");
        for (int i = 1; i < c.count; ++i)
            text += QStringLiteral("Nom: V%1; Valeur: ").arg(i)
                + QString::fromLatin1(c.value).arg(i - 1) + QLatin1Char('\n');
        text += QStringLiteral("[Appli]\nChemin={V%1}\n").arg(c.count - 1);
        InfFile inf;
        const QString thrown
            = failureText([&] { inf.loadText(text, QStringLiteral("chaine.inf")); });
        if (!c.read) {
            EXPECT_EQ(thrown,
                QStringLiteral("Fichier chaine.inf refusé : ses variables y donnent un texte trop "
                               "long"));
            continue;
        }
        EXPECT_EQ(thrown, QStringLiteral("(no failure)"));
        ASSERT_TRUE(inf.selectSection("Appli"));
        EXPECT_EQ(inf.value("Chemin"), "x");
        ASSERT_TRUE(inf.selectSection("Variables"));
        EXPECT_EQ(inf.field(c.count - 1, "Valeur"), "x");
    }
}

// A reference is the name between braces: braces around it are left as they are.
TEST(InfFile, AReferenceIsTheInnermostNameBetweenBraces)
{
    const struct {
        const char* line;
        const char* expanded;
    } cases[] = {
        { "{{A}}", "{a}" },
        { "{B{A}", "{Ba" },
        { "}{A}{", "}a{" },
        { "{A}{A}{B}", "aa{B}" },
        { "{{{", "{{{" },
        { "}}}", "}}}" },
    };
    for (const auto& c : cases) {
        InfFile inf;
        ASSERT_NO_THROW(inf.loadText(QStringLiteral("[Variables]\nNom: A; Valeur: a\n[Appli]\nX=")
                + QString::fromLatin1(c.line) + QLatin1Char('\n'),
            QStringLiteral("a.inf")));
        ASSERT_TRUE(inf.selectSection("Appli"));
        EXPECT_EQ(inf.value("X"), QString::fromLatin1(c.expanded)) << c.line;
    }
}

// A refused file throws the text that says why, and the reader keeps nothing of it nor of
// the file it read before.
TEST(InfFile, ARefusedFileThrowsItsTextAndLeavesNoSection)
{
    QTemporaryDir dir;
    const QString absent = dir.filePath(QStringLiteral("absent.inf"));
    QFile missing(absent);
    ASSERT_FALSE(missing.open(QIODevice::ReadOnly));
    const QString doubling = QDir(testing_paths::inSource(QStringLiteral(TORVEL_FUZZ_CORPUS)))
                                 .filePath(QStringLiteral("doublements.inf"));
    const auto written = [&](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    };
    const struct {
        QString path;
        QString text;
    } cases[] = {
        { written("appli.inf", "; en-t\xeate Windows-1252\r\n\r\nNom=X\r\n[General]\r\n"),
            QStringLiteral("Fichier %1 corrompu") },
        { written("seule.inf", "Nom=X"), QStringLiteral("Fichier %1 corrompu") },
        { written("titre.inf", " [General]\nNom=X\n"), QStringLiteral("Fichier %1 corrompu") },
        { absent,
            QStringLiteral("%1 : lecture impossible (") + missing.errorString()
                + QLatin1Char(')') },
        { doubling,
            QStringLiteral("Fichier %1 refusé : ses variables y donnent un texte trop long") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        InfFile inf;
        inf.loadText(QStringLiteral("[Avant]\nNom=A\n"), QStringLiteral("avant.inf"));
        ASSERT_TRUE(inf.selectSection(QStringLiteral("Avant")));
        EXPECT_EQ(failureText([&] { inf.load(c.path); }), c.text.arg(c.path));
        EXPECT_TRUE(inf.sections().isEmpty());
        EXPECT_EQ(inf.lineCount(), 0);
    }
}

} // namespace
