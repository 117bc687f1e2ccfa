/*
 * Runs the revenue import dialog on small DBF files written to a temporary directory. The fixture
 * writes a file, queues the answers to the message boxes, clicks the import button while the
 * dialog is modal, then lets the test compare the values handed over, the done flag and the
 * message texts. Outcomes differ in what they leave behind: a success fills the values and sets
 * the flag, a refused record or a No clears the flag, and a file that cannot be read leaves flag
 * and values untouched.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "budget/revenue/RevenueFiles.h"
#include "budget/revenue/RevenueImport.h"
#include "budget/revenue/TfmRecupBudgetTALVO.h"
#include "platform/dbase/DbfTable.h"
#include "platform/dbase/DbfWriter.h"
#include "platform/forms/testing/ModalScript.h"
#include "stockcore/base/Globale.h"
#include "stockcore/base/WorkingState.h"

namespace
{

using budget::ImportMode;
using budget::RecupValues;

const QString kUaj = QStringLiteral("0440001A");

class RevenueImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dialog compares the record with this establishment and with the exercise year below,
        // so both match the defaults of file() and a test departs from them to provoke a refusal.
        globale::gUAJ = kUaj;
        state.FAnneeExercice = QStringLiteral("2026");
    }
    QString file(const QString& name, bool forecastFile, const QHash<QString, double>& values = {},
        const QString& etab = kUaj, int anex = 2026)
    {
        const QString path = dir.filePath(name);
        // Names such as "a/FTTORVEL.DBF" need their directory made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        // EXPECT and not ASSERT, because a fatal assertion returns void and cannot stand in a
        // function that returns a QString.
        EXPECT_TRUE(budget::writeRevenueFile(path, forecastFile, etab, anex, values));
        return path;
    }
    // Runs the import dialog on `path`: the import button clicked, the answers given.
    void import(
        ImportMode mode, const QString& path, std::vector<QMessageBox::StandardButton> answers)
    {
        // The dialog hands its results over through the fixture's values and faite, so a test
        // presets them before the call and reads them after it.
        budget::TfmRecupBudgetTALVO dialog(state, mode, values, faite);
        dialog.choisirFichier(path);
        // The handler and the answers must be queued before showModal, which does not return until
        // the dialog closes.
        script.dialog(QStringLiteral("fmRecupBudgetTALVO"), [&](QDialog& d) {
            d.findChild<QPushButton*>(QStringLiteral("btnTXT"))->click();
            // Visibility right after the click tells a dialog that closed itself from one that
            // stayed open; the latter has to be closed by hand or showModal would never return.
            open = d.isVisible();
            if (open)
                d.findChild<QPushButton*>(QStringLiteral("btnFermer"))->click();
        });
        for (auto a : answers)
            script.answer(a);
        dialog.showModal();
    }

    QTemporaryDir dir;
    stock::WorkingState state;
    forms::ModalScript script;
    RecupValues values;
    bool faite = false;
    bool open = false;
};

TEST_F(RevenueImportTest, TheForecastFileGivesTheForecast)
{
    // The lower-case name is deliberate: the file name is accepted whatever its case. The single
    // ONILAIT column fills both the gross MBON and the net MNON.
    const QString path = file(QStringLiteral("fttorvel.dbf"), true,
        { { "INTERNATB", 1000 }, { "INTERNATN", 900 }, { "VERS_FORFN", 55.5 }, { "ONILAIT", 12 },
            { "MGLOBPCC", 300 }, { "PCCAJOU", 40 }, { "PCCDED", 10 }, { "MGLOBRPI", 7 },
            { "REPAS", 999999999999.0 } });
    import(ImportMode::Forecast, path, { QMessageBox::Yes });
    EXPECT_TRUE(faite);
    EXPECT_FALSE(open);
    EXPECT_EQ(values.MBIIE, 1000.0);
    EXPECT_EQ(values.MNIIE, 900.0);
    EXPECT_EQ(values.MNVF, 55.5);
    EXPECT_EQ(values.MBON, 12.0);
    EXPECT_EQ(values.MNON, 12.0);
    EXPECT_EQ(values.PCC, 300.0);
    EXPECT_EQ(values.PCCAjout, 40.0);
    EXPECT_EQ(values.PCCDed, 10.0);
    EXPECT_EQ(values.RCT, 7.0);
    EXPECT_EQ(values.REPAS, 999999999999.0); // a fixed account is never bounded
    EXPECT_EQ(script.texts(),
        QStringList { QStringLiteral("Voulez-vous continuer la récupération des PREVISIONS DE "
                                     "RECETTE de Dovren vers TORVEL ?\r\n") });
}

TEST_F(RevenueImportTest, TheRealisedFileGivesTheRealisedRevenue)
{
    // 999999999.99 still passes the size check, while the refusal test below shows 1e9 being
    // turned away. The file also carries forecast columns such as PCCAJOUN, which the second
    // import reads.
    const QString path = file(QStringLiteral("CBTORVEL.DBF"), false,
        { { "INTERNATR", 999999999.99 }, { "AR_R", 3 }, { "MGLOBPCCR", 100 }, { "PCCAJOUR", 30 },
            { "PCCDEDR", 5 }, { "TRS_R", 8 }, { "PCCAJOUN", 1 } });
    import(ImportMode::Realised, path, { QMessageBox::Yes });
    ASSERT_TRUE(faite);
    EXPECT_EQ(values.MTIIE, 999999999.99);
    EXPECT_EQ(values.MTAR, 3.0);
    EXPECT_EQ(values.CUCF, 75.0); // 100 - 30 + 5
    EXPECT_EQ(values.TROUSSEAUX, 8.0);

    // The same file read by the forecast takes its forecast columns.
    import(ImportMode::Forecast, path, { QMessageBox::Yes });
    EXPECT_TRUE(faite);
    EXPECT_EQ(values.PCCAjout, 1.0);
}

TEST_F(RevenueImportTest, RefusalsOfTheRecordCloseWithTheirMessage)
{
    // Each case has its own directory because the file names are fixed and all the files are
    // written before the loop starts. The establishment case lacks only the final letter, so a
    // matching prefix is not enough.
    const struct {
        const char* what;
        QString path;
        ImportMode mode;
        QString message;
    } cases[] = {
        { "year", file(QStringLiteral("a/FTTORVEL.DBF"), true, {}, kUaj, 2025),
            ImportMode::Forecast,
            QStringLiteral(
                "L'ANNEE D'EXERCICE EST DIFFERENTE, LA RECUPERATION NE PEUT PAS AVOIR LIEU!") },
        { "establishment",
            file(QStringLiteral("b/FTTORVEL.DBF"), true, {}, QStringLiteral("0440001"), 2026),
            ImportMode::Forecast,
            QStringLiteral("LE NUMERO D'ETABLISSEMENT EST DIFFERENT, LA RECUPERATION NE PEUT PAS "
                           "AVOIR LIEU!") },
        { "size", file(QStringLiteral("c/CBTORVEL.DBF"), false, { { "CN6011R", 1e9 } }),
            ImportMode::Realised,
            QStringLiteral("LE CONTENU DES CHAMPS ETANT TROP GRAND, LA RECUPERATION NE PEUT PAS "
                           "AVOIR LIEU!") },
        { "size of the forecast",
            file(QStringLiteral("d/FTTORVEL.DBF"), true, { { "PCCDED", 2e9 } }),
            ImportMode::Forecast,
            QStringLiteral("LE CONTENU DES CHAMPS ETANT TROP GRAND, LA RECUPERATION NE PEUT PAS "
                           "AVOIR LIEU!") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as true so that the check below proves the refusal cleared it.
        faite = true;
        import(c.mode, c.path, { QMessageBox::Yes, QMessageBox::Ok });
        EXPECT_FALSE(faite);
        EXPECT_FALSE(open);
        // The last text is the refusal; the confirmation answered with Yes comes before it.
        EXPECT_EQ(script.texts().last(), c.message);
    }
}

TEST_F(RevenueImportTest, FilesThatCannotBeTakenLeaveTheDialogOpenAndTheValuesAsTheyWere)
{
    // These two directories are made here because their files are written without file(), and
    // opening a QFile does not create directories.
    QDir(dir.path()).mkpath(QStringLiteral("e"));
    QDir(dir.path()).mkpath(QStringLiteral("f"));
    const QString forecastOnly = file(QStringLiteral("g/FTTORVEL.DBF"), true);
    const QString empty = dir.filePath(QStringLiteral("e/CBTORVEL.DBF"));
    // Opening for writing creates the file with no bytes in it, and the temporary object closes it
    // at once.
    QFile(empty).open(QIODevice::WriteOnly);
    const QString missing = dir.filePath(QStringLiteral("f/FTTORVEL.DBF"));
    // The only column is ETAB, with the right establishment, so ANEX is the one reported as
    // absent.
    ASSERT_TRUE(dbase::writeDbf(
        missing, { { QStringLiteral("ETAB"), 'C', 8, 0 } }, { { { kUaj }, false } }));
    const QString other = file(QStringLiteral("h/FTTORVEL.DBF"), true);
    const QString otherName = dir.filePath(QStringLiteral("h/budget.dbf"));
    // The copy is a valid forecast file, which leaves its name as the sole ground for refusal.
    QFile::copy(other, otherName);
    const struct {
        const char* what;
        QString path;
        ImportMode mode;
        QString message;
    } cases[] = {
        { "realised without its file", forecastOnly, ImportMode::Realised,
            QStringLiteral(
                "Le fichier CBTORVEL.DBF n'existe pas sous le répertoire sélectionné !") },
        { "another name", otherName, ImportMode::Forecast,
            QStringLiteral(
                "Le fichier sélectionné doit avoir pour nom CBTORVEL.DBF ou FTTORVEL.DBF...") },
        { "empty file", empty, ImportMode::Realised,
            QStringLiteral("Le fichier CBTORVEL.DBF ne peut pas être lu : il est vide.") },
        { "missing column", missing, ImportMode::Forecast,
            QStringLiteral("Le champ ANEX est absent du fichier, la récupération ne peut pas "
                           "avoir lieu.") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        faite = true;
        // A marker value: an import that reset or partly filled the values would change the 12.
        values.MBIIE = 12;
        import(c.mode, c.path, { QMessageBox::Ok });
        EXPECT_TRUE(open);
        EXPECT_TRUE(faite);
        EXPECT_EQ(values.MBIIE, 12.0);
        EXPECT_EQ(script.texts().last(), c.message);
    }
}

TEST_F(RevenueImportTest, NoClearsTheHandOver)
{
    const QString path = file(QStringLiteral("FTTORVEL.DBF"), true, { { "AR", 5 } });
    // Set beforehand to show that No actively clears the flag; the AR of 5 in the file must not
    // reach MBAR either.
    faite = true;
    import(ImportMode::Forecast, path, { QMessageBox::No });
    EXPECT_FALSE(faite);
    EXPECT_EQ(values.MBAR, 0.0);
}

TEST_F(RevenueImportTest, TheFileIsChosenInTheFileDialog)
{
    const QString path = file(QStringLiteral("CBTORVEL.DBF"), false);
    budget::TfmRecupBudgetTALVO dialog(state, ImportMode::Realised, values, faite);
    // Queued before the click handler is called, since the file dialog opened there blocks until
    // it is accepted.
    script.dialog(QStringLiteral("FileDialog"), [&](QDialog& d) {
        auto& f = static_cast<QFileDialog&>(d);
        f.selectFile(path);
        // Called through the QDialog reference because QFileDialog declares accept() as protected.
        d.accept();
    });
    dialog.btnParcourirClick();
    EXPECT_EQ(dialog.lblNomFichier->text(), QDir::toNativeSeparators(path));
}

} // namespace

namespace
{

TEST_F(RevenueImportTest, AValueThatIsNoNumberIsNamedAndTheDialogStaysOpen)
{
    // The writer takes the year as an int, so a malformed number can only be made by patching the
    // bytes of the finished file.
    const QString path = file(QStringLiteral("FTTORVEL.DBF"), true, { { "AR", 5 } });
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const qsizetype at = bytes.indexOf("2026");
    ASSERT_GT(at, 0);
    // Replacing one character keeps the length, so the record layout holds: "2026" becomes "20x6",
    // the text quoted in the message.
    bytes[at + 2] = 'x';
    // readAll left the position at the end; without going back the patched copy would be appended
    // after the original bytes.
    f.seek(0);
    f.write(bytes);
    f.close();
    faite = true;
    import(ImportMode::Forecast, path, { QMessageBox::Yes, QMessageBox::Ok });
    // Unlike a wrong year, an unreadable one leaves the dialog open and the flag as it was, even
    // though the import had been confirmed.
    EXPECT_TRUE(open);
    EXPECT_TRUE(faite);
    EXPECT_EQ(values.MBAR, 0.0);
    EXPECT_EQ(script.texts().last(),
        QStringLiteral(
            "La valeur « 20x6 » du champ ANEX du fichier FTTORVEL.DBF n'est pas un nombre."));
}

} // namespace
