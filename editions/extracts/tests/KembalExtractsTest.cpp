/*
 * Checks the extraction from the menu item to the bytes on disk, and the formatting of single
 * values without a database. SetUp registers the menu handler and inserts rows that the queries
 * must keep, drop or format; extractInto then drives the dialog and returns the message texts,
 * leaving the status bar texts in barDuring and barAfter. The default locale is shared by the
 * whole process, so tests set it before the dialog runs and TearDown resets it.
 */
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include "editions/extracts/ExtractsMenu.h"
#include "editions/extracts/KembalExtracts.h"
#include "editions/extracts/TfmPNNS.h"
#include "platform/testing/Paths.h"
#include "stockcore/testing/StockTest.h"

using namespace stocktest;

namespace
{

const QString kDone = QStringLiteral("L'extraction dans les fichiers ASCII est terminée!");
const QString kFailed
    = QStringLiteral("L'extraction dans les fichiers ASCII ne s'est pas déroulée correctement!");
const QString kBusy = QStringLiteral("EXTRACTIONS EN COURS, VEUILLEZ PATIENTER...");
const QStringList kFiles { QStringLiteral("KEMBAL_articles.txt"),
    QStringLiteral("KEMBAL_mouvements.txt"), QStringLiteral("KEMBAL_effectifs.txt") };

// The marker tells a file that cannot be opened from one that is empty.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Articles sorted by label, one without its unit row; food movements with a null price, a
// quantity to round and an early date, beside a movement of another activity; real daily
// headcounts of the food activity beside planned ones and another activity's.
class KembalExtractsTest : public ReferenceTest
{
protected:
    void SetUp() override
    {
        ReferenceTest::SetUp();
        stock::registerExtractsMenuHandlers();
        // Unit 9 is not inserted here, so 'Sel fin' tests the join, and the label order of the
        // others is Café, Eau, Lait. Movement 3 and the last headcount belong to activity 2 and
        // must be left out. Movement 1 has a quantity of 12.346, written as 12,35 in French;
        // movement 2 has a null price, written as an empty field.
        exec({
            QStringLiteral("INSERT INTO UNITE (UNI_ID, UNI_LIBELLE) VALUES (1, 'litre')"),
            QStringLiteral("INSERT INTO UNITE (UNI_ID, UNI_LIBELLE) VALUES (2, 'kg')"),
            QStringLiteral("INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, "
                           "ART_PMP) VALUES (1, 'LAI01', 'Lait entier', 1, 1, 0.905)"),
            QStringLiteral("INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, "
                           "ART_PMP) VALUES (2, 'CAF01', 'Café moulu', 2, 1, 12.5)"),
            QStringLiteral("INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID, "
                           "ART_PMP) VALUES (3, 'SEL01', 'Sel fin', 9, 1, 1)"),
            QStringLiteral("INSERT INTO ARTICLE (ART_ID, ART_CODE, ART_LIBELLE, UNI_ID, TVA_ID) "
                           "VALUES (4, 'EAU01', 'Eau plate', 1, 1)"),
            movement(1, "2008-01-05", 1, 1, "E", "12.346", "0.9"),
            movement(2, "2008-01-06", 2, 1, "S", "-0.5", "NULL"),
            movement(3, "2008-01-07", 1, 2, "S", "1", "1"),
            movement(4, "2008-02-10", 2, 1, "C", "1000", "1234.5678"),
            QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, "
                           "EFF_NBRMIDI, EFF_NBRSOIR) VALUES ('J', 2, 1, '2008-01-05', 210, NULL)"),
            QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, "
                           "EFF_NBRMIDI, EFF_NBRSOIR) VALUES ('J', 21, 1, '2008-01-05', 12, 3)"),
            QStringLiteral("INSERT INTO EFFECTIF (EFF_TYPE, CAT_CODE, ACT_ID, EFF_DATE, "
                           "EFF_NBRMIDI) VALUES ('J', 2, 2, '2008-01-05', 40)"),
        });
    }
    void TearDown() override
    {
        // Keeps a French default from reaching the tests that run next in the same process.
        QLocale::setDefault(QLocale::c());
        ReferenceTest::TearDown();
    }
    // `q` and `pu` go into the SQL unquoted, so "NULL" can be passed as well as a number. Note the
    // order of the numbers: the article comes before the activity.
    static QString movement(
        int id, const char* date, int art, int act, const char* type, const char* q, const char* pu)
    {
        return QStringLiteral("INSERT INTO MOUVEMENT (MVT_ID, MVT_DATE, ART_ID, ACT_ID, MVT_TYPE, "
                              "MVT_QUANTITE, MVT_PU, MVT_TVA) VALUES (%1, '%2', %3, %4, '%5', "
                              "%6, %7, 5.5)")
            .arg(id)
            .arg(QString::fromLatin1(date))
            .arg(art)
            .arg(act)
            .arg(QString::fromLatin1(type), QString::fromLatin1(q), QString::fromLatin1(pu));
    }
    // Opens the dialog from its menu item, picks `target` and extracts.
    QStringList extractInto(const QString& target)
    {
        // The modal dialog blocks runMenuItem until it closes, so its steps and the answer to the
        // message box are set up beforehand.
        forms::ModalScript script;
        script.dialog(QStringLiteral("fmPNNS"), [&](QDialog& d) {
            auto& pnns = static_cast<stock::TfmPNNS&>(d);
            // Goes straight to the form instead of clicking in the tree, since the target may not
            // exist yet and would have no index there.
            pnns.setFolder(target);
            auto* bar = child<QStatusBar>(d, "StatusBar1");
            // Seen once the extraction lets events in (its progress window, shown, does).
            QMetaObject::invokeMethod(
                bar, [&] { barDuring = bar->currentMessage(); }, Qt::QueuedConnection);
            // The call queued above must be posted before this click, which returns only when the
            // extraction and its message are over.
            click(d, QStringLiteral("btnTXT"));
            barAfter = bar->currentMessage();
            click(d, QStringLiteral("btnFermer"));
        });
        // Answers the one message of the run, the success or the failure.
        script.answer(QMessageBox::Ok);
        runMenuItem(QStringLiteral("mitOExtractionsKEMBAL"));
        return script.texts();
    }
    void expectReferences(const QString& folder, const QString& suffix)
    {
        // The suffix goes before the extension: "KEMBAL_articles.txt" with "_fr" is compared with
        // "KEMBAL_articles_fr.txt". The name is copied first because replace changes the string it
        // is called on.
        for (const QString& name : kFiles) {
            const QString reference
                = testing_paths::inSource(QStringLiteral(TORVEL_TEST_REFERENCE_DIR))
                + QLatin1Char('/')
                + QString(name).replace(QStringLiteral(".txt"), suffix + QStringLiteral(".txt"));
            EXPECT_EQ(contents(QDir(folder).filePath(name)), contents(reference))
                << name.toStdString();
        }
    }
    QTemporaryDir tmp;
    // The text of the dialog's status bar while the last extraction ran, and after it.
    QString barDuring;
    QString barAfter;
};

