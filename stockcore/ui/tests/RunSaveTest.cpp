/*
 * Checks how a save ends: committed, refused, failed or run again. Each test hands a function to
 * runStockSave, or to forms::runSave beneath its own handler, lets it write units or an article,
 * and makes it fail in a chosen way. It then compares three things: the outcome returned, the
 * boxes the user saw and the rows left in the database. The last test brings in a second process,
 * to leave a transaction half committed.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/core/Failure.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Save.h"
#include "platform/forms/Handler.h"
#include "platform/forms/Messages.h"
#include "platform/forms/testing/ModalScript.h"
#include "platform/system/Settings.h"
#include "platform/testing/SqlHelpers.h"
#include "platform/testing/TestDatabases.h"
#include "stockcore/base/MessageCatalogue.h"
#include "stockcore/ui/FormRoutines.h"

namespace
{

// Google Test builds a new fixture for each test, so each one works on its own copy of the stock
// database and no rows pass from one test to the next.
class RunSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        stock = std::make_unique<db::Database>(QStringLiteral("STOCKDatabase"));
        stock->attach(dbs.copy(QStringLiteral("stock")), db::Credentials::suite());
    }
    // Writes through the save's transaction, so the row disappears if the save rolls back. The
    // parameter's name, L, is the field name that the refusal of a character shows.
    void addUnit(db::Save& save, const QString& label)
    {
        db::Query q(
            save.transaction(), QStringLiteral("INSERT INTO UNITE (UNI_LIBELLE) VALUES (:L)"));
        q.setParam(QStringLiteral("L"), label);
        q.execute();
    }
    // Counts in a transaction of its own, begun after the save has ended, so it sees what was
    // committed and not what was merely written.
    int units()
    {
        db::Transaction t(*stock);
        db::Query q(t, QStringLiteral("SELECT COUNT(*) FROM UNITE"));
        q.open();
        const int n = q.field(0).toInt();
        q.close();
        t.commit();
        return n;
    }

    // Members are destroyed in reverse order: the connection in `stock` goes before the copies it
    // is attached to.
    testing_db::TestDatabases dbs;
    std::unique_ptr<db::Database> stock;
};

// Each case writes a unit before it fails, so the count shows whether the rollback took place.
// Exactly one box, or none, is allowed per case.
TEST_F(RunSaveTest, EachFailureRollsTheSaveBackThenSaysWhyOnce)
{
    struct Case {
        const char* name;
        std::function<void()> fail; // thrown after a unit was written
        forms::SaveOutcome outcome;
        QString box; // null: no box
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };
    // The general text, expected for an exception of no known kind: the "disque plein" of the last
    // case is not shown to the user.
    const QString g003 = stock::TexteMessage(QStringLiteral("G_003"));
    // Only SaveRefused gives Refused; the other exceptions here give Failed. A failure that brings
    // its own text shows it with the Critical icon, a refusal and the general text show no icon,
    // and Abort shows no box, its message having been given before.
    const Case cases[] = {
        { "saved", [] {}, forms::SaveOutcome::Saved, QString() },
        { "refused", [] { throw forms::SaveRefused(QStringLiteral("CODE DEJA EXISTANT.")); },
            forms::SaveOutcome::Refused, QStringLiteral("CODE DEJA EXISTANT.") },
        { "failed with its text",
            [] { throw forms::SaveFailedWith(QStringLiteral("Problème de création")); },
            forms::SaveOutcome::Failed, QStringLiteral("Problème de création"),
            QMessageBox::Critical },
        { "a failure with its own text",
            [] { throw core::Failure(QStringLiteral("Le fichier des tarifs est illisible.")); },
            forms::SaveOutcome::Failed, QStringLiteral("Le fichier des tarifs est illisible."),
            QMessageBox::Critical },
        { "a program's own failure",
            [] { throw sys::SettingsFailure(QStringLiteral("/lecture/seule/registry.ini")); },
            forms::SaveOutcome::Failed,
            QStringLiteral("Echec lecture dans la base de registre\r\n/lecture/seule/registry.ini"),
            QMessageBox::Critical },
        { "abort, already said", [] { throw forms::Abort(); }, forms::SaveOutcome::Failed,
            QString() },
        { "changed by another workstation",
            [] { throw db::Error(db::Error::ModifiedElsewhere, 0, QStringLiteral("0 ligne")); },
            forms::SaveOutcome::Failed, forms::kSaveConflictText, QMessageBox::Critical },
        { "any other failure", [] { throw std::runtime_error("disque plein"); },
            forms::SaveOutcome::Failed, g003 },
    };
    // The cases share one database: the first save brings the count to 1, and it must stay at 1
    // through all the failures after it.
    int expectedUnits = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forms::ModalScript script;
        // An answer is queued only where a box is expected.
        if (!c.box.isNull())
            script.answer(QMessageBox::Ok);
        const forms::SaveOutcome outcome
            = stock::runStockSave({ stock.get() }, [&](db::Save& save) {
                  // The first ten characters of the names still differ from case to case, so no
                  // insert breaks the unique key on the label before c.fail() has run.
                  addUnit(save, QString::fromLatin1(c.name).left(10));
                  c.fail();
              });
        EXPECT_EQ(outcome, c.outcome);
        if (outcome == forms::SaveOutcome::Saved)
            ++expectedUnits;
        EXPECT_EQ(units(), expectedUnits);
        if (c.box.isNull()) {
            EXPECT_TRUE(script.boxes().empty());
        } else {
            ASSERT_EQ(script.boxes().size(), 1u);
            EXPECT_EQ(script.boxes()[0].text, c.box);
            EXPECT_EQ(script.boxes()[0].icon, c.icon);
        }
    }
}

// Such a character is something the user can correct, so it must come out as a refusal even where
// the statement is wrapped to report failures with a text of its own.
TEST_F(RunSaveTest, ACharacterTheDatabaseCannotHoldRefusesTheSaveByNameNeverAsAFailure)
{
    struct Case {
        QString label;
        QString box;
    };
    // A complete emoji is shown as it is. The second label ends in half of a surrogate pair, which
    // cannot be displayed alone, so the message gives its code, U+D83D.
    const Case cases[] = {
        { QString::fromUtf8("KG 😀"),
            QString::fromUtf8("Le caractère « 😀 » du champ « L » ne peut pas être enregistré.") },
        { QStringLiteral("KG ") + QChar(char16_t(0xD83D)),
            QString::fromUtf8(
                "Le caractère « U+D83D » du champ « L » ne peut pas être enregistré.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        // Also when the statement reports its failures with a text of its own.
        for (const bool reporting : { false, true }) {
            forms::ModalScript script;
            script.answer(QMessageBox::Ok);
            const forms::SaveOutcome outcome
                = stock::runStockSave({ stock.get() }, [&](db::Save& save) {
                      // A good row goes in first: the count of 0 below then shows that the whole
                      // save is undone, not just the refused statement.
                      addUnit(save, QStringLiteral("LITRE"));
                      if (reporting)
                          forms::runReporting(QStringLiteral("Problème de création"),
                              [&] { addUnit(save, c.label); });
                      else
                          addUnit(save, c.label);
                  });
            EXPECT_EQ(outcome, forms::SaveOutcome::Refused); // the dialog stays open
            EXPECT_EQ(units(), 0);
            ASSERT_EQ(script.boxes().size(), 1u);
            EXPECT_EQ(script.boxes()[0].text, c.box);
            EXPECT_EQ(script.boxes()[0].icon, QMessageBox::NoIcon); // a refusal, not a failure
        }
    }
}

// Two parts: a conflict that goes away when the save is run again, then one that cannot, because
// the label is already committed.
TEST_F(RunSaveTest, ABrokenUniqueKeyIsRunAgainAsOftenAsAllowedThenTold)
{
    forms::ModalScript script;
    // The first run writes the same label twice; the next ones once.
    int runs = 0;
    // In run 1, `runs` is 0, so KG is inserted twice and breaks the unique key. In run 2, `runs`
    // is 1, KG is inserted once and the save commits. The function may therefore be called more
    // than once and must not count on starting fresh.
    auto write = [&](db::Save& save) {
        addUnit(save, QStringLiteral("KG"));
        if (runs++ == 0)
            addUnit(save, QStringLiteral("KG"));
    };
    // The last argument allows one more run after a broken key, which is just enough here.
    EXPECT_EQ(stock::runStockSave({ stock.get() }, write, QString(), 1), forms::SaveOutcome::Saved);
    EXPECT_EQ(runs, 2);
    // One row and not two: what the first run wrote was rolled back before the second began.
    EXPECT_EQ(units(), 1);

    // KG now exists, so this insert fails however it is run. No extra run is asked for, and the
    // handler passed to runSave takes the place of the stock program's own messages.
    script.answer(QMessageBox::Ok);
    QString told;
    const forms::SaveOutcome outcome = forms::runSave(
        { stock.get() }, [&](db::Save& save) { addUnit(save, QStringLiteral("KG")); },
        [&](const std::exception& e) {
            told = QStringLiteral("LIBELLE DEJA EXISTANT.");
            // The cast is to a reference: an exception of another type would throw std::bad_cast
            // here instead of giving null.
            EXPECT_TRUE(dynamic_cast<const db::Error&>(e).isUniqueViolation());
            forms::showMessage(told);
        });
    EXPECT_EQ(outcome, forms::SaveOutcome::Failed);
    // The handler's box is the only one in the whole test, so the run repeated earlier was silent.
    EXPECT_EQ(script.texts(), QStringList { told });
    EXPECT_EQ(units(), 1);
}

// Between prepare and commit, a transaction is neither committed nor rolled back, and the rows it
// changed stay blocked for others. The save must clear such a transaction by itself and then
// succeed, without a word to the user.
TEST_F(RunSaveTest, ARowLeftInLimboByAWorkstationThatDiedIsFreedAndTheSaveGoesThrough)
{
    const QString profiles = dbs.copy(QStringLiteral("profiles"));
    // The stock quantity starts at 10, the figure from which the final 9 is reckoned.
    const qint64 article = testing_db::exec(*stock,
        QStringLiteral("INSERT INTO ARTICLE (ART_LIBELLE, UNI_ID, TVA_ID, ART_STOCKQTE) "
                       "VALUES ('Lait', 1, 1, 10) RETURNING ART_ID"))
                               .toInt64();
    // Another workstation dies between the prepare and the commit of a save that changed the
    // same article; this one stays attached.
    QProcess other;
    // Lets the worker's output appear with the test's own, which helps when it fails.
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    other.start(QCoreApplication::applicationDirPath() + QStringLiteral("/db_worker"),
        { QStringLiteral("die-after-prepare"), stock->name(), profiles, QString::number(article) });
    // The worker must be gone before the save starts; the limit of 60 seconds keeps a stuck worker
    // from blocking the test.
    ASSERT_TRUE(other.waitForFinished(60000));
    ASSERT_EQ(other.exitCode(), 3);
    // The test means something only if the worker really left one transaction in limbo, hence an
    // assertion before going on.
    ASSERT_EQ(stock->limboTransactions().size(), 1u);

    // The engine reports the row in limbo once the lock wait has run out.
    sys::Settings::setValue(sys::keys::Database, sys::keys::LockTimeout, 1);
    forms::ModalScript script;
    // Run 1 meets the row in limbo and fails; once that transaction is dealt with, run 2 goes
    // through. The UPDATE subtracts from the stored value, so it may take effect only once: 10
    // becomes 9, where two kept runs would give 8.
    int runs = 0;
    const forms::SaveOutcome outcome = stock::runStockSave({ stock.get() }, [&](db::Save& save) {
        ++runs;
        db::Query q(save.transaction(),
            QStringLiteral(
                "UPDATE ARTICLE SET ART_STOCKQTE = ART_STOCKQTE - 1 WHERE ART_ID = :ID"));
        q.setParam(QStringLiteral("ID"), article);
        q.execute();
    });
    EXPECT_EQ(outcome, forms::SaveOutcome::Saved);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(script.boxes().empty());
    // The transaction itself is gone, so later saves on this article will not have to wait for it.
    EXPECT_TRUE(stock->limboTransactions().empty());
    // The dead workstation's save, never committed, is rolled back.
    EXPECT_EQ(testing_db::scalar(*stock,
                  QStringLiteral("SELECT ART_STOCKQTE FROM ARTICLE WHERE ART_ID = %1").arg(article))
                  .toDouble(),
        9.0);
}

} // namespace