// The same rows under the decimal separator of each locale.
TEST_F(KembalExtractsTest, FilesAreWrittenByteForByteInTheLocalesSeparator)
{
    const struct {
        QLocale locale;
        const char* suffix;
    } cases[] = {
        { QLocale(QLocale::French, QLocale::France), "_fr" },
        { QLocale::c(), "_c" },
    };
    for (const auto& c : cases) {
        // Set before the dialog runs, because btnTXTClick asks for the default locale when it
        // writes. Each case has its own folder, so the second cannot pass on files left by the
        // first.
        QLocale::setDefault(c.locale);
        const QString folder = tmp.filePath(QString::fromLatin1(c.suffix));
        // A folder that does not exist yet is made.
        EXPECT_EQ(extractInto(folder), QStringList { kDone });
        EXPECT_EQ(barDuring, kBusy);
        // Two spaces are the idle text of the status bar.
        EXPECT_EQ(barAfter, QStringLiteral("  "));
        expectReferences(folder, QString::fromLatin1(c.suffix));
    }
}

TEST_F(KembalExtractsTest, ASecondRunReplacesTheFilesWithTheLatestRows)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QString folder = tmp.path();
    EXPECT_EQ(extractInto(folder), QStringList { kDone });
    // The rows are deleted between two openings. The second dialog reads again, so the files must
    // lose their old rows rather than keep or append to them.
    exec({ QStringLiteral("DELETE FROM MOUVEMENT"), QStringLiteral("DELETE FROM ARTICLE"),
        QStringLiteral("DELETE FROM EFFECTIF") });
    EXPECT_EQ(extractInto(folder), QStringList { kDone });
    // entryList sorts by name, which puts effectifs before mouvements, unlike kFiles. An exact
    // list also shows that no temporary file stays behind. In the caption bytes below, the literal
    // is split after \xb0 because the A of ARTICLE is a hexadecimal digit and would be taken into
    // the escape; the M of MVT is not one.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
        QStringList({ QStringLiteral("KEMBAL_articles.txt"), QStringLiteral("KEMBAL_effectifs.txt"),
            QStringLiteral("KEMBAL_mouvements.txt") }));
    // Only the caption lines are left.
    EXPECT_EQ(contents(QDir(folder).filePath(QStringLiteral("KEMBAL_mouvements.txt"))),
        QByteArray("N\xb0MVT;DATE MVT;N\xb0"
                   "ARTICLE;TYPE MVT;QTE MVT;PU HT\r\n"));
    EXPECT_EQ(contents(QDir(folder).filePath(QStringLiteral("KEMBAL_effectifs.txt"))),
        QByteArray("Code CAT;DATE ENREG;EFF REEL MIDI;EFF REEL SOIR\r\n"));
}

TEST_F(KembalExtractsTest, AFolderThatCannotBeMadeFailsWithItsMessage)
{
    // A plain file stands where a parent folder is needed, so mkpath fails and writeKembalExtracts
    // throws before it opens an output file.
    QFile blocker(tmp.filePath(QStringLiteral("fichier")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The list holds the failure text alone, which also proves that the success message did not
    // follow.
    EXPECT_EQ(
        extractInto(tmp.filePath(QStringLiteral("fichier/dossier"))), QStringList { kFailed });
    // The failure ends the treatment: the status bar is idle again.
    EXPECT_EQ(barDuring, kBusy);
    EXPECT_EQ(barAfter, QStringLiteral("  "));
}

// Calls extractField directly with a French locale passed in, so neither the fixture nor the
// default locale matters.
TEST(KembalFieldTest, ValuesAsTheFilesWriteThem)
{
    const QLocale fr(QLocale::French, QLocale::France);
    using K = stock::ExtractKind;
    // The numbers cover rounding up (12.346 to 12,35), a kept minus sign, a large value without
    // group separators, a value that rounds to zero and a null. The date has a one-digit day and
    // month, which must be padded to two digits.
    const struct {
        db::Value value;
        K kind;
        const char* text;
    } cases[] = {
        { db::Value(12.346), K::Number, "12,35" },
        { db::Value(-0.5), K::Number, "-0,50" },
        { db::Value(1234567.891), K::Number, "1234567,89" },
        { db::Value(0.001), K::Number, "0,00" },
        { db::Value(), K::Number, "" },
        { db::Value(qint64(-42)), K::Integer, "-42" },
        { db::Value(QDate(2008, 1, 5)), K::Date, "05/01/2008" },
        { db::Value(QStringLiteral("Café")), K::Text, "Café" },
    };
    // The expected texts are UTF-8 literals, hence fromUtf8 for "Café"; the text is also printed
    // to tell which case failed.
    for (const auto& c : cases)
        EXPECT_EQ(stock::extractField(c.value, c.kind, fr), QString::fromUtf8(c.text)) << c.text;
}

} // namespace
